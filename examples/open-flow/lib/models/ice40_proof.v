// Models of the iCE40's I/O cells and global buffers for a proof, where
// yosys's simulation models do not serve (they test for high impedance
// and hold values in latches): a pin read straight through (PIN_TYPE
// ending 01) and a pin driven straight, or through its enable (PIN_TYPE
// starting 0110 or 1010), or not at all (0000).  A pin registered,
// latched or DDR is an SB_IO_unmodelled: a cell without a model, which
// the proof refuses to take on trust.
module SB_IO (
  inout PACKAGE_PIN, input LATCH_INPUT_VALUE, input CLOCK_ENABLE, input INPUT_CLK,
  input OUTPUT_CLK, input OUTPUT_ENABLE, input D_OUT_0, input D_OUT_1,
  output D_IN_0, output D_IN_1
);
  parameter [5:0] PIN_TYPE = 6'b000000;
  parameter [0:0] PULLUP = 1'b0;
  parameter [0:0] NEG_TRIGGER = 1'b0;
  parameter IO_STANDARD = "SB_LVCMOS";
  generate
    if (PIN_TYPE[1:0] == 2'b01 && (PIN_TYPE[5:2] == 4'b0000 || PIN_TYPE[5:2] == 4'b0110 ||
                                   PIN_TYPE[5:2] == 4'b1010)) begin
      assign D_IN_0 = PACKAGE_PIN, D_IN_1 = 1'b0;
      if (PIN_TYPE[5:2] == 4'b0110) assign PACKAGE_PIN = D_OUT_0;
      if (PIN_TYPE[5:2] == 4'b1010) assign PACKAGE_PIN = OUTPUT_ENABLE ? D_OUT_0 : 1'bz;
    end else begin : unmodelled
      SB_IO_unmodelled #(.PIN_TYPE(PIN_TYPE)) cell (
        .PACKAGE_PIN(PACKAGE_PIN), .OUTPUT_ENABLE(OUTPUT_ENABLE), .D_OUT_0(D_OUT_0),
        .D_OUT_1(D_OUT_1), .D_IN_0(D_IN_0), .D_IN_1(D_IN_1)
      );
    end
  endgenerate
endmodule

(* blackbox *)
module SB_IO_unmodelled (
  inout PACKAGE_PIN, input OUTPUT_ENABLE, input D_OUT_0, input D_OUT_1, output D_IN_0,
  output D_IN_1
);
  parameter [5:0] PIN_TYPE = 6'b000000;
endmodule

module SB_GB_IO (
  inout PACKAGE_PIN, output GLOBAL_BUFFER_OUTPUT, input LATCH_INPUT_VALUE,
  input CLOCK_ENABLE, input INPUT_CLK, input OUTPUT_CLK, input OUTPUT_ENABLE,
  input D_OUT_0, input D_OUT_1, output D_IN_0, output D_IN_1
);
  parameter [5:0] PIN_TYPE = 6'b000000;
  parameter [0:0] PULLUP = 1'b0;
  parameter [0:0] NEG_TRIGGER = 1'b0;
  parameter IO_STANDARD = "SB_LVCMOS";
  assign GLOBAL_BUFFER_OUTPUT = PACKAGE_PIN, D_IN_0 = PACKAGE_PIN, D_IN_1 = 1'b0;
endmodule

module SB_GB (input USER_SIGNAL_TO_GLOBAL_BUFFER, output GLOBAL_BUFFER_OUTPUT);
  assign GLOBAL_BUFFER_OUTPUT = USER_SIGNAL_TO_GLOBAL_BUFFER;
endmodule
