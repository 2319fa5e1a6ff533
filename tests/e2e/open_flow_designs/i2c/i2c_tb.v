// i2c_tb: four bytes sent to a receiver on the bus, which takes each bit
// at SCL's rising edge and acknowledges all but the third; the bus has a
// pull-up.  Each byte and each acknowledgement is a read that must match.
`timescale 1ns / 1ns
module i2c_tb;
  reg        clk = 0, start = 0;
  reg  [7:0] data = 0;
  wire       SDA, SCL, busy, acked;
  reg  [7:0] got;
  reg        ack_now = 0, refuse = 0;
  integer    bits = 0, n, reads = 0, errors = 0;
  reg  [7:0] bytes [0:3];

  i2c dut (.clk(clk), .start(start), .data(data), .SDA(SDA), .SCL(SCL), .busy(busy), .acked(acked));
  pullup (SDA);
  assign SDA = ack_now ? 1'b0 : 1'bz;

  always #5 clk = ~clk;
  always @(posedge SCL)
    if (busy && bits < 8) begin
      got = {got[6:0], SDA};
      bits = bits + 1;
    end
  // The receiver pulls SDA low for the ninth bit, from SCL's fall after
  // the eighth until the byte is done.
  always @(negedge SCL) if (bits == 8 && !refuse) ack_now <= 1;
  always @(negedge busy) ack_now <= 0;

  initial begin
    bytes[0] = 8'ha5; bytes[1] = 8'h3c; bytes[2] = 8'h81; bytes[3] = 8'h00;
    @(negedge clk);
    for (n = 0; n < 4; n = n + 1) begin
      data = bytes[n];
      refuse = n == 2;
      bits = 0;
      start = 1;
      @(negedge clk) start = 0;
      while (busy) @(negedge clk);
      reads = reads + 2;
      if (got !== bytes[n]) begin
        $display("wrong: byte %0d went as %b", n, got);
        errors = errors + 1;
      end
      if (acked !== !refuse) begin
        $display("wrong: byte %0d acknowledged %b", n, acked);
        errors = errors + 1;
      end
    end
    if (errors == 0) $display("PASS: 4 bytes on the bus, acknowledged but the third");
    else $display("FAIL: %0d errors in %0d reads", errors, reads);
    $finish;
  end
endmodule
