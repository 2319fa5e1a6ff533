// What galfit's fuzz targets share: the checks, and a small design and
// map of the fitter's own to read what is fuzzed against.  galfit's code
// needs no platform double: these targets link galfit_core alone.
#ifndef DRUV_FUZZ_GALFIT_FUZZ_H_
#define DRUV_FUZZ_GALFIT_FUZZ_H_

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config.h"
#include "design.h"

namespace galfit_fuzz {

[[noreturn]] inline void fail(const char* what) {
  std::fprintf(stderr, "\nfuzz check failed: %s\n", what);
  std::abort();
}

inline void check(bool condition, const char* what) {
  if (!condition) fail(what);
}

// Whether TEXT (a listing, a model) sends a terminal nothing but lines.
inline bool shows_only_lines(const std::string& text) {
  for (char c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u < 0x20 && c != '\n') || u == 0x7F) return false;
  }
  return true;
}

// A design of four inputs, a clock, a register and an enabled output,
// and its fit into the GAL16V8.
galfit::Design small_design();
galfit::DeviceConfig small_config();

}  // namespace galfit_fuzz

#endif  // DRUV_FUZZ_GALFIT_FUZZ_H_
