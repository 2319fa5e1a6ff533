// counter: a 4-bit counter that counts while en is high and goes to 0 at
// once, clock or not, while rst_n is low.
module counter (
  input            clk,
  input            rst_n,
  input            en,
  output reg [3:0] q
);
  always @(posedge clk or negedge rst_n)
    if (!rst_n) q <= 4'd0;
    else if (en) q <= q + 4'd1;
endmodule
