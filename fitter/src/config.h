// A device's configuration as its fuses set it: the mode, each output
// cell (OLMC), its product rows and output enable, the shared AR and SP
// rows and the signature.  The fitter makes one and encodes it into
// fuses; every reader of a fuse map decodes one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device.h"

namespace galfit {

// A product row: bit c is set when the fuse of column c is intact, which
// puts that column's literal in the product.  No bit set: always true.
using Row = std::uint64_t;
constexpr Row kTrueRow = 0;

enum class Enable {
  Always,  // driven whenever the device runs
  Never,   // the pin is an input (or unused)
  Row,     // by its output-enable row
  Pin,     // a V8 family's registered outputs: by its enable pin (11, 13) low
};

struct OlmcConfig {
  bool registered = false;
  bool active_high = false;  // the XOR fuse (V8 family) or S0 (GAL22V10)
  Enable enable = Enable::Never;
  Row enable_row = kTrueRow;
  std::vector<Row> products;  // the rows of its sum, a false row where unused
};

struct DeviceConfig {
  DeviceKind kind = DeviceKind::Gal16V8;
  Mode mode = Mode::Simple;
  std::vector<OlmcConfig> olmcs;  // in the layout's order
  Row reset;                      // the GAL22V10's AR row
  Row preset;                     // and its SP row
  std::string signature;          // at most eight bytes

  // An unused device of KIND in MODE.
  static DeviceConfig blank(DeviceKind kind, Mode mode);
  const DeviceLayout& layout() const { return layout_of(kind); }
};

// A row of every fuse intact: a signal and its complement, always false.
Row false_row(const DeviceLayout& device);
bool row_is_false(Row row);

// How many product rows OLMC has for its sum in MODE, registered or not.
int product_rows(const DeviceLayout& device, Mode mode, int olmc, bool registered);

std::vector<bool> encode_fuses(const DeviceConfig& config);
// Throws Refusal for control fuses that make no mode of the device.
DeviceConfig decode_fuses(DeviceKind kind, const std::vector<bool>& fuses);

// What drives the array's COLUMN (its true signal): a pin's level, or a
// registered OLMC's /Q.
struct ColumnSignal {
  int pin = 0;
  int olmc = -1;          // the registered OLMC whose /Q it is, or -1
  bool feedback = false;  // from an OLMC (its pin or its /Q), not an input pin
};
ColumnSignal column_signal(const DeviceConfig& config, int column);

// Whether the OLMC can ever drive its pin.
bool olmc_drives(const DeviceConfig& config, int olmc);

}  // namespace galfit
