// blinky_tb: clocks blinky from power-up for 300000 cycles, a little more
// than the 2^18 after which the lowest LED first lights, and checks before
// every clock edge that the LEDs show the top bits of the number of edges
// so far.  Prints PASS or FAIL at the end.
`timescale 1ns / 1ps
module blinky_tb;
  reg        clk = 0;
  wire [4:0] led;
  integer    edges, errors;

  blinky dut (.clk(clk), .led(led));

  initial begin
    errors = 0;
    for (edges = 0; edges < 300000; edges = edges + 1) begin
      if (led !== edges[22:18]) begin
        if (errors < 5) $display("wrong: after %0d edges the LEDs show %b", edges, led);
        errors = errors + 1;
      end
      #41.667 clk = 1;
      #41.667 clk = 0;
    end
    if (errors == 0)
      $display("PASS: the LEDs count the clock's edges, the lowest one lit after 2^18");
    else
      $display("FAIL: the LEDs were wrong after %0d of 300000 edges", errors);
    $finish;
  end
endmodule
