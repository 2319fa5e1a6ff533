// The parity of five inputs in a GAL16V8: sixteen products either way,
// twice what an output cell holds, so the fitter spreads them over nodes,
// output cells of their own that the design leaves free.
module parity5 (
    input [4:0] a,
    output odd
);
  assign odd = ^a;
endmodule
