// lfsr_tb: from its power-up value the register must come back to it
// after 255 steps and not before, each step as worked out here bit by
// bit; a load puts seed[0] into q[1]; back and point are q, bit for bit
// from the left.
`timescale 1ns / 1ns
module lfsr_tb;
  reg        clk = 0, load = 0;
  reg  [0:7] seed = 8'b0;
  wire [1:8] q;
  wire [8:1] back;
  wire [3:-4] point;
  reg  [1:8] want;
  reg        fed;
  integer    n, i, errors = 0, home = 0;

  lfsr dut (.clk(clk), .load(load), .seed(seed), .q(q), .back(back), .point(point));

  task step;
    begin
      #5 clk = 1;
      #5 clk = 0;
    end
  endtask

  task check;
    begin
      if (q !== want) errors = errors + 1;
      for (i = 1; i <= 8; i = i + 1)
        if (back[9 - i] !== q[i] || point[4 - i] !== q[i]) errors = errors + 1;
    end
  endtask

  initial begin
    want = 8'd1;
    #1 check;
    for (n = 1; n <= 255; n = n + 1) begin
      step;
      fed = want[8] ^ want[6] ^ want[5] ^ want[4];
      for (i = 8; i > 1; i = i - 1) want[i] = want[i - 1];
      want[1] = fed;
      check;
      if (q === 8'd1 && n < 255) home = home + 1;
    end
    if (q !== 8'd1) errors = errors + 1;
    load = 1; seed = 8'b1000_0110;
    step;
    load = 0;
    want = 8'b1000_0110;
    check;
    if (q[1] !== 1'b1 || q[6] !== 1'b1 || q[7] !== 1'b1) errors = errors + 1;
    if (errors == 0 && home == 0) $display("PASS: 255 steps round and a load, bits as numbered");
    else $display("FAIL: %0d errors, back home %0d times too early", errors, home);
    $finish;
  end
endmodule
