// hold: q follows d while open is high and keeps its value while it is
// low, a latch; y is plain logic beside it.
module hold (
  input      open,
  input      d,
  input      e,
  output reg q,
  output     y
);
  always @*
    if (open) q = d;

  assign y = d & e;
endmodule
