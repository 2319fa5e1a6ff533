// The debouncer's testbench: a glitch shorter than the debounce time is
// no press; each press, its contacts chattering, toggles the LED once,
// and letting go leaves it as it is.
`timescale 1ns / 1ps
module debounce_tb;
  reg clk = 1'b0, button = 1'b0;
  wire led;
  integer errors = 0, checks = 0;

  debounce dut (.clk(clk), .button(button), .led(led));

  always #1 clk = ~clk;

  task cycles(input integer n);
    repeat (n) @(posedge clk);
  endtask

  // The contacts chatter for a few thousand cycles, then settle at LEVEL.
  task chatter(input level);
    integer k;
    begin
      for (k = 1; k <= 24; k = k + 1) begin
        button = ~button;
        cycles(k * 53 % 400 + 1);
      end
      button = level;
    end
  endtask

  task expect_led(input want);
    begin
      checks = checks + 1;
      if (led !== want) begin
        errors = errors + 1;
        $display("check %0d: led is %b, expected %b", checks, led, want);
      end
    end
  endtask

  initial begin
    cycles(10);
    button = 1'b1;
    cycles(20000);
    button = 1'b0;
    cycles(70000);
    expect_led(1'b0);
    chatter(1'b1);
    cycles(70000);
    expect_led(1'b1);
    chatter(1'b0);
    cycles(70000);
    expect_led(1'b1);
    chatter(1'b1);
    cycles(70000);
    expect_led(1'b0);
    if (errors == 0) $display("PASS: a glitch ignored, two presses each toggled the LED once");
    else $display("FAIL: %0d of %0d checks wrong", errors, checks);
    $finish;
  end
endmodule
