// bincount: a binary counter of WIDTH bits with a synchronous reset.
module bincount #(
  parameter WIDTH = 8
) (
  input                  clk,
  input                  rst,
  output reg [WIDTH-1:0] q
);
  always @(posedge clk)
    if (rst) q <= 0;
    else q <= q + 1'b1;
endmodule
