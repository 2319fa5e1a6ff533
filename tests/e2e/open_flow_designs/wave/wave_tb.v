// wave_tb: runs the wave for 70 cycles with a pause in the middle; each
// sample must be the word of wave.hex for the phase two cycles before,
// the phase kept here.
`timescale 1ns / 1ns
module wave_tb;
  reg        clk = 0, run = 0;
  wire [7:0] sample;
  reg  [7:0] table_ [0:31];
  reg  [4:0] phase_now = 0, phase_before = 0, phase_earlier = 0;
  integer    n, errors = 0;

  wave dut (.clk(clk), .run(run), .sample(sample));

  initial begin
    $readmemh("wave.hex", table_);
    for (n = 0; n < 70; n = n + 1) begin
      run = n < 30 || n > 40;
      #5 clk = 1;
      #5 clk = 0;
      phase_earlier = phase_before;
      phase_before = phase_now;
      if (run) phase_now = phase_now + 1;
      if (n >= 2 && sample !== table_[phase_earlier]) errors = errors + 1;
    end
    if (errors == 0) $display("PASS: 68 samples of the table in turn");
    else $display("FAIL: %0d of 68 samples are wrong", errors);
    $finish;
  end
endmodule
