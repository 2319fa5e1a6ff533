// An eight-bit counter with an asynchronous reset, a count enable, a
// terminal count and outputs that float unless enabled, for a GAL22V10:
// its reset is the device's AR row, its output enable each OLMC's OE row.
// The top bits need the OLMCs with most rows.
module counter22 (
    input clk,
    input rst_n,
    input en,
    input oe_n,
    output [7:0] q,
    output tc
);
  reg [7:0] count = 8'd0;
  always @(posedge clk or negedge rst_n)
    if (!rst_n)
      count <= 8'd0;
    else if (en)
      count <= count + 8'd1;
  assign q = oe_n ? 8'bzzzzzzzz : count;
  assign tc = en & (&count);
endmodule
