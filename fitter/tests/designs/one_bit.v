// The result register of a one-bit processor, for a GAL16V8 in its
// registered mode.  The logic unit's result RRR, a function of the
// instruction code, the data pin and RR itself, is an output of its own
// (the data bus driver reads it); RR takes it at the clock while the
// input enable IEN is high and the instruction is not skipped (SKIP), and
// keeps its value otherwise.
module one_bit (
    input clk,
    input [3:0] op,
    input data,
    input ien,
    input skip,
    output reg rr,
    output reg rrr
);
  always @*
    case (op)
      4'd1: rrr = data;
      4'd2: rrr = ~data;
      4'd3: rrr = rr & data;
      4'd4: rrr = rr | data;
      4'd5: rrr = rr ^ data;
      default: rrr = rr;
    endcase
  always @(posedge clk) if (ien & ~skip) rr <= rrr;
endmodule
