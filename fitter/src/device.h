// The two devices' layouts: pins, output cells (OLMCs), product rows,
// array columns and the addresses of their control fuses.
#pragma once

#include <string>

namespace galfit {

enum class DeviceKind { Gal16V8, Gal22V10 };

// The GAL16V8's three modes; the GAL22V10 has one.
enum class Mode { Simple, Complex, Registered, Only };

// An output cell: its pin and its rows (the GAL22V10's first is its
// output enable).
struct OlmcLayout {
  int pin;
  int first_row;
  int rows;
};

struct DeviceLayout {
  DeviceKind kind;
  const char* name;  // "GAL16V8"
  int pins;
  int fuses;
  int columns;
  int rows;
  int ground_pin;
  int power_pin;
  const OlmcLayout* olmcs;  // the first drives the highest pin
  int olmc_count;
  int signature_fuse;  // 64 fuses, eight bytes, each most significant bit first
};

constexpr int kClockPin = 1;
constexpr int kSignatureBytes = 8;

// GAL16V8 control fuses.
constexpr int k16V8XorFuse = 2048;  // one an OLMC, in the OLMCs' order
constexpr int k16V8Ac1Fuse = 2120;
constexpr int k16V8PtdFuse = 2128;  // one a row: 1 = the row is in use
constexpr int k16V8SynFuse = 2192;
constexpr int k16V8Ac0Fuse = 2193;
constexpr int k16V8EnablePin = 11;  // low enables the registered outputs

// GAL22V10 control fuses and its rows shared by every flip-flop.
constexpr int k22V10SelectFuse = 5808;  // S0 then S1, an OLMC, in the OLMCs' order
constexpr int k22V10ResetRow = 0;       // AR: asynchronous reset
constexpr int k22V10PresetRow = 131;    // SP: synchronous preset

const DeviceLayout& layout_of(DeviceKind kind);
// The device a fuse count belongs to; false for none.
bool device_of_fuse_count(int fuses, DeviceKind& kind);
// "gal16v8", "atf16v8b", "gal22v10", "atf22v10c" (any case); false for none.
bool device_of_name(const std::string& name, DeviceKind& kind);

// The column of PIN's true signal (its complement is the next), or -1
// when the pin feeds the array nothing in MODE.
int column_of_pin(const DeviceLayout& device, Mode mode, int pin);
// The pin whose signal is on COLUMN (true or complement) in MODE, or 0.
int pin_of_column(const DeviceLayout& device, Mode mode, int column);
// The OLMC (index into olmcs) that drives PIN, or -1.
int olmc_of_pin(const DeviceLayout& device, int pin);

const char* mode_name(Mode mode);

}  // namespace galfit
