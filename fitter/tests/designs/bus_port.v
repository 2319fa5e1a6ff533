// A read port on a small computer's data bus, for a GAL16V8 in its complex
// mode: four switches go onto the bus while the port is selected and read;
// otherwise the data pins float.  An interrupt request, active low, asks
// for service while any switch is on and interrupts are allowed.
module bus_port (
    input [3:0] sw,
    input cs_n,
    input rd_n,
    input irq_en,
    output [3:0] d,
    output irq_n
);
  wire reading = ~cs_n & ~rd_n;
  assign d = reading ? sw : 4'bzzzz;
  assign irq_n = ~(irq_en & (|sw));
endmodule
