// Fuzzes galfit's JSON reader and what reads a netlist from it: any bytes
// as the JSON, then the netlist, the design extracted from it and, where
// its functions are small, its fit into each GAL.  The first byte says
// whether numbers may have fractions (as nextpnr's reports do); the rest
// is the text.  Whatever the bytes, each step refuses in one line or hands
// the next one something it takes, and a fit encodes to fuses that decode
// back to it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config.h"
#include "extract.h"
#include "fit.h"
#include "galfit_fuzz.h"
#include "json.h"
#include "netlist.h"
#include "refusal.h"

using namespace galfit;
using namespace galfit_fuzz;

namespace {

// Functions of more signals than this are not fitted: their tables and
// covers cost more than a fuzz run's time.
constexpr std::size_t kMostSignalsFitted = 10;

bool small(const Design& d) {
  for (const Output& out : d.outputs) {
    if (out.value.support.size() > kMostSignalsFitted) return false;
    if (out.enable.support.size() > kMostSignalsFitted) return false;
  }
  for (const Register& reg : d.registers) {
    if (reg.next.support.size() > kMostSignalsFitted) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  bool fractions = data[0] & 1;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  Design design;
  try {
    design = extract_design(read_netlist(parse_json(text, fractions)));
  } catch (const Refusal&) {
    return 0;
  }
  if (!small(design)) return 0;
  for (DeviceKind kind : {DeviceKind::Gal16V8, DeviceKind::Gal20V8, DeviceKind::Gal22V10}) {
    FitOptions options;
    options.device = kind;
    try {
      FitResult fit = fit_design(design, options);
      std::vector<bool> fuses = encode_fuses(fit.config);
      check(encode_fuses(decode_fuses(kind, fuses)) == fuses, "a fit does not decode to itself");
    } catch (const Refusal&) {
    }
  }
  return 0;
}
