// ticks: counts the cycles of a 48 MHz clock that the iCE40's PLL makes of
// the board's 12 MHz one, through a global buffer; locked shows that the
// PLL has locked, and the count holds at 0 until it has.  rst clears the
// count at the next edge.
module ticks (
  input            clk,
  input            rst,
  output reg [5:0] count = 6'd0,
  output           locked
);
  wire fast, fast_global;

  SB_PLL40_CORE #(
    .FEEDBACK_PATH("SIMPLE"),
    .DIVR(4'b0000),
    .DIVF(7'b0111111),
    .DIVQ(3'b100),
    .FILTER_RANGE(3'b001)
  ) pll (
    .REFERENCECLK(clk),
    .PLLOUTCORE(fast),
    .LOCK(locked),
    .RESETB(1'b1),
    .BYPASS(1'b0)
  );

  SB_GB buffer (.USER_SIGNAL_TO_GLOBAL_BUFFER(fast), .GLOBAL_BUFFER_OUTPUT(fast_global));

  always @(posedge fast_global)
    if (rst || !locked) count <= 6'd0;
    else count <= count + 6'd1;
endmodule
