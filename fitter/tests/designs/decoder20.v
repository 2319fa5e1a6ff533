// The memory map of a small 68008 computer, for a GAL20V8 in its simple
// mode: sixteen address lines, the strobes and the direction select the
// ROM, two RAMs, the serial and parallel chips and the expansion port,
// each select active low; the ROM shadows the bottom of the map for the
// first eight cycles after a reset, until BOOT_N goes high.
module decoder20 (
    input [19:12] a,
    input as_n,
    input ds_n,
    input rw,
    input boot_n,
    output rom_n,
    output ram0_n,
    output ram1_n,
    output duart_n,
    output pia_n,
    output exp_n,
    output wr_n,
    output rd_n
);
  wire cycle = ~as_n & ~ds_n;
  assign rom_n = ~(cycle & ((a[19:16] == 4'hF) | (~boot_n & a[19:16] == 4'h0)) & rw);
  assign ram0_n = ~(cycle & boot_n & a[19:17] == 3'b000);
  assign ram1_n = ~(cycle & a[19:17] == 3'b001);
  assign duart_n = ~(cycle & a[19:12] == 8'hE0);
  assign pia_n = ~(cycle & a[19:12] == 8'hE1);
  assign exp_n = ~(cycle & a[19:18] == 2'b10);
  assign wr_n = ~(cycle & ~rw);
  assign rd_n = ~(cycle & rw);
endmodule
