// Dumps of the bipolar PALs that GALs replace, made by the tests' own code
// from the PALs' layouts, as a programmer reads them off a chip.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace galfit_test {

struct PalType {
  const char* name;     // as jedutil names it
  bool wide;            // a PAL20
  unsigned registered;  // bit i: cell i (the first on the highest pin)
  const char* gal;      // the GAL that replaces it
  const char* mode;     // the GAL's mode that emulates it
};

void PrintTo(const PalType& t, std::ostream* out);

extern const PalType kPalTypes[8];

int pal_columns(const PalType& t);
int pal_pins(const PalType& t);

struct Dump {
  std::vector<int> fuses;
  int probe = 0;  // the fuse to change: a literal of a product that shows
};

// A dump of a design that does what a board's PAL does: rows of one to
// three literals; no combinational cell reads a combinational cell's pin,
// so there is no loop; one cell, always enabled where it has an enable,
// has a single product of two literals, the probe's.
Dump random_dump(const PalType& t, unsigned seed);

}  // namespace galfit_test
