// The devices' layouts: pins, output cells (OLMCs), product rows, array
// columns and the addresses of their control fuses.
#pragma once

#include <string>
#include <vector>

namespace galfit {

enum class DeviceKind {
  Gal16V8,
  Gal20V8,
  Gal22V10,
  // The bipolar PALs that GALs replace, read from their fuse maps.
  Pal16L8,
  Pal16R4,
  Pal16R6,
  Pal16R8,
  Pal20L8,
  Pal20R4,
  Pal20R6,
  Pal20R8,
};

// How a device's output cells are set: the GAL16V8 and GAL20V8 have three
// modes and an XOR and an AC1 fuse a cell; the GAL22V10 an S0 and an S1
// fuse a cell and the AR and SP rows; a PAL's cells are as its type makes
// them, with no control fuse.
enum class Family { V8, V10, Pal };

// The V8 family's three modes; the GAL22V10 has one.
enum class Mode { Simple, Complex, Registered, Only };
constexpr int kModes = 4;

// An output cell: its pin and its rows (the GAL22V10's first is its
// output enable).
struct OlmcLayout {
  int pin;
  int first_row;
  int rows;
};

// The V8 family's control fuses: XOR and AC1 one an OLMC, in the OLMCs'
// order; the product-term disable one a row (1: the row is in use).
struct V8Fuses {
  int xor_fuse;
  int ac1;
  int ptd;
  int syn;
  int ac0;
};

struct DeviceLayout {
  DeviceKind kind;
  Family family;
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
  // The column of each pin's true signal (its complement is the next) in
  // each mode, indexed by pin, -1 for none; null for a mode it has not.
  const int* columns_of_pins[kModes];
  int enable_pin;  // low enables the registered outputs (the V8 family's registered mode)
  V8Fuses v8;      // the V8 family's
  // A PAL's: its one mode (complex for an L8, registered for an R4, R6 or
  // R8), which of its OLMCs are registered (bit i for OLMC i) and the GAL
  // that replaces it.
  Mode pal_mode;
  unsigned pal_registered;
  DeviceKind replaced_by;
};

constexpr int kClockPin = 1;
constexpr int kSignatureBytes = 8;

// GAL22V10 control fuses and its rows shared by every flip-flop.
constexpr int k22V10SelectFuse = 5808;  // S0 then S1, an OLMC, in the OLMCs' order
constexpr int k22V10ResetRow = 0;       // AR: asynchronous reset
constexpr int k22V10PresetRow = 131;    // SP: synchronous preset

const DeviceLayout& layout_of(DeviceKind kind);
// The devices whose maps have FUSES fuses: one, the PALs of a family,
// or none.
std::vector<DeviceKind> devices_of_fuse_count(int fuses);
// "gal16v8", "atf16v8b", "gal20v8", "atf20v8b", "gal22v10", "atf22v10c",
// "pal16r4" and the other PALs (any case); false for none.
bool device_of_name(const std::string& name, DeviceKind& kind);
// The PAL named in TEXT (its name anywhere in it, any case, as a part
// number such as TIBPAL16R4-15 holds it), among CANDIDATES; false for
// none, or for more than one.
bool pal_named_in(const std::string& text, const std::vector<DeviceKind>& candidates,
                  DeviceKind& kind);
// The names device_of_name takes, for messages: "gal16v8, gal20v8, ...".
std::string device_names();
// The fuse counts of the devices, for messages: "GAL16V8 (QF2194), ... or
// GAL22V10 (QF5892)".
std::string fuse_counts();

// The column of PIN's true signal (its complement is the next), or -1
// when the pin feeds the array nothing in MODE.
int column_of_pin(const DeviceLayout& device, Mode mode, int pin);
// The pin whose signal is on COLUMN (true or complement) in MODE, or 0.
int pin_of_column(const DeviceLayout& device, Mode mode, int column);
// The OLMC (index into olmcs) that drives PIN, or -1.
int olmc_of_pin(const DeviceLayout& device, int pin);
// Whether some device of PINS pins (one socket) can drive PIN.
bool socket_output_pin(int pins, int pin);

const char* mode_name(Mode mode);
// The modes DEVICE has.
bool has_mode(const DeviceLayout& device, Mode mode);

}  // namespace galfit
