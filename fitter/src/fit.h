// Fitting a design into a device: each function's polarity, the GAL16V8's
// mode, the pins, the shared rows, then the configuration and the notes
// that name it.
#pragma once

#include <string>
#include <vector>

#include "config.h"
#include "design.h"
#include "notes.h"

namespace galfit {

// A "set_io NAME PIN" line of a pin file.
struct PinRequest {
  std::string name;
  int pin = 0;
  int line = 0;
  bool nowarn = false;  // a name the design lacks is no fault
};

struct FitOptions {
  DeviceKind device = DeviceKind::Gal16V8;
  std::vector<PinRequest> pins;
  std::string pin_file;  // its name, for messages; empty: no pin file
};

struct FitResult {
  DeviceConfig config;
  DesignNotes notes;
  std::vector<std::string> messages;  // lines for the user: the pins chosen, what to hold low
  int products_used = 0;
  int products_available = 0;
};

// Throws Refusal, one line, for a design the device cannot take.
FitResult fit_design(const Design& design, const FitOptions& options);

}  // namespace galfit
