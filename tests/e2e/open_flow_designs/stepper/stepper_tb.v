// stepper_tb: for the stepper built with STEP=3 and DOWN defined: after a
// reset the total falls by 3 a cycle, modulo 64.
`timescale 1ns / 1ns
module stepper_tb;
  reg        clk = 0, rst = 1;
  wire [5:0] total;
  reg  [5:0] want;
  integer    n, errors;

  stepper dut (.clk(clk), .rst(rst), .total(total));

  initial begin
    errors = 0;
    #5 clk = 1;
    #5 clk = 0;
    rst = 0;
    want = 0;
    for (n = 0; n < 50; n = n + 1) begin
      #5 clk = 1;
      #5 clk = 0;
      want = want - 3;
      if (total !== want) errors = errors + 1;
    end
    if (errors == 0) $display("PASS: 50 steps of -3");
    else $display("FAIL: %0d of 50 steps are wrong", errors);
    $finish;
  end
endmodule
