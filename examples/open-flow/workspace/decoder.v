// Address decoder of a small 6502-style computer, for a GAL16V8 in its
// simple mode.  Its memory map:
//   0000-7FFF  RAM (32 KB)
//   8000-87FF  VIA (timers and parallel ports)
//   8800-8FFF  ACIA (serial port)
//   9000-9FFF  expansion port
//   E000-FFFF  ROM (8 KB)
// Every select is active low.  The RAM is selected only while the clock
// phi2 is high, and the read and write strobes go low in that half of the
// cycle, as the bus wants.
module decoder (
    input [15:11] a,
    input phi2,
    input rw,         // high: the processor reads
    output ram_n,
    output via_n,
    output acia_n,
    output exp_n,
    output rom_n,
    output rd_n,
    output wr_n
);
  assign ram_n = ~(~a[15] & phi2);
  assign via_n = ~(a[15:11] == 5'b10000);
  assign acia_n = ~(a[15:11] == 5'b10001);
  assign exp_n = ~(a[15:12] == 4'b1001);
  assign rom_n = ~(a[15:13] == 3'b111);
  assign rd_n = ~(phi2 & rw);
  assign wr_n = ~(phi2 & ~rw);
endmodule
