// The parity of eight inputs: 128 products as it is and 128 inverted,
// which no output of either device has.  It does not fit.
module parity (
    input [7:0] a,
    output odd
);
  assign odd = ^a;
endmodule
