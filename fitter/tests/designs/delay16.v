// A two-stage delay of a GAL16V8's input, for its registered mode: the
// first stage is a register no port shows, which the device drives onto
// a pin of its own all the same (registered pins are enabled together).
module delay16 (
    input clk,
    input d,
    output reg q
);
  reg r;
  always @(posedge clk) begin
    r <= d;
    q <= r;
  end
endmodule
