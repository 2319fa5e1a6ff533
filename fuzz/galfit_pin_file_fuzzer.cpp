// Fuzzes galfit's pin file reader: any bytes as the pin file, read as jm
// -p reads it, its requests then placing a small design in each GAL.
// Whatever the bytes, the reader and the placer refuse in one line, or
// the fit puts every request where it asks (but those marked -nowarn,
// which may name what the design lacks).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fit.h"
#include "galfit_fuzz.h"
#include "pin_file.h"
#include "refusal.h"

using namespace galfit;
using namespace galfit_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  FitOptions options;
  try {
    options.pins = read_pin_file(text, "fuzz.pcf");
  } catch (const Refusal&) {
    return 0;
  }
  options.pin_file = "fuzz.pcf";
  static const Design design = small_design();
  for (DeviceKind kind : {DeviceKind::Gal16V8, DeviceKind::Gal20V8, DeviceKind::Gal22V10}) {
    options.device = kind;
    try {
      FitResult fit = fit_design(design, options);
      for (const PinRequest& r : options.pins) {
        auto placed = fit.notes.pins.find(r.pin);
        check(r.nowarn || (placed != fit.notes.pins.end() && placed->second == r.name),
              "a fit does not put a name where the pin file asks");
      }
    } catch (const Refusal&) {
    }
  }
  return 0;
}
