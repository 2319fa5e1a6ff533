// A bidirectional port on a small computer's data bus, for a GAL20V8 in
// its complex mode: while selected and read, the port drives four latched
// lines onto the bus; while selected and written, it drives the bus's
// three data lines out to a peripheral, two of which the logic reads back
// at the pins to raise READY_N once they settle.
module bus20 (
    input [3:0] d,
    input [3:0] latched,
    input cs_n,
    input rd_n,
    input wr_n,
    output [3:0] bus,
    output [2:0] port,
    output ready_n
);
  wire reading = ~cs_n & ~rd_n;
  wire writing = ~cs_n & ~wr_n;
  assign bus = reading ? latched : 4'bzzzz;
  assign port = writing ? d[2:0] : 3'bzzz;
  assign ready_n = ~(reading | (writing & port[1:0] == d[1:0]));
endmodule
