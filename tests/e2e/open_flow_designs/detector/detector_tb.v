// detector_tb: feeds a pseudo-random bit stream and checks the outputs
// against the last three bits the machine has taken since reset.
`timescale 1ns / 1ns
module detector_tb;
  reg        clk = 0, rst = 1, x = 0;
  wire       found;
  wire [1:0] seen;
  reg  [2:0] last;
  integer    taken, n, errors, seed;

  detector dut (.clk(clk), .rst(rst), .x(x), .found(found), .seen(seen));

  initial begin
    errors = 0;
    seed = 7;
    #5 clk = 1;
    #5 clk = 0;
    rst = 0;
    taken = 0;
    last = 0;
    for (n = 0; n < 200; n = n + 1) begin
      x = $random(seed);
      #5 clk = 1;
      last = {last[1:0], x};
      taken = taken + 1;
      #5 clk = 0;
      if (found !== (taken >= 3 && last == 3'b110) ||
          seen[1] !== (taken >= 2 && last[1:0] == 2'b11) ||
          seen[0] !== (last[0] && (taken < 2 || !last[1])))
        errors = errors + 1;
    end
    if (errors == 0) $display("PASS: 200 cycles as expected");
    else $display("FAIL: %0d of 200 cycles are wrong", errors);
    $finish;
  end
endmodule
