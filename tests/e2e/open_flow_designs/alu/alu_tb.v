// alu_tb: every op, a and b, each result worked out here.
`timescale 1ns / 1ns
module alu_tb;
  reg  [1:0] op, a, b;
  wire [2:0] y;
  reg  [2:0] want;
  integer    n, errors;

  alu dut (.op(op), .a(a), .b(b), .y(y));

  initial begin
    errors = 0;
    for (n = 0; n < 64; n = n + 1) begin
      {op, a, b} = n;
      #1;
      if (op == 0) want = a + b;
      else if (op == 1) want = a & b;
      else if (op == 2) want = a | b;
      else want = a ^ b;
      if (y !== want) errors = errors + 1;
    end
    if (errors == 0) $display("PASS: all 64 results");
    else $display("FAIL: %0d of 64 results are wrong", errors);
  end
endmodule
