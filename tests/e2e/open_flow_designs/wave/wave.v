// wave: a sine wave of 32 samples a period out of a table, its phase
// stepped by STEP each cycle of clk while run is high.  The phase comes
// from phase.v, the table from table_rom.sv, which reads wave.hex; sample
// is the table's word for the phase two cycles before, as the table's
// word and sample are each a register.
module wave #(
  parameter STEP    = 1,
  parameter D_WIDTH = 8
) (
  input                    clk,
  input                    run,
  output reg [D_WIDTH-1:0] sample = 0
);
  wire [4:0]         at;
  wire [D_WIDTH-1:0] word;

  phase #(.STEP(STEP)) stepper (.clk(clk), .run(run), .at(at));
  table_rom #(.WIDTH(D_WIDTH)) rom (.clk(clk), .at(at), .word(word));

  always @(posedge clk) sample <= word;
endmodule
