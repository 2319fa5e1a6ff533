// A bipolar PAL's fuse map re-fitted into the GAL that replaces it: the
// PAL16s into the GAL16V8, the PAL20s into the GAL20V8, on the same pins,
// in the mode that emulates the PAL (complex for an L8, registered for an
// R4, R6 or R8), the array copied fuse for fuse.
#pragma once

#include <string>
#include <vector>

#include "fuse_map.h"

namespace galfit {

struct Refit {
  std::string text;                   // the GAL's JEDEC file
  std::vector<std::string> messages;  // what the re-fit does not hide, a line each
};

// Throws Refusal when PAL is no PAL's map.  SOURCE names it in messages;
// TOOL goes into the header.
Refit refit_pal(const FuseMap& pal, const std::string& source, const std::string& tool);

// The PAL that a re-fit map says it replaces (its REPLACES note), or "".
std::string replaced_pal(const FuseMap& map);

}  // namespace galfit
