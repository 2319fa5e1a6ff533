// hold_tb: one input changing at a time, q checked against the value the
// latch last took while open.
`timescale 1ns / 1ns
module hold_tb;
  reg     open = 1, d = 0, e = 0;
  wire    q, y;
  reg     kept;
  integer n, errors, seed;

  hold dut (.open(open), .d(d), .e(e), .q(q), .y(y));

  initial begin
    errors = 0;
    seed = 3;
    kept = 0;
    #1;
    for (n = 0; n < 100; n = n + 1) begin
      case ($unsigned($random(seed)) % 3)
        0: open = ~open;
        1: d = ~d;
        default: e = ~e;
      endcase
      #1;
      if (open) kept = d;
      if (q !== kept || y !== (d & e)) errors = errors + 1;
    end
    if (errors == 0) $display("PASS: 100 changes held right");
    else $display("FAIL: %0d of 100 changes are wrong", errors);
  end
endmodule
