// The tests' converter of jedutil's equations into Verilog: what an
// independent reader says a fuse map does, by the devices' rules and the
// tests' own tables, sharing no code or table with the fitter.
#pragma once

#include <string>

#include "own_jedec.h"

namespace galfit_test {

// The Verilog of the map of DEVICE (as jedutil names it: GAL16V8,
// PAL16R4) that jedutil listed as LISTING, named by NOTES.  Rows with no literal, which jedutil
// leaves out (AR and SP among them), are read from MAP's fuses.
std::string verilog_of_jedutil(const std::string& listing, const OwnJedec& map,
                               const OwnNotes& notes, const std::string& device);

}  // namespace galfit_test
