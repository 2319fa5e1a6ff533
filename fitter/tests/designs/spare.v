// A board's chip select decoder with two select outputs kept for a later
// revision: their pins float until then, so that nothing on the board is
// driven by them.
module spare (
    input [3:0] a,
    input as_n,
    output rom_n,
    output ram_n,
    output [1:0] later_n
);
  assign rom_n = ~(~as_n & a[3:2] == 2'b11);
  assign ram_n = ~(~as_n & ~a[3]);
  assign later_n = 2'bzz;
endmodule
