// other: a module of this folder that gray does not use; lgc leaves the
// file alone.
module other (input a, output y);
  assign y = ~a;
endmodule
