// adder_tb: drives the adder with all 32 combinations of a, b and cin and
// checks each result against plain integer addition.  Prints one line per
// wrong result and, at the end, PASS or FAIL.
`timescale 1ns / 1ns
module adder_tb;
  reg  [1:0] a, b;
  reg        cin;
  wire [1:0] s;
  wire       cout;
  integer    n, errors;

  adder dut (.a(a), .b(b), .cin(cin), .s(s), .cout(cout));

  initial begin
    errors = 0;
    for (n = 0; n < 32; n = n + 1) begin
      {a, b, cin} = n;
      #10;
      if ({cout, s} !== a + b + cin) begin
        $display("wrong: %0d + %0d + %0d gave %0d", a, b, cin, {cout, s});
        errors = errors + 1;
      end
    end
    if (errors == 0)
      $display("PASS: all 32 sums of a + b + cin are right");
    else
      $display("FAIL: %0d of 32 sums are wrong", errors);
  end
endmodule
