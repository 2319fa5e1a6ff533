// debounce: a push button's contacts chatter for a while when it is
// pressed or let go.  Its level counts as changed only once the input has
// held the new level for 2^16 cycles of the 12 MHz clock (about 5.5 ms),
// and each press (the settled level going high) toggles the LED.  The
// input goes through two flip-flops first, into the clock's domain.
module debounce (
  input      clk,
  input      button,
  output reg led = 1'b0
);
  reg [1:0]  sync = 2'b00;
  reg [15:0] held = 16'd0;
  reg        level = 1'b0;

  always @(posedge clk) begin
    sync <= {sync[0], button};
    if (sync[1] == level)
      held <= 16'd0;
    else begin
      held <= held + 16'd1;
      if (&held) begin
        level <= sync[1];
        if (sync[1]) led <= ~led;
      end
    end
  end
endmodule
