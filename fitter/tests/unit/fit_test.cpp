// The fitter on designs built in the test, each fit checked through its
// fuses against the design by simulating the device.
#include "fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "config.h"
#include "refusal.h"
#include "simulate.h"

namespace galfit {
namespace {

Function F(int signal) { return Function::of_signal(signal); }
Function Xor(const Function& a, const Function& b) { return (a & ~b) | (~a & b); }
const Function kOne = Function::constant(true);

// Assembles a Design by hand, appending to the vectors of d. The ints handed out are indices into
// d.signals and stay valid because nothing is removed. d is public, so a test can set the clock or
// push ports, signals and outputs that the helpers do not cover.
class Builder {
 public:
  explicit Builder(const std::string& module) { d.module = module; }

  int input(const std::string& name) {
    d.ports.push_back({name, PortDirection::Input, {}});
    return add_signal(name, SignalKind::Input, -1);
  }

  // The register and its signal point at each other: r is the place the register is about to take,
  // s the signal's. No port is made, so a register stays hidden until output() shows it, and its
  // next function is left for the caller to set through of().
  int reg(const std::string& name, Init init = Init::None) {
    int r = static_cast<int>(d.registers.size());
    int s = add_signal(name, SignalKind::Register, r);
    Register reg;
    reg.name = name;
    reg.signal = s;
    reg.init = init;
    d.registers.push_back(reg);
    return s;
  }

  // The signal must be a register's, since an input carries index -1. The reference points into a
  // vector that reg() may reallocate, so use it within one statement, as the tests do.
  Register& of(int signal) {
    return d.registers[static_cast<std::size_t>(d.signals[static_cast<std::size_t>(signal)].index)];
  }

  void output(const std::string& name, const Function& value, const Function& enable = kOne) {
    d.ports.push_back({name, PortDirection::Output, {}});
    Output out;
    out.name = name;
    out.value = value;
    out.enable = enable;
    // An output that is just a register, plain or complemented, is tied to that register by index.
    // Any other value, constants with their empty support included, stays untied.
    if (value.support.size() == 1 &&
        d.signals[static_cast<std::size_t>(value.support[0])].kind == SignalKind::Register) {
      out.register_index = d.signals[static_cast<std::size_t>(value.support[0])].index;
      // Entry 1 of the one-variable table is the output while the register holds 1: F(q) has 1
      // there, ~F(q) has 0 and is marked inverted.
      out.inverted = !value.table.get(1);
    }
    d.outputs.push_back(out);
  }

  Design d;

 private:
  int add_signal(const std::string& name, SignalKind kind, int index) {
    d.signals.push_back({name, kind, index});
    return static_cast<int>(d.signals.size()) - 1;
  }
};

// Packs the support's values into a minterm, first support entry at bit 0. With support {2, 5},
// signal 2 low and signal 5 high give m = 2, the entry read. A constant has no support and reads
// entry 0.
bool value_of(const Function& f, const std::vector<bool>& signals) {
  std::uint64_t m = 0;
  for (std::size_t i = 0; i < f.support.size(); ++i)
    m |= std::uint64_t{signals[static_cast<std::size_t>(f.support[i])]} << i;
  return f.table.get(m);
}

// Pins count from 1, so 0 can stand for a name that the fit put on no pin.
int pin_named(const FitResult& fit, const std::string& name) {
  for (const auto& [pin, text] : fit.notes.pins) {
    if (text == name) return pin;
  }
  return 0;
}

// Random inputs clocked through the device (read back from its fuses)
// and through the design side by side, from power-up, the outputs
// compared after each clock.
void expect_behaves(const Design& d, const FitResult& fit, int steps = 200) {
  DeviceConfig config = decode_fuses(fit.config.kind, encode_fuses(fit.config));
  DeviceSimulator device(config);
  std::vector<bool> signals(d.signals.size(), false);
  // Start values come from the fit's notes and not from the design, because a register without an
  // initial value starts as its cell makes it.
  for (const RegisterNote& r : fit.notes.registers) {
    for (const Register& reg : d.registers) {
      if (reg.name == r.name) signals[static_cast<std::size_t>(reg.signal)] = r.start;
    }
  }
  std::mt19937 random(5);
  std::bernoulli_distribution coin;
  for (int step = 0; step < steps; ++step) {
    // Indexed by pin number, hence one entry more than there are pins; entry 0 stays unused.
    std::vector<Stimulus> stimuli(static_cast<std::size_t>(config.layout().pins + 1),
                                  Stimulus::None);
    for (std::size_t s = 0; s < d.signals.size(); ++s) {
      // The clock is left out of the random inputs because it gets a pulse of its own below.
      if (d.signals[s].kind != SignalKind::Input || static_cast<int>(s) == d.clock) continue;
      signals[s] = coin(random);
      int pin = pin_named(fit, d.signals[s].name);
      // An input without a pin still takes a random value in the model; there is just nothing to
      // drive on the device.
      if (pin) stimuli[static_cast<std::size_t>(pin)] = signals[s] ? Stimulus::High : Stimulus::Low;
    }
    bool clocked = d.clock >= 0;
    if (clocked) stimuli[kClockPin] = Stimulus::PulseHigh;
    // When the fit notes a pin under this name, no design input drives it, so the low level has to
    // come from here.
    int held = pin_named(fit, "(OE held low)");
    if (held) stimuli[static_cast<std::size_t>(held)] = Stimulus::Low;
    // Overwrites the model's registers wherever an asynchronous reset is active, whatever they
    // held.
    auto resets = [&] {
      for (const Register& r : d.registers) {
        if (r.async_reset && value_of(r.async_reset->when, signals))
          signals[static_cast<std::size_t>(r.signal)] = r.async_reset->value;
      }
    };
    // Runs before the edge because next functions may read a register that the reset has just
    // changed, and again after it because an active reset beats the clock: with rst and d both 1,
    // a register cleared by rst loads 1 at the edge and must go back to 0.
    resets();
    if (clocked) {
      // Next values go into a copy so that every register reads the state before the edge. With q0
      // fed by d and q1 by q0, both 0 and d at 1, q1 must get 0; updating in place would give it
      // 1.
      std::vector<bool> next = signals;
      for (const Register& r : d.registers) {
        bool v = value_of(r.next, signals);
        // A synchronous reset takes effect only here, at the edge, where it overrides the next
        // value.
        if (r.sync_reset && value_of(r.sync_reset->when, signals)) v = r.sync_reset->value;
        next[static_cast<std::size_t>(r.signal)] = v;
      }
      signals = next;
      resets();
    }
    // The device takes inputs and clock pulse in one call. The model has made the same edge by
    // now, so both are compared in the state after it.
    std::vector<Level> levels = device.apply(stimuli);
    for (const Output& out : d.outputs) {
      // The enable is looked at first: a disabled output must float whatever its value would be.
      Level expected = !value_of(out.enable, signals) ? Level::Float
                       : value_of(out.value, signals) ? Level::High
                                                      : Level::Low;
      int pin = pin_named(fit, out.name);
      // A failed ASSERT leaves only this function; the test that called it carries on.
      ASSERT_NE(pin, 0) << out.name;
      ASSERT_EQ(static_cast<int>(levels[static_cast<std::size_t>(pin)]), static_cast<int>(expected))
          << out.name << " at step " << step;
    }
  }
}

FitResult fit_of(const Design& d, DeviceKind kind, std::vector<PinRequest> pins = {}) {
  FitOptions options;
  options.device = kind;
  options.pins = pins;
  if (!pins.empty()) options.pin_file = "pins.pcf";
  return fit_design(d, options);
}

// The pin must belong to an OLMC, as the index is not checked here. The reference points into fit,
// so fit has to outlive it.
const OlmcConfig& olmc_on(const FitResult& fit, int pin) {
  return fit.config.olmcs[static_cast<std::size_t>(olmc_of_pin(fit.config.layout(), pin))];
}

// Counts the rows in use; an unused row of a sum is held at the false row.
int products(const OlmcConfig& o) {
  int n = 0;
  for (Row row : o.products) n += !row_is_false(row);
  return n;
}

// Active high, a NAND of nine inputs needs nine products, one for each input that can be low, and
// a GAL16V8 output has at most eight. Its complement is one product of nine literals, so only the
// active-low form fits.
TEST(Fit, TakesThePolarityThatFits) {
  Builder b("nand9");
  Function all = kOne;
  for (int i = 0; i < 9; ++i) all = all & F(b.input("a" + std::to_string(i)));
  b.output("y", ~all);
  FitResult fit = fit_of(b.d, DeviceKind::Gal16V8);
  const OlmcConfig& y = olmc_on(fit, pin_named(fit, "y"));
  EXPECT_FALSE(y.active_high);
  EXPECT_EQ(products(y), 1);
  expect_behaves(b.d, fit, 64);
}

TEST(Fit, ChoosesTheGal16V8sModeFromTheDesign) {
  Builder simple("simple");
  int a = simple.input("a"), c = simple.input("c");
  simple.output("y", F(a) & F(c));
  EXPECT_EQ(fit_of(simple.d, DeviceKind::Gal16V8).config.mode, Mode::Simple);
  // An input on pin 15, which simple mode cannot read.
  FitResult moved = fit_of(simple.d, DeviceKind::Gal16V8, {{"a", 15, 1}});
  EXPECT_EQ(moved.config.mode, Mode::Complex);
  expect_behaves(simple.d, moved, 16);

  // An enable that follows a signal is beyond simple mode, where an output is either on or off for
  // good; complex mode has a row for it.
  Builder enabled("enabled");
  int x = enabled.input("x"), e = enabled.input("e");
  enabled.output("y", F(x), F(e));
  FitResult complex = fit_of(enabled.d, DeviceKind::Gal16V8);
  EXPECT_EQ(complex.config.mode, Mode::Complex);
  expect_behaves(enabled.d, complex, 16);

  // A clocked register needs the flip-flops that only registered mode offers. The clock is an
  // ordinary input whose index is also stored in d.clock.
  Builder clocked("clocked");
  clocked.d.clock = clocked.input("clk");
  int d = clocked.input("d");
  int q = clocked.reg("q");
  clocked.of(q).next = F(d);
  clocked.output("q", F(q));
  FitResult registered = fit_of(clocked.d, DeviceKind::Gal16V8);
  EXPECT_EQ(registered.config.mode, Mode::Registered);
  expect_behaves(clocked.d, registered);
}

// The minterms of a parity never merge, so half of all 2^n need a product each, in either
// polarity: 8 for the four inputs of eight, 16 for the five of sixteen. The output small takes
// one.
TEST(Fit, GivesBigFunctionsTheOlmcsWithMostRows) {
  Builder b("sizes");
  std::vector<Function> in;
  for (int i = 0; i < 5; ++i) in.push_back(F(b.input("a" + std::to_string(i))));
  Function p4 = Xor(Xor(in[0], in[1]), Xor(in[2], in[3]));
  b.output("small", in[0] & in[1]);
  b.output("eight", p4);
  b.output("sixteen", Xor(p4, in[4]));
  FitResult fit = fit_of(b.d, DeviceKind::Gal22V10);
  int sixteen = pin_named(fit, "sixteen"), eight = pin_named(fit, "eight");
  // Pins 18 and 19 are the only GAL22V10 outputs with sixteen product rows.
  EXPECT_TRUE(sixteen == 18 || sixteen == 19) << sixteen;
  EXPECT_EQ(products(olmc_on(fit, sixteen)), 16);
  EXPECT_NE(eight, 14);  // the smallest rows go to the smallest functions
  expect_behaves(b.d, fit, 64);
}

TEST(Fit, MakesASharedSynchronousSetTheGal22V10sPreset) {
  Builder b("preset");
  b.d.clock = b.input("clk");
  int set = b.input("set"), d = b.input("d");
  int q0 = b.reg("q0"), q1 = b.reg("q1");
  // Both registers are set by the same signal to the same value, as they must be to share the one
  // preset row that serves the whole device.
  for (int q : {q0, q1}) b.of(q).sync_reset = Control{F(set), true};
  b.of(q0).next = F(d);
  b.of(q1).next = F(q0);
  b.output("q0", F(q0));
  b.output("q1", F(q1));
  FitResult fit = fit_of(b.d, DeviceKind::Gal22V10);
  EXPECT_FALSE(row_is_false(fit.config.preset));
  // With the set in the preset row, q0's sum holds only d. Folded into the sum, the set would make
  // it d | set, two products.
  EXPECT_EQ(products(olmc_on(fit, pin_named(fit, "q0"))), 1);
  expect_behaves(b.d, fit);

  // Starting at 1 and preset to 1 cannot share SP, whose flip-flops start
  // at 0: the set goes into each sum instead.
  for (int q : {q0, q1}) b.of(q).init = Init::One;
  FitResult folded = fit_of(b.d, DeviceKind::Gal22V10);
  EXPECT_TRUE(row_is_false(folded.config.preset));
  expect_behaves(b.d, folded);
}

TEST(Fit, StartsRegistersAsTheirInitialValuesOrTheDeviceSay) {
  Builder b("starts");
  b.d.clock = b.input("clk");
  int d = b.input("d");
  // The three registers cover three cases: shown is output as it is, inverted only as its
  // complement, and hidden only within the logic of y.
  int shown = b.reg("shown"), hidden = b.reg("hidden", Init::Zero), inverted = b.reg("inverted");
  b.of(shown).next = F(d);
  b.of(hidden).next = ~F(hidden) & F(d);
  b.of(inverted).next = F(hidden);
  b.output("shown", F(shown));
  b.output("shown_n", ~F(inverted));
  b.output("y", F(hidden) & F(d));
  FitResult fit = fit_of(b.d, DeviceKind::Gal16V8);
  std::map<std::string, RegisterNote> notes;
  // Keyed by name so that the checks do not depend on the order of the notes.
  for (const RegisterNote& r : fit.notes.registers) notes[r.name] = r;
  EXPECT_EQ(notes["shown"].start, 1);  // a 16V8's registered pin starts high
  EXPECT_FALSE(notes["shown"].inverted);
  EXPECT_EQ(notes["hidden"].start, 0);  // buried, so its pin may show it inverted
  EXPECT_TRUE(notes["hidden"].inverted);
  EXPECT_EQ(notes["inverted"].start, 0);  // its pin shows the complement, high
  EXPECT_TRUE(notes["inverted"].inverted);
  expect_behaves(b.d, fit);

  // Here no particular start values are demanded; expect_behaves takes them from the notes and
  // checks that the device agrees.
  FitResult big = fit_of(b.d, DeviceKind::Gal22V10);
  expect_behaves(b.d, big);
}

// The GAL22V10 has a single AR row, and it clears flip-flops to 0. lo and hi share the condition
// rst but reset to different values, so hi has to be kept as its complement: a cleared cell then
// stands for 1. The initial values, 0 and 1, ask for the same polarities.
TEST(Fit, SharesTheGal22V10sResetAndFollowsItsValue) {
  Builder b("reset");
  b.d.clock = b.input("clk");
  int rst = b.input("rst"), d = b.input("d");
  int lo = b.reg("lo", Init::Zero), hi = b.reg("hi", Init::One);
  b.of(lo).async_reset = Control{F(rst), false};
  b.of(hi).async_reset = Control{F(rst), true};
  b.of(lo).next = F(d);
  b.of(hi).next = Xor(F(hi), F(d));
  b.output("lo", F(lo));
  b.output("hi", F(hi), ~F(d));
  FitResult fit = fit_of(b.d, DeviceKind::Gal22V10);
  EXPECT_FALSE(row_is_false(fit.config.reset));
  EXPECT_FALSE(olmc_on(fit, pin_named(fit, "hi")).active_high);  // Q = 0 shows 1
  expect_behaves(b.d, fit);
}

// In registered mode pin 11 is the active-low enable shared by the registered outputs, which have
// no enable row of their own. The enable ~oe_n matches it exactly, so oe_n must land there.
TEST(Fit, PutsTheRegisteredOutputsEnableOnPin11) {
  Builder b("enables");
  b.d.clock = b.input("clk");
  int oe_n = b.input("oe_n"), d = b.input("d");
  int q = b.reg("q");
  b.of(q).next = F(d);
  b.output("q", F(q), ~F(oe_n));
  FitResult fit = fit_of(b.d, DeviceKind::Gal16V8);
  EXPECT_EQ(pin_named(fit, "oe_n"), 11);
  EXPECT_EQ(olmc_on(fit, pin_named(fit, "q")).enable, Enable::Pin);
  expect_behaves(b.d, fit);
  // On pin 5 the signal cannot reach the shared enable, and no other way to enable q is left.
  EXPECT_THROW(fit_of(b.d, DeviceKind::Gal16V8, {{"oe_n", 5, 1}}), Refusal);
}

// A tristate pin the logic reads back: when the device floats it, what
// drives it from outside is what the logic sees.
TEST(Fit, ReadsABidirectionalPinBack) {
  Builder b("bidir");
  int x = b.input("x"), e = b.input("e"), k = b.input("k");
  b.d.ports.push_back({"io", PortDirection::Inout, {}});
  int io = static_cast<int>(b.d.signals.size());
  // Index 0 is the place the io output takes in d.outputs, being pushed first; pin_signal below
  // leads from that output back to this signal.
  b.d.signals.push_back({"io", SignalKind::Pin, 0});
  Output pin;
  pin.name = "io";
  pin.value = F(x);
  pin.enable = F(e);
  pin.pin_signal = io;
  b.d.outputs.push_back(pin);
  b.output("y", F(io) & F(k));
  FitResult fit = fit_of(b.d, DeviceKind::Gal16V8);
  ASSERT_EQ(fit.config.mode, Mode::Complex);
  int io_pin = pin_named(fit, "io");
  EXPECT_TRUE(io_pin >= 13 && io_pin <= 18) << io_pin;  // the complex mode's pins read back
  // expect_behaves drives only signals of kind Input, so io, which is driven from outside at some
  // times and by the device at others, is stepped by hand.
  DeviceSimulator device(fit.config);
  std::vector<Stimulus> stimuli(21, Stimulus::None);
  // The stimuli persist from one apply to the next, so each step names only what changes; k stays
  // high throughout.
  auto drive = [&](const char* name, Stimulus s) {
    stimuli[static_cast<std::size_t>(pin_named(fit, name))] = s;
  };
  // With e low the device releases io, so y = io & k has to follow the outside level: first high,
  // then low.
  drive("k", Stimulus::High);
  drive("e", Stimulus::Low);
  drive("io", Stimulus::High);
  EXPECT_EQ(device.apply(stimuli)[static_cast<std::size_t>(pin_named(fit, "y"))], Level::High);
  drive("io", Stimulus::Low);
  EXPECT_EQ(device.apply(stimuli)[static_cast<std::size_t>(pin_named(fit, "y"))], Level::Low);
  // The outside driver lets go of io before e turns the output on, otherwise two drivers would
  // meet on the pin. From then on io carries x, and y reads that.
  drive("io", Stimulus::None);
  drive("e", Stimulus::High);
  drive("x", Stimulus::High);
  std::vector<Level> levels = device.apply(stimuli);
  EXPECT_EQ(levels[static_cast<std::size_t>(io_pin)], Level::High);
  EXPECT_EQ(levels[static_cast<std::size_t>(pin_named(fit, "y"))], Level::High);
}

// Takes at most four of the signals by shuffling and cutting a copy, then tosses a coin for each
// of the 2^k entries. Sorting comes before the table is filled, so bit i of a minterm belongs to
// the i-th lowest signal.
Function random_function(const std::vector<int>& signals, std::mt19937& random) {
  std::vector<int> support = signals;
  std::shuffle(support.begin(), support.end(), random);
  support.resize(std::min<std::size_t>(support.size(), 4));
  std::sort(support.begin(), support.end());
  TruthTable t(static_cast<int>(support.size()), false);
  std::bernoulli_distribution coin;
  for (std::uint64_t m = 0; m < (std::uint64_t{1} << support.size()); ++m) t.set(m, coin(random));
  return Function::reduced(support, t);
}

// Random designs, combinational and clocked, with enables and resets, in
// both devices: each fit that succeeds behaves as its design.
TEST(Fit, RandomDesignsBehaveAsTheirSource) {
  std::mt19937 random(2024);
  std::bernoulli_distribution coin;
  int fitted = 0;
  for (int round = 0; round < 60; ++round) {
    Builder b("random");
    // Odd rounds are clocked, and the device changes every two rounds, so each of the four
    // combinations gets 15 of the 60 rounds.
    bool clocked = round % 2;
    if (clocked) b.d.clock = b.input("clk");
    std::vector<int> inputs, readable;
    for (int i = 0; i < 5; ++i) inputs.push_back(b.input("i" + std::to_string(i)));
    // The clock is not among the signals that functions may read; registers join the list below.
    readable = inputs;
    std::vector<int> regs;
    for (int r = 0; clocked && r < 3; ++r) {
      regs.push_back(b.reg("r" + std::to_string(r), coin(random)   ? Init::None
                                                    : coin(random) ? Init::One
                                                                   : Init::Zero));
      readable.push_back(regs.back());
    }
    // Set only after all registers exist, so that any of them can feed any other or itself.
    for (int r : regs) b.of(r).next = random_function(readable, random);
    DeviceKind kind = round % 4 < 2 ? DeviceKind::Gal16V8 : DeviceKind::Gal22V10;
    // Only the GAL22V10 has a reset row, and just one, so all registers share the condition.
    if (kind == DeviceKind::Gal22V10 && clocked && coin(random)) {
      Function when = ~F(inputs[0]);
      // The reset value agrees with the start value. Power-up and AR both leave a flip-flop at 0,
      // so a register that started at 1 but reset to 0 would need both polarities at once.
      for (int r : regs) b.of(r).async_reset = Control{when, b.of(r).init == Init::One};
    }
    for (int o = 0; o < 3; ++o) {
      Function enable = coin(random) ? kOne : F(inputs[static_cast<std::size_t>(o)]);
      b.output("o" + std::to_string(o), random_function(readable, random), enable);
    }
    for (int r : regs) {
      // The name carries the signal's index: clk is 0 and the inputs 1 to 5, so the first register
      // comes out as q6.
      if (coin(random)) b.output("q" + std::to_string(r), coin(random) ? F(r) : ~F(r));
    }
    // A random design may be too big for its device, so a refusal is accepted here; a fit that
    // succeeds has to behave.
    try {
      FitResult fit = fit_of(b.d, kind);
      ++fitted;
      expect_behaves(b.d, fit, 100);
    } catch (const Refusal&) {
    }
  }
  // Keeps the test from passing by refusing nearly everything: more than half of the 60 rounds
  // must fit.
  EXPECT_GT(fitted, 30);
}

bool says(const FitResult& fit, const std::string& text) {
  for (const std::string& line : fit.messages) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// Starts from constant false, which leaves the first Xor unchanged and is the parity of an empty
// list.
Function parity(const std::vector<Function>& in) {
  Function p = Function::constant(false);
  for (const Function& f : in) p = Xor(p, f);
  return p;
}

// A select by an output G (four products, sixteen inverted), which
// flattened needs both, and a parity too big for any one cell: made
// through G's feedback and through nodes, in both devices, the nodes on
// cells the pin file leaves free.
TEST(Fit, MakesWhatDoesNotFitItsCellThroughFeedback) {
  Builder b("through");
  std::vector<Function> in;
  for (int i = 0; i < 10; ++i) in.push_back(F(b.input("a" + std::to_string(i))));
  Function g = (in[0] & in[1]) | (in[2] & in[3]) | (in[4] & in[5]) | (in[6] & in[7]);
  b.output("g", g);
  // ~g needs one low input from each of the four pairs, 2 * 2 * 2 * 2 = 16 products, so h
  // flattened takes 4 + 16 = 20, more than the sixteen of the largest cell. Reading g back from
  // its pin, h takes two.
  b.output("h", (g & in[8]) | (~g & in[9]));
  b.output("odd", parity({in[0], in[1], in[2], in[3], in[4]}));
  for (DeviceKind kind : {DeviceKind::Gal16V8, DeviceKind::Gal22V10}) {
    FitResult fit = fit_of(b.d, kind);
    EXPECT_TRUE(says(fit, "h is made through the feedback of g (pin ")) << fit.messages.back();
    // The parity of five inputs takes 16 products. A sixteen-row cell of the GAL22V10 can hold
    // them, so nodes are demanded only of the GAL16V8.
    EXPECT_TRUE(kind == DeviceKind::Gal22V10 || says(fit, "odd is made through nodes on pins "));
    expect_behaves(b.d, fit, 256);
  }
  // Fills the GAL16V8 until two cells are left. The ten inputs take pins 1 to 9 and 11, the
  // outputs 12, 13 and 19, and the spare inputs, which no logic reads, 14 to 16. Only 17 and 18
  // remain for the nodes of odd.
  std::vector<PinRequest> pins;
  for (int i = 0; i < 9; ++i) pins.push_back({"a" + std::to_string(i), i < 8 ? 2 + i : 11, i + 1});
  pins.push_back({"a9", 1, 10});
  pins.push_back({"g", 12, 11});
  pins.push_back({"h", 13, 12});
  pins.push_back({"odd", 19, 13});
  for (int pin : {14, 15, 16}) {
    b.input("spare" + std::to_string(pin));
    pins.push_back({"spare" + std::to_string(pin), pin, 14});
  }
  FitResult fit = fit_of(b.d, DeviceKind::Gal16V8, pins);
  EXPECT_EQ(fit.notes.pins.at(17), "(node of odd)");
  EXPECT_EQ(fit.notes.pins.at(18), "(node of odd)");
  expect_behaves(b.d, fit, 256);
  // With pin 17 taken too, one cell is left for the two nodes.
  b.input("spare17");
  pins.push_back({"spare17", 17, 15});
  EXPECT_THROW(fit_of(b.d, DeviceKind::Gal16V8, pins), Refusal);
}

// Feedback never closes a loop: two outputs, each flattened too big, each
// a function of the other's, and a register whose next value needs the
// feedback of an output that reads the register.
TEST(Fit, FeedbackMakesNoLoop) {
  std::mt19937 random(17);
  int made = 0;
  for (int round = 0; round < 12; ++round) {
    Builder b("loops");
    b.d.clock = b.input("clk");
    std::vector<int> inputs;
    for (int i = 0; i < 7; ++i) inputs.push_back(b.input("i" + std::to_string(i)));
    int q = b.reg("q");
    std::vector<int> readable = inputs;
    readable.push_back(q);
    Function u = random_function(readable, random) | random_function(readable, random);
    Function v = random_function(readable, random) & random_function(readable, random);
    b.output("u", u);
    b.output("v", v);
    // x and w contain u and v in whole, so the feedback of those two outputs is there to be used
    // when a sum grows too big.
    b.output("x", (u & F(inputs[5])) | (~u & F(inputs[6])) | (v & F(inputs[4])));
    b.output("w", (v & F(inputs[6])) | (u & ~F(inputs[5]) & F(inputs[3])));
    // u and v may read q while q's next value reads them. That is no combinational loop, as the
    // flip-flop stands between.
    b.of(q).next = (u & ~v & F(inputs[2])) | (v & ~u & F(inputs[1])) | (F(q) & F(inputs[0]));
    b.output("q", F(q));
    for (DeviceKind kind : {DeviceKind::Gal16V8, DeviceKind::Gal22V10}) {
      try {
        FitResult fit = fit_of(b.d, kind);
        // Counts the fits that used feedback or nodes, out of at most 24.
        made += says(fit, " is made through ");
        expect_behaves(b.d, fit, 128);
      } catch (const Refusal&) {
      }
    }
  }
  // Without this the test could pass with no feedback ever made, and so say nothing about loops.
  EXPECT_GT(made, 4);
}

}  // namespace
}  // namespace galfit
