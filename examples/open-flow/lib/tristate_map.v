// A yosys techmap for a proof: each tristate buffer becomes what it does,
// its input where its enable is high and high impedance elsewhere, which
// yosys's SAT solver reads as a value left open.
module \$_TBUF_ (input A, input E, output Y);
  assign Y = E ? A : 1'bz;
endmodule

module \$tribuf (A, EN, Y);
  parameter WIDTH = 1;
  input [WIDTH-1:0] A;
  input EN;
  output [WIDTH-1:0] Y;
  assign Y = EN ? A : {WIDTH{1'bz}};
endmodule
