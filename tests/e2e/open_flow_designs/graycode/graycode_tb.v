// graycode_tb: after a reset, 20 cycles, each code checked against the
// Gray code of the number of edges since.
`timescale 1ns / 1ns
module graycode_tb;
  reg        clk = 0, rst = 1;
  wire [3:0] gray;
  integer    n, errors = 0;

  graycode dut (.clk(clk), .rst(rst), .gray(gray));

  initial begin
    #5 clk = 1;
    #5 clk = 0;
    rst = 0;
    for (n = 1; n <= 20; n = n + 1) begin
      #5 clk = 1;
      #5 clk = 0;
      if (gray !== (n[3:0] ^ (n[3:0] >> 1))) begin
        $display("wrong: after %0d edges the code is %b", n, gray);
        errors = errors + 1;
      end
    end
    if (errors == 0) $display("PASS: 20 Gray codes in a row");
    else $display("FAIL: %0d of 20 codes are wrong", errors);
    $finish;
  end
endmodule
