// counter22_tb: resets the counter with rst_n, between clock edges, then
// counts 300 enabled clocks (round past 255, where tc goes high), holds
// it, floats the outputs with oe_n and resets it again mid-count.  Checks
// q and tc before every clock edge against a count kept here.  Prints one
// line per wrong check (at most five) and, at the end, PASS or FAIL.
`timescale 1ns / 1ns
module counter22_tb;
  reg        clk = 0, rst_n = 1, en = 0, oe_n = 0;
  wire [7:0] q;
  wire       tc;
  reg  [7:0] want;
  integer    cycle, errors;

  counter22 dut (.clk(clk), .rst_n(rst_n), .en(en), .oe_n(oe_n), .q(q), .tc(tc));

  task check;
    begin
      #5;
      if ((oe_n ? q !== 8'bzzzzzzzz : q !== want) || tc !== (en && want == 8'd255)) begin
        if (errors < 5)
          $display("wrong: cycle %0d shows q %b tc %b, count %0d", cycle, q, tc, want);
        errors = errors + 1;
      end
    end
  endtask

  initial begin
    errors = 0;
    cycle = -1;
    #3 rst_n = 0;
    #3 rst_n = 1;
    want = 8'd0;
    for (cycle = 0; cycle < 320; cycle = cycle + 1) begin
      en = cycle < 300 || cycle >= 310;
      oe_n = cycle >= 304 && cycle < 308;
      if (cycle == 315) begin
        rst_n = 0;
        #2 rst_n = 1;
        want = 8'd0;
      end
      check;
      #5 clk = 1;
      #10 clk = 0;
      if (en) want = want + 8'd1;
    end
    if (errors == 0)
      $display("PASS: 320 cycles counted, floated and reset right");
    else
      $display("FAIL: %0d of 320 checks wrong", errors);
    $finish;
  end
endmodule
