// i2c: sends a byte on a two-wire bus as an I2C controller does, SDA
// open-drain: the controller only ever pulls it low, and lets it go
// high through the bus's pull-up.  Each bit takes two cycles, SCL low
// while SDA changes, then high while the bus reads it; after the eight
// bits, most significant first, the controller lets SDA go for a ninth,
// in which the receiver pulls it low to acknowledge, and reads it back.
module i2c (
  input            clk,
  input            start,
  input      [7:0] data,
  inout            SDA,
  output           SCL,
  output reg       busy = 1'b0,
  output reg       acked = 1'b0
);
  reg [7:0] shift = 8'hff;
  reg [3:0] left = 4'd0;
  reg       high = 1'b0;
  reg       sda = 1'b1;

  assign SDA = sda ? 1'bz : 1'b0;
  assign SCL = busy ? high : 1'b1;

  always @(posedge clk)
    if (!busy) begin
      if (start) begin
        busy <= 1'b1;
        sda <= data[7];
        shift <= {data[6:0], 1'b1};
        left <= 4'd8;
        high <= 1'b0;
      end
    end else if (!high) high <= 1'b1;
    else begin
      high <= 1'b0;
      if (left == 4'd0) begin
        busy <= 1'b0;
        acked <= !SDA;
      end else begin
        sda <= shift[7];
        shift <= {shift[6:0], 1'b1};
        left <= left - 4'd1;
      end
    end
endmodule
