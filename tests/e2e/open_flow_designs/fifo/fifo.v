// fifo: sixteen bytes first in, first out.  A byte on din goes in at the
// edge where push is high and the queue is not full; pop takes the oldest
// out to dout at the edge where the queue is not empty.  level counts the
// bytes held; the queue starts empty.  The bytes are kept in a memory of
// their own, which the iCE40 builds as block RAM.
module fifo (
  input            clk,
  input            push,
  input            pop,
  input      [7:0] din,
  output reg [7:0] dout,
  output           empty,
  output           full,
  output reg [4:0] level = 5'd0
);
  reg [7:0] store [0:15];
  reg [3:0] head = 4'd0, tail = 4'd0;

  wire take = pop && level != 5'd0;
  wire give = push && level != 5'd16;

  always @(posedge clk) begin
    if (give) begin
      store[tail] <= din;
      tail <= tail + 4'd1;
    end
    if (take) begin
      dout <= store[head];
      head <= head + 4'd1;
    end
    level <= level + give - take;
  end

  assign empty = level == 5'd0;
  assign full  = level == 5'd16;
endmodule
