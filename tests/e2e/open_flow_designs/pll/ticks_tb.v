// ticks_tb: with the PLL simulated as passing its input clock through, the
// count must follow the edges of clk, 0 after a reset, and locked be high.
`timescale 1ns / 1ns
module ticks_tb;
  reg        clk = 0, rst = 1;
  wire [5:0] count;
  wire       locked;
  integer    n, errors = 0;

  ticks dut (.clk(clk), .rst(rst), .count(count), .locked(locked));

  initial begin
    #5 clk = 1;
    #5 clk = 0;
    rst = 0;
    for (n = 1; n <= 80; n = n + 1) begin
      #5 clk = 1;
      #5 clk = 0;
      if (count !== n % 64 || locked !== 1'b1) errors = errors + 1;
    end
    if (errors == 0) $display("PASS: 80 edges counted through the PLL");
    else $display("FAIL: %0d of 80 counts are wrong", errors);
    $finish;
  end
endmodule
