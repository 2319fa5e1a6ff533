// A GAL22V10 design whose ports have the names a model of a fuse map
// might give its own wires: a pin's level (pin2), a register (q14), a sum
// (sum15), an enable (oe16), the AR and SP rows (ar, sp).
module own_names (
    input clk,
    input ar,
    input sp,
    input pin2,
    output reg q14,
    output sum15,
    output oe16
);
  always @(posedge clk or posedge ar)
    if (ar) q14 <= 1'b0;
    else if (sp) q14 <= 1'b1;
    else q14 <= pin2 ^ q14;
  assign sum15 = pin2 & sp;
  assign oe16 = ~pin2;
endmodule
