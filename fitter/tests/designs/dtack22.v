// The address decoder of a 68000-family board, for a GAL22V10: nine
// regions of the map acknowledge a cycle, by address, function code,
// direction and data strobes.  PPDTACK_n is low while one does; DTACK_n,
// its open-drain copy, drives low only then and floats otherwise.
module dtack22 (
    input as_n,
    input rw,
    input uds_n,
    input lds_n,
    input [2:0] fc,
    input [7:0] a,
    output ppdtack_n,
    output dtack_n,
    output rom_n,
    output ram_n
);
  wire data_strobe = ~uds_n | ~lds_n;
  wire rom = a[7:5] == 3'b000 & rw;
  wire ram = a[7:6] == 2'b01 & data_strobe;
  wire regions = rom | ram | (a[7:4] == 4'b1000 & fc[2]) | (a[7:4] == 4'b1001 & ~fc[0]) |
                 (a[7:3] == 5'b10100 & ~rw) | (a[7:3] == 5'b10101 & fc[1] & fc[0]) |
                 (a[7:2] == 6'b110000 & ~uds_n);
  wire ack = ~as_n & regions;
  assign ppdtack_n = ~ack;
  assign dtack_n = ppdtack_n ? 1'bz : 1'b0;
  assign rom_n = ~(~as_n & rom);
  assign ram_n = ~(~as_n & ram);
endmodule
