// An eight-bit linear feedback shift register with a synchronous seed,
// for a GAL22V10: seeding sets every bit at the clock, which the device's
// SP row does for all its flip-flops at once.  The taps (8, 6, 5, 4) give
// the longest sequence, 255 states.  The register has no initial value:
// it powers up as the device does, all zeros, the one state it never
// leaves, so a board seeds it before it runs.
module lfsr22 (
    input clk,
    input seed,
    input run,
    output reg [7:0] r,
    output out
);
  wire feedback = r[7] ^ r[5] ^ r[4] ^ r[3];
  always @(posedge clk)
    if (seed)
      r <= 8'hff;
    else if (run)
      r <= {r[6:0], feedback};
  assign out = r[7];
endmodule
