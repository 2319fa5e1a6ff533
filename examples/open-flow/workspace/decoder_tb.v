// decoder_tb: drives the address decoder with every combination of the
// top five address lines, phi2 and rw, and checks each select and strobe
// against the memory map written out again here as address ranges.
// Prints one line per wrong combination (at most five) and, at the end,
// PASS or FAIL.
`timescale 1ns / 1ns
module decoder_tb;
  reg  [15:11] a;
  reg          phi2, rw;
  wire         ram_n, via_n, acia_n, exp_n, rom_n, rd_n, wr_n;
  reg  [15:0]  address;
  reg  [6:0]   want;
  integer      n, errors;

  decoder dut (.a(a), .phi2(phi2), .rw(rw), .ram_n(ram_n), .via_n(via_n), .acia_n(acia_n),
               .exp_n(exp_n), .rom_n(rom_n), .rd_n(rd_n), .wr_n(wr_n));

  initial begin
    errors = 0;
    for (n = 0; n < 128; n = n + 1) begin
      {a, phi2, rw} = n;
      address = {a, 11'd0};
      // Each select low inside its range, the RAM only while phi2 is high.
      want[6] = !(address <= 16'h7FFF && phi2);
      want[5] = !(address >= 16'h8000 && address <= 16'h87FF);
      want[4] = !(address >= 16'h8800 && address <= 16'h8FFF);
      want[3] = !(address >= 16'h9000 && address <= 16'h9FFF);
      want[2] = !(address >= 16'hE000);
      want[1] = !(phi2 && rw);
      want[0] = !(phi2 && !rw);
      #10;
      if ({ram_n, via_n, acia_n, exp_n, rom_n, rd_n, wr_n} !== want) begin
        if (errors < 5)
          $display("wrong: address %h, phi2 %b, rw %b gave %b, not %b", address, phi2, rw,
                   {ram_n, via_n, acia_n, exp_n, rom_n, rd_n, wr_n}, want);
        errors = errors + 1;
      end
    end
    if (errors == 0)
      $display("PASS: all 128 combinations select as the memory map says");
    else
      $display("FAIL: %0d of 128 combinations select wrongly", errors);
    $finish;
  end
endmodule
