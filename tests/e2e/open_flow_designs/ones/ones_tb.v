// ones_tb: every value of a, its ones counted here.
`timescale 1ns / 1ns
module ones_tb;
  logic [4:0] a;
  logic [2:0] count;
  int         errors = 0;

  ones dut (.a(a), .count(count));

  initial begin
    for (int n = 0; n < 32; n++) begin
      a = n;
      #1;
      if (count !== $countones(a)) errors++;
    end
    if (errors == 0) $display("PASS: all 32 counts");
    else $display("FAIL: %0d of 32 counts are wrong", errors);
  end
endmodule
