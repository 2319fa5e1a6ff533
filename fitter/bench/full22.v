// A GAL22V10 filled: a ten-bit counter with an asynchronous reset, a
// synchronous load of its low seven bits, a count enable and outputs that
// float unless enabled.  Every pin is used and the top bits need the
// OLMCs with most rows: the fitter's heaviest ordinary work.
module full22 (
    input clk,
    input rst_n,
    input load,
    input en,
    input [6:0] d,
    input oe_n,
    output [9:0] q
);
  reg [9:0] count = 10'd0;
  always @(posedge clk or negedge rst_n)
    if (!rst_n)
      count <= 10'd0;
    else if (load)
      count <= {3'b000, d};
    else if (en)
      count <= count + 10'd1;
  assign q = oe_n ? 10'bz : count;
endmodule
