// A four-bit counter with a count enable, a synchronous clear and a carry
// out, for a GAL16V8 in its registered mode.  The counter has no initial
// value of its own: it starts as the device does, every registered pin
// high (15).  The carry is combinational: high while the next enabled
// count wraps round to 0.
module counter16 (
    input clk,
    input en,
    input clear,
    output reg [3:0] count,
    output carry
);
  always @(posedge clk)
    if (clear)
      count <= 4'd0;
    else if (en)
      count <= count + 4'd1;
  assign carry = en & (&count);
endmodule
