// gray_tb: after a reset, 40 cycles, each checked against the Gray code
// of the number of edges so far, and that one bit changes at a time.
`timescale 1ns / 1ns
module gray_tb;
  reg        clk = 0, rst = 1;
  wire [3:0] g;
  reg  [3:0] earlier;
  integer    n, errors;

  gray dut (.clk(clk), .rst(rst), .g(g));

  initial begin
    errors = 0;
    #5 clk = 1;
    #5 clk = 0;
    rst = 0;
    for (n = 1; n <= 40; n = n + 1) begin
      earlier = g;
      #5 clk = 1;
      #5 clk = 0;
      if (g !== (n[3:0] ^ (n[3:0] >> 1)) || (g ^ earlier) & ((g ^ earlier) - 1))
        errors = errors + 1;
    end
    if (errors == 0) $display("PASS: 40 Gray codes in a row");
    else $display("FAIL: %0d of 40 codes are wrong", errors);
    $finish;
  end
endmodule
