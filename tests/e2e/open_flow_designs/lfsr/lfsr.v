// lfsr: an eight-bit shift register with feedback, its bits numbered 1 to
// 8 as tables of feedback taps number them: q[1] takes the new bit, the
// exclusive or of taps 8, 6, 5 and 4, while the others move up by one.
// load puts seed in instead, seed[0] into q[1].  back shows the register
// with its bits numbered the other way round and point as a number with
// four bits after its point, each the same bits in the same order.
module lfsr (
  input             clk,
  input             load,
  input      [0:7]  seed,
  output reg [1:8]  q = 8'd1,
  output     [8:1]  back,
  output     [3:-4] point
);
  always @(posedge clk)
    if (load) q <= seed;
    else q <= {q[8] ^ q[6] ^ q[5] ^ q[4], q[1:7]};

  assign back  = q;
  assign point = q;
endmodule
