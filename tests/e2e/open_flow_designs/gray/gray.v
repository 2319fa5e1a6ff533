// gray: counts the clock in Gray code, one bit changing a cycle; the
// binary count comes from bincount, in a file of its own.
module gray (
  input        clk,
  input        rst,
  output [3:0] g
);
  wire [3:0] count;

  bincount #(.WIDTH(4)) counter (.clk(clk), .rst(rst), .q(count));
  assign g = count ^ (count >> 1);
endmodule
