// A function of six inputs at the edge of a GAL16V8's output cell: its
// fewest products are eight, though a prime, irredundant sum of it has
// nine; its complement has more.  The other seven outputs copy inputs,
// so every cell is taken and no other output makes a part of it.
module edge8 (
    input [5:0] a,
    output y,
    output [5:0] z,
    output w
);
  localparam [63:0] TABLE = 64'h300004059050d043;
  assign y = TABLE[a];
  assign z = a;
  assign w = ~a[0];
endmodule
