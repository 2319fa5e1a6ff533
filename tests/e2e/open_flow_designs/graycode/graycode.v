// graycode: a counter shown in Gray code, each bit of it but the top one
// made by a generate loop from two bits of the count.
module graycode (
  input        clk,
  input        rst,
  output [3:0] gray
);
  reg [3:0] count = 4'd0;

  always @(posedge clk) count <= rst ? 4'd0 : count + 4'd1;

  genvar i;
  generate
    for (i = 0; i < 3; i = i + 1) begin : bits
      assign gray[i] = count[i] ^ count[i + 1];
    end
  endgenerate
  assign gray[3] = count[3];
endmodule
