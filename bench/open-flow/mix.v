// mix: a design of a few hundred cells for the open flow's bench, made
// of the designs of the end-to-end table side by side: two FIFOs, the
// sine table, two shift registers and four counters, whose outputs are
// folded together by exclusive or to fit the iCE40's pins.
module mix (
  input        clk,
  input        push,
  input        pop,
  input  [7:0] din,
  input        load,
  input        run,
  input        rst_n,
  output [7:0] a,
  output [7:0] b,
  output [7:0] c,
  output [3:0] d,
  output       flags
);
  wire [7:0] out0, out1, sample;
  wire [4:0] level0, level1;
  wire       empty0, full0, empty1, full1;
  wire [1:8] q0, q1;
  wire [8:1] back0, back1;
  wire [3:-4] point0, point1;
  wire [3:0] count0, count1, count2, count3;

  fifo first (.clk(clk), .push(push), .pop(pop), .din(din), .dout(out0), .empty(empty0),
              .full(full0), .level(level0));
  fifo second (.clk(clk), .push(pop), .pop(push), .din(~din), .dout(out1), .empty(empty1),
               .full(full1), .level(level1));
  wave tone (.clk(clk), .run(run), .sample(sample));
  lfsr left (.clk(clk), .load(load), .seed(din), .q(q0), .back(back0), .point(point0));
  lfsr right (.clk(clk), .load(!load), .seed(~din), .q(q1), .back(back1), .point(point1));
  counter up0 (.clk(clk), .rst_n(rst_n), .en(push), .q(count0));
  counter up1 (.clk(clk), .rst_n(rst_n), .en(pop), .q(count1));
  counter up2 (.clk(clk), .rst_n(rst_n), .en(run), .q(count2));
  counter up3 (.clk(clk), .rst_n(rst_n), .en(load), .q(count3));

  assign a = out0 ^ q0;
  assign b = out1 ^ sample ^ back1;
  assign c = {level0, level1[2:0]} ^ point0 ^ q1;
  assign d = count0 ^ count1 ^ count2 ^ count3;
  assign flags = empty0 ^ full0 ^ empty1 ^ full1;
endmodule
