// A six-bit counter with a load and a terminal count, for a GAL20V8 in its
// registered mode: it counts while EN is high, loads the value on its four
// inputs into its low bits (the high bits cleared) while LOAD is high, and
// TC goes high at 63 while counting.  The counter powers up at 63 (its
// pins high, as the device starts them).  Pin 13 low enables its outputs.
module counter20 (
    input clk,
    input en,
    input load,
    input [3:0] value,
    output reg [5:0] count = 6'd63,
    output tc,
    output zero
);
  always @(posedge clk)
    if (load) count <= {2'b00, value};
    else if (en) count <= count + 6'd1;
  assign tc = en & (&count);
  assign zero = ~|count;
endmodule
