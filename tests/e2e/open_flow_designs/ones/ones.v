// ones: counts the bits of a that are 1, in SystemVerilog.
module ones (
  input  logic [4:0] a,
  output logic [2:0] count
);
  always_comb begin
    count = 0;
    for (int i = 0; i < 5; i++) count += a[i];
  end
endmodule
