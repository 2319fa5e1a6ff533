// adder: adds two 2-bit numbers and a carry in, giving a 2-bit sum and a
// carry out.  Built from two full adders, so synthesis has some logic to
// flatten and optimise.
module adder (
  input  [1:0] a,
  input  [1:0] b,
  input        cin,
  output [1:0] s,
  output       cout
);
  wire carry;

  full_add low  (.x(a[0]), .y(b[0]), .ci(cin),   .s(s[0]), .co(carry));
  full_add high (.x(a[1]), .y(b[1]), .ci(carry), .s(s[1]), .co(cout));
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
