// The device a fuse map makes, simulated vector by vector in the levels
// 0, 1, X (unknown) and Z (floating), to check test vectors.
#pragma once

#include <cstdint>
#include <vector>

#include "config.h"

namespace galfit {

enum class Level : std::uint8_t { Low, High, Unknown, Float };

// How a vector treats a pin: drives it, pulses it, or leaves it alone.
enum class Stimulus : std::uint8_t { None, Low, High, Unknown, PulseHigh, PulseLow };

class DeviceSimulator {
 public:
  explicit DeviceSimulator(const DeviceConfig& config);

  // One vector: STIMULI by pin (index 0 unused).  The other inputs
  // change first, then pin 1 goes to the level its vector gives, then a
  // pulse runs its course; each rising edge of pin 1 clocks the
  // flip-flops.  The pins' levels after it.
  std::vector<Level> apply(const std::vector<Stimulus>& stimuli);

 private:
  void settle(const std::vector<Level>& driven);
  Level column_level(int column) const;
  Level row_level(Row row) const;
  Level sum_level(const std::vector<Row>& rows) const;
  Level olmc_output(int olmc) const;
  Level olmc_enable(int olmc) const;
  void clock_edge(bool certain);
  void move_clock(std::vector<Level>& driven, Level to);
  void apply_reset();

  const DeviceConfig& config_;
  std::vector<Level> q_;      // each OLMC's flip-flop
  std::vector<Level> level_;  // each pin's level
  Level clock_ = Level::Low;  // pin 1 as the last vector left it
};

}  // namespace galfit
