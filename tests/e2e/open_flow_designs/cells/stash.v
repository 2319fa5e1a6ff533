// stash: sixteen bytes kept in one of the iCE40's blocks of RAM, its cell
// instantiated by hand (256 words of 16 bits, of which the low byte of
// the first sixteen is used, word 0 holding ff from the start), written
// at the edge where we is high and read a cycle after; and a button on
// a pin of its own I/O cell, shown inverted on another.
module stash (
  input        clk,
  input        we,
  input  [3:0] wa,
  input  [3:0] ra,
  input  [7:0] wd,
  output [7:0] rd,
  input        button,
  output       lamp
);
  wire [15:0] word;
  wire        pressed;

  SB_RAM40_4K #(
    .INIT_0(256'h00ff)
  ) bytes (
    .RDATA(word), .RCLK(clk), .RCLKE(1'b1), .RE(1'b1), .RADDR({7'b0, ra}),
    .WCLK(clk), .WCLKE(1'b1), .WE(we), .WADDR({7'b0, wa}), .MASK(16'hff00), .WDATA({8'b0, wd})
  );
  assign rd = word[7:0];

  SB_IO #(.PIN_TYPE(6'b0000_01)) button_pin (.PACKAGE_PIN(button), .D_IN_0(pressed));
  SB_IO #(.PIN_TYPE(6'b0110_01)) lamp_pin (.PACKAGE_PIN(lamp), .D_OUT_0(!pressed));
endmodule
