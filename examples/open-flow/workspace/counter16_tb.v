// counter16_tb: clears the counter, counts 40 enabled clocks with some
// held ones between them, and checks the count and the carry before
// every clock edge against a count kept here.  The counter has no
// initial value of its own, so the first clock clears it.  Prints one
// line per wrong cycle (at most five) and, at the end, PASS or FAIL.
`timescale 1ns / 1ns
module counter16_tb;
  reg        clk = 0, en = 0, clear = 1;
  wire [3:0] count;
  wire       carry;
  reg  [3:0] want;
  integer    cycle, errors;

  counter16 dut (.clk(clk), .en(en), .clear(clear), .count(count), .carry(carry));

  task tick;
    begin
      #10 clk = 1;
      #10 clk = 0;
    end
  endtask

  initial begin
    errors = 0;
    tick;
    clear = 0;
    want = 4'd0;
    for (cycle = 0; cycle < 48; cycle = cycle + 1) begin
      en = (cycle % 6) != 5;
      #5;
      if (count !== want || carry !== (en && want == 4'd15)) begin
        if (errors < 5)
          $display("wrong: cycle %0d shows count %0d carry %b, not %0d %b", cycle, count, carry,
                   want, en && want == 4'd15);
        errors = errors + 1;
      end
      tick;
      if (en) want = want + 4'd1;
    end
    if (errors == 0)
      $display("PASS: 40 counts and their carries right");
    else
      $display("FAIL: %0d of 48 cycles wrong", errors);
    $finish;
  end
endmodule
