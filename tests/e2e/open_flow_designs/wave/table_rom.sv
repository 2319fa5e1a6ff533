// table_rom: 32 words of WIDTH bits read from wave.hex, one word out at
// each edge of clk, that of the address at.  SystemVerilog, as the file's
// name says.
module table_rom #(
  parameter int WIDTH = 8
) (
  input  logic             clk,
  input  logic [4:0]       at,
  output logic [WIDTH-1:0] word = '0
);
  logic [WIDTH-1:0] words [0:31];

  initial $readmemh("wave.hex", words);

  always_ff @(posedge clk) word <= words[at];
endmodule
