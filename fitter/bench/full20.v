// A GAL20V8 filled, in its registered mode: a six-bit counter with a
// synchronous clear and load, counting while EN, CIN and HOLD_N are high,
// its outputs enabled by OE_N (pin 13); TC, the carry into its top bit
// (high while the low five bits are 31 and it counts), and ZERO are
// combinational outputs.  Every pin is used, and the top bit fits its
// cell only through TC's feedback: the fitter's heaviest ordinary work
// on this device.
module full20 (
    input clk,
    input clear,
    input load,
    input en,
    input cin,
    input [5:0] d,
    input oe_n,
    input hold_n,
    input test,
    output [5:0] q,
    output tc,
    output zero
);
  reg [5:0] count = 6'd63;
  always @(posedge clk)
    if (clear)
      count <= 6'd0;
    else if (load)
      count <= d;
    else if (en & cin & hold_n)
      count <= count + 6'd1;
  assign q = oe_n ? 6'bz : count;
  assign tc = en & cin & hold_n & (&count[4:0]);
  assign zero = ~|count | test;
endmodule
