// The pins of a side of a proof, as yosys's iopadmap finds them: each bit
// of an output or inout port gets a pad cell, named after the bit (Q.pad,
// D[3].pad), of one of four kinds: proof_drive (a plain driver),
// proof_tpad (a tristate output), proof_tiopad (a tristate pin the design
// also reads) and proof_iopad (an inout pin the design only reads).  Read
// with -DPROOF_PAD_CELLS, this file declares them; as a techmap, it makes
// each pad what a pin does, with two wires named after it that become
// ports of the side: PIN.pad.en, high where the design drives the pin,
// and PIN.pad.ext, the level the world outside gives a pin that floats.
// The pin's level is the design's value where it drives the pin and the
// outside's elsewhere, and that is what the design reads back from it.
// So two sides that share the outside's levels have equal pins only if
// they float them alike and drive the same values where they drive them;
// a bit nothing drives floats (iopadmap takes it for a buffer never
// enabled), as a pin of the device does.
`ifdef PROOF_PAD_CELLS
(* blackbox *)
module proof_drive (input A, output PAD);
endmodule

(* blackbox *)
module proof_tpad (input E, input A, output PAD);
endmodule

// Y is declared an input, though the pad drives it, so that yosys's
// rename -wire names the cell after the pin alone.
(* blackbox *)
module proof_tiopad (input E, input A, input Y, output PAD);
endmodule

(* blackbox *)
module proof_iopad (input Y, output PAD);
endmodule
`else
(* techmap_celltype = "\\proof_drive" *)
module proof_map_drive (input A, output PAD);
  wire en = 1'b1, ext;
  assign PAD = A;
endmodule

(* techmap_celltype = "\\proof_tpad" *)
module proof_map_tpad (input E, input A, output PAD);
  wire en = E, ext;
  assign PAD = E ? A : ext;
endmodule

(* techmap_celltype = "\\proof_tiopad" *)
module proof_map_tiopad (input E, input A, output Y, output PAD);
  wire en = E, ext;
  assign PAD = E ? A : ext;
  assign Y = PAD;
endmodule

(* techmap_celltype = "\\proof_iopad" *)
module proof_map_iopad (output Y, output PAD);
  wire en = 1'b0, ext;
  assign PAD = ext;
  assign Y = ext;
endmodule
`endif
