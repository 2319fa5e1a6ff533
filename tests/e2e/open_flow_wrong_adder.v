// A wrong adder for the open flow test: the sample adder with its carry
// out inverted.  It keeps the name and ports of the real one, so the same
// testbench drives it and must find every one of the 32 sums wrong.
module adder (
  input  [1:0] a,
  input  [1:0] b,
  input        cin,
  output [1:0] s,
  output       cout
);
  wire carry, carry_out;

  full_add low  (.x(a[0]), .y(b[0]), .ci(cin),   .s(s[0]), .co(carry));
  full_add high (.x(a[1]), .y(b[1]), .ci(carry), .s(s[1]), .co(carry_out));
  assign cout = ~carry_out;
endmodule

// One bit: sum and carry of x, y and a carry in.
module full_add (
  input  x,
  input  y,
  input  ci,
  output s,
  output co
);
  assign s  = x ^ y ^ ci;
  assign co = (x & y) | (ci & (x ^ y));
endmodule
