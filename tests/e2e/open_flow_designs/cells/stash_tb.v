// stash_tb: word 0 reads ff from power-up; then sixteen bytes written and
// read back in another order; the lamp is the button inverted.
`timescale 1ns / 1ns
module stash_tb;
  reg        clk = 0, we = 0, button = 0;
  reg  [3:0] wa = 0, ra = 0;
  reg  [7:0] wd = 0, want;
  wire [7:0] rd;
  wire       lamp;
  integer    n, errors = 0;

  stash dut (.clk(clk), .we(we), .wa(wa), .ra(ra), .wd(wd), .rd(rd), .button(button),
             .lamp(lamp));

  task cycle;
    begin
      #5 clk = 1;
      #5 clk = 0;
    end
  endtask

  initial begin
    #1 if (lamp !== 1'b1) errors = errors + 1;
    button = 1;
    #1 if (lamp !== 1'b0) errors = errors + 1;
    cycle;
    if (rd !== 8'hff) errors = errors + 1;
    we = 1;
    for (n = 0; n < 16; n = n + 1) begin
      wa = n; wd = 8'h11 * n + 8'h07;
      cycle;
    end
    we = 0;
    for (n = 0; n < 16; n = n + 1) begin
      ra = 15 - n;
      want = 8'h11 * (15 - n) + 8'h07;
      cycle;
      if (rd !== want) errors = errors + 1;
    end
    if (errors == 0) $display("PASS: the ram's 16 bytes and the lamp");
    else $display("FAIL: %0d of 19 checks are wrong", errors);
    $finish;
  end
endmodule
