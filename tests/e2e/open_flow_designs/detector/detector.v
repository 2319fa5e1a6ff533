// detector: a Moore machine that watches x, one bit a clock cycle, and
// raises found for the cycle after it has seen 1, 1, 0; seen tells how
// far along it is.  rst puts it back to the start at the next edge.
module detector (
  input        clk,
  input        rst,
  input        x,
  output       found,
  output [1:0] seen
);
  localparam START = 2'd0, ONE = 2'd1, TWO = 2'd2, DONE = 2'd3;
  reg [1:0] state;

  always @(posedge clk)
    if (rst) state <= START;
    else
      case (state)
        START: state <= x ? ONE : START;
        ONE:   state <= x ? TWO : START;
        TWO:   state <= x ? TWO : DONE;
        DONE:  state <= x ? ONE : START;
      endcase

  assign found = state == DONE;
  assign seen  = {state == TWO, state == ONE};
endmodule
