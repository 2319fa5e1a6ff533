/*
 * Plays test vectors on a decoded device in four-level logic. apply turns a vector into driven
 * levels, settles the device with pin 1 still at its old level, then moves pin 1 through
 * move_clock, which clocks the flip-flops on a rising edge and settles again. settle works out the
 * outputs from level_ and q_ round by round until no pin changes. q_ and clock_ carry over from
 * vector to vector, so the order of the vectors matters.
 */
#include "simulate.h"

namespace galfit {

namespace {

// Rounds of settling before a pin still changing is taken as unknown (a
// map whose combinational outputs feed each other round a loop).
constexpr int kSettleRounds = 64;

Level negate(Level l) {
  switch (l) {
    case Level::Low: return Level::High;
    case Level::High: return Level::Low;
    default: return Level::Unknown;
  }
}

Level readable(Level l) { return l == Level::Float ? Level::Unknown : l; }

// Pulses come out as Float here; apply then puts their starting level in.
Level driven_level(Stimulus s) {
  switch (s) {
    case Stimulus::Low: return Level::Low;
    case Stimulus::High: return Level::High;
    case Stimulus::Unknown: return Level::Unknown;
    default: return Level::Float;
  }
}

}  // namespace

// The configuration is held by reference and must outlive the simulator. level_ has one entry more
// than there are pins, as pins count from 1.
DeviceSimulator::DeviceSimulator(const DeviceConfig& config)
    : config_(config),
      // A bipolar PAL's flip-flops power up undefined; a GAL's cleared.
      q_(config.olmcs.size(), config.layout().family == Family::Pal ? Level::Unknown : Level::Low),
      level_(static_cast<std::size_t>(config.layout().pins + 1), Level::Float) {}

Level DeviceSimulator::column_level(int column) const {
  ColumnSignal signal = column_signal(config_, column);
  // Register feedback is the inverted flip-flop: with q High the even column reads Low and the odd
  // one High.
  Level l = signal.olmc >= 0 ? negate(q_[static_cast<std::size_t>(signal.olmc)])
                             : readable(level_[static_cast<std::size_t>(signal.pin)]);
  return (column & 1) ? negate(l) : l;
}

Level DeviceSimulator::row_level(Row row) const {
  if (row_is_false(row)) return Level::Low;
  Level result = Level::High;
  for (int c = 0; c < config_.layout().columns; ++c) {
    if (!((row >> c) & 1)) continue;
    Level l = column_level(c);
    if (l == Level::Low) return Level::Low;
    // An unknown column is only noted, since a later Low still settles the AND. A row with no
    // columns selected stays High.
    if (l == Level::Unknown) result = Level::Unknown;
  }
  return result;
}

Level DeviceSimulator::sum_level(const std::vector<Row>& rows) const {
  Level result = Level::Low;
  for (Row row : rows) {
    Level l = row_level(row);
    if (l == Level::High) return Level::High;
    if (l == Level::Unknown) result = Level::Unknown;
  }
  return result;
}

Level DeviceSimulator::olmc_output(int olmc) const {
  const OlmcConfig& o = config_.olmcs[static_cast<std::size_t>(olmc)];
  if (o.registered) {
    Level q = q_[static_cast<std::size_t>(olmc)];
    // A V8 cell's polarity is already in q, put there by clock_edge, so its pin shows q inverted:
    // active high, a High sum stores Low and the pin goes High.
    bool shows_q = config_.layout().family == Family::V10 && o.active_high;
    return shows_q ? q : negate(q);
  }
  Level sum = sum_level(o.products);
  return o.active_high ? sum : negate(sum);
}

Level DeviceSimulator::olmc_enable(int olmc) const {
  const OlmcConfig& o = config_.olmcs[static_cast<std::size_t>(olmc)];
  switch (o.enable) {
    case Enable::Always: return Level::High;
    case Enable::Never: return Level::Low;
    case Enable::Pin:
      return negate(readable(level_[static_cast<std::size_t>(config_.layout().enable_pin)]));
    case Enable::Row: return row_level(o.enable_row);
  }
  return Level::Low;
}

void DeviceSimulator::apply_reset() {
  if (config_.layout().family != Family::V10) return;
  Level reset = row_level(config_.reset);
  for (std::size_t i = 0; i < q_.size(); ++i) {
    if (!config_.olmcs[i].registered) continue;
    // Reset needs no clock edge, as settle calls this in each round. Under an unknown reset a Low
    // flip-flop stays known, being Low either way.
    if (reset == Level::High)
      q_[i] = Level::Low;
    else if (reset == Level::Unknown && q_[i] != Level::Low)
      q_[i] = Level::Unknown;
  }
}

// Each pin is what drives it: the OLMC when enabled, else the vector.
void DeviceSimulator::settle(const std::vector<Level>& driven) {
  const DeviceLayout& device = config_.layout();
  level_ = driven;
  for (int round = 0; round < kSettleRounds; ++round) {
    apply_reset();
    std::vector<Level> next = driven;
    for (int i = 0; i < device.olmc_count; ++i) {
      std::size_t pin = static_cast<std::size_t>(device.olmcs[i].pin);
      Level enable = olmc_enable(i);
      if (enable == Level::Low) continue;
      Level out = olmc_output(i);
      // An enabled output on a pin the vector also drives gives Unknown, even when both levels
      // agree.
      bool contest = driven[pin] != Level::Float;
      next[pin] = enable == Level::High && !contest ? out : Level::Unknown;
    }
    if (next == level_) return;
    level_ = next;
  }
  // With no steady state found, every OLMC pin goes unknown, whichever of them was still changing.
  for (int i = 0; i < device.olmc_count; ++i)
    level_[static_cast<std::size_t>(device.olmcs[i].pin)] = Level::Unknown;
}

// An edge that may not have been (from an unknown level) leaves unknown
// every flip-flop it would change.
void DeviceSimulator::clock_edge(bool certain) {
  bool shared_rows = config_.layout().family == Family::V10;
  Level preset = shared_rows ? row_level(config_.preset) : Level::Low;
  // New values gather in a copy so that all flip-flops see the state before the edge; written in
  // place, a shift register could move two steps at once.
  std::vector<Level> next = q_;
  for (std::size_t i = 0; i < q_.size(); ++i) {
    const OlmcConfig& o = config_.olmcs[i];
    if (!o.registered) continue;
    Level sum = sum_level(o.products);
    // A V8 family's XOR gate inverts the sum before D when active high.
    Level d = !shared_rows && o.active_high ? negate(sum) : sum;
    if (preset == Level::High) d = Level::High;
    if (preset == Level::Unknown && d != Level::High) d = Level::Unknown;
    next[i] = certain || d == q_[i] ? d : Level::Unknown;
  }
  q_ = next;
}

void DeviceSimulator::move_clock(std::vector<Level>& driven, Level to) {
  Level from = readable(driven[kClockPin]);
  driven[kClockPin] = to;
  // Low to High is a certain edge. Low to Unknown, Unknown to High and Unknown to Unknown may hide
  // one, and a floating pin 1 counts as Unknown. The flip-flops sample level_ as settled before
  // the move, so clock_edge must come before settle.
  if (readable(to) != Level::Low && from != Level::High) {
    bool certain = from == Level::Low && to == Level::High;
    clock_edge(certain);
  }
  settle(driven);
}

std::vector<Level> DeviceSimulator::apply(const std::vector<Stimulus>& stimuli) {
  std::vector<Level> driven(stimuli.size(), Level::Float);
  for (std::size_t pin = 0; pin < stimuli.size(); ++pin) driven[pin] = driven_level(stimuli[pin]);
  // A pulse low-high-low (C) starts and ends low, high-low-high (K) high.
  for (std::size_t pin = 0; pin < stimuli.size(); ++pin) {
    if (stimuli[pin] == Stimulus::PulseHigh) driven[pin] = Level::Low;
    if (stimuli[pin] == Stimulus::PulseLow) driven[pin] = Level::High;
  }
  Level start = driven[kClockPin];
  // Holding pin 1 back lets new data reach the flip-flops' inputs before the edge that stores it.
  driven[kClockPin] = clock_;
  settle(driven);
  move_clock(driven, start);
  Stimulus clock = stimuli[kClockPin];
  // The move to the starting level can itself clock: K after a vector that left pin 1 Low rises
  // once to start and once to end its pulse, two edges; C gives one.
  if (clock == Stimulus::PulseHigh) {
    move_clock(driven, Level::High);
    move_clock(driven, Level::Low);
  } else if (clock == Stimulus::PulseLow) {
    move_clock(driven, Level::Low);
    move_clock(driven, Level::High);
  }
  clock_ = driven[kClockPin];
  return level_;
}

}  // namespace galfit
