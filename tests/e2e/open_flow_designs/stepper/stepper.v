// stepper: adds STEP to a 6-bit total every clock cycle, or takes it away
// where DOWN is defined; rst clears the total at the next edge.
module stepper #(
  parameter STEP = 1
) (
  input            clk,
  input            rst,
  output reg [5:0] total
);
  always @(posedge clk)
    if (rst) total <= 6'd0;
`ifdef DOWN
    else total <= total - STEP;
`else
    else total <= total + STEP;
`endif
endmodule
