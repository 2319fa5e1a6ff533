// alu: one of four operations on two 2-bit numbers, chosen by op: a case
// statement for the compiler to turn into logic.
module alu (
  input      [1:0] op,
  input      [1:0] a,
  input      [1:0] b,
  output reg [2:0] y
);
  always @* begin
    case (op)
      2'd0: y = a + b;
      2'd1: y = {1'b0, a & b};
      2'd2: y = {1'b0, a | b};
      default: y = {1'b0, a ^ b};
    endcase
  end
endmodule
