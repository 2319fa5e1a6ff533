// Bus glue of a 68000-family board, for a GAL16V8 in its complex mode.
// PPDTACK_n goes low when a cycle is to be acknowledged: a decode of the
// address strobe, the function codes, the address and the direction.
// DTACK_n is its open-drain copy: driven low only while PPDTACK_n is low,
// floating otherwise, so other boards can acknowledge too.
module dtack16 (
    input as_n,
    input rw,
    input [2:0] fc,
    input [3:0] a,
    output ppdtack_n,
    output dtack_n,
    output rom_n,
    output ram_n,
    output io_n
);
  wire supervisor = fc == 3'b101 || fc == 3'b110;
  wire ack = ~as_n & ((a[3:2] == 2'b00) | (a[3] & supervisor) | (a[2] & a[1] & rw) |
                      (a[3:1] == 3'b011 & ~rw));
  assign ppdtack_n = ~ack;
  assign dtack_n = ppdtack_n ? 1'bz : 1'b0;
  assign rom_n = ~(~as_n & a[3:2] == 2'b00 & rw);
  assign ram_n = ~(~as_n & a[3] & supervisor);
  assign io_n = ~(~as_n & a[3:1] == 3'b011);
endmodule
