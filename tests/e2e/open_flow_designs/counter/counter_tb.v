// counter_tb: resets the counter, counts with en now on, now off, resets
// it again in the middle of a cycle, and compares each cycle with a count
// kept here.
`timescale 1ns / 1ns
module counter_tb;
  reg        clk = 0, rst_n = 1, en = 0;
  wire [3:0] q;
  reg  [3:0] want;
  integer    n, errors;

  counter dut (.clk(clk), .rst_n(rst_n), .en(en), .q(q));

  initial begin
    errors = 0;
    want = 0;
    #1 rst_n = 0;
    #4 rst_n = 1;
    for (n = 0; n < 40; n = n + 1) begin
      en = (n % 3) != 2;
      #5 clk = 1;
      if (en) want = want + 1;
      #5 clk = 0;
      if (n == 30) begin
        rst_n = 0;
        want = 0;
        #1 rst_n = 1;
      end
      if (q !== want) errors = errors + 1;
    end
    if (errors == 0) $display("PASS: 40 cycles counted right");
    else $display("FAIL: %0d of 40 cycles are wrong", errors);
    $finish;
  end
endmodule
