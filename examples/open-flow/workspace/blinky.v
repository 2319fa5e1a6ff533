// blinky: counts the cycles of the iCEstick's 12 MHz clock (pin 21) in a
// 23-bit counter and shows its top five bits on the board's five LEDs.
// The lowest of them changes every 2^18 cycles, about 22 ms, the highest
// every 2^22, about 0.35 s, so the LEDs count in binary slow enough to
// watch.  The counter starts at 0, as every flip-flop of the iCE40 does.
module blinky (
  input        clk,
  output [4:0] led
);
  reg [22:0] count;

  always @(posedge clk)
    count <= count + 1'b1;

  assign led = count[22:18];
endmodule
