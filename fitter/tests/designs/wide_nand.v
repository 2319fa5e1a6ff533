// A nine-input NAND on a GAL16V8: as a sum of products it takes nine
// terms, one a missing input, and an OLMC has eight; its complement, the
// AND of all nine, takes one.  It fits only inverted.
module wide_nand (
    input [8:0] a,
    output y
);
  assign y = ~&a;
endmodule
