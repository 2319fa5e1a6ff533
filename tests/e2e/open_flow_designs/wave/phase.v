// phase: a five-bit phase that steps by STEP at each edge of clk while run
// is high, from 0.
module phase #(
  parameter STEP = 1
) (
  input            clk,
  input            run,
  output reg [4:0] at = 5'd0
);
  always @(posedge clk) if (run) at <= at + STEP;
endmodule
