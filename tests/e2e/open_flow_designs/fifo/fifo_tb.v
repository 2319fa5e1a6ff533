// fifo_tb: fills the queue past full, empties it past empty, then pushes
// and pops in the same cycles; every byte popped must be the oldest one
// pushed and not yet popped, kept here in a queue of the test's own.
`timescale 1ns / 1ns
module fifo_tb;
  reg        clk = 0, push = 0, pop = 0;
  reg  [7:0] din = 0;
  wire [7:0] dout;
  wire       empty, full;
  wire [4:0] level;
  reg  [7:0] kept [0:63];
  integer    first = 0, last = 0, n, errors = 0, popped = 0;

  fifo dut (.clk(clk), .push(push), .pop(pop), .din(din), .dout(dout),
            .empty(empty), .full(full), .level(level));

  task cycle(input p, input q, input [7:0] d);
    reg went_in, came_out;
    begin
      push = p; pop = q; din = d;
      went_in = p && !full;
      came_out = q && !empty;
      #5 clk = 1;
      #5 clk = 0;
      if (went_in) begin kept[last % 64] = d; last = last + 1; end
      if (came_out) begin
        if (dout !== kept[first % 64]) errors = errors + 1;
        first = first + 1; popped = popped + 1;
      end
      if (level !== last - first || empty !== (last == first) || full !== (last - first == 16))
        errors = errors + 1;
    end
  endtask

  initial begin
    for (n = 0; n < 20; n = n + 1) cycle(1, 0, 8'h30 + n);
    for (n = 0; n < 20; n = n + 1) cycle(0, 1, 8'h00);
    for (n = 0; n < 40; n = n + 1) cycle(n % 3 != 0, n % 2 == 0, 8'ha0 + n);
    if (errors == 0 && popped > 30) $display("PASS: %0d bytes out in order", popped);
    else $display("FAIL: %0d errors, %0d bytes out", errors, popped);
    $finish;
  end
endmodule
