// Pin files: "set_io NAME PIN" lines, as the iCE40 flow has them.
#pragma once

#include <string>
#include <vector>

#include "fit.h"

namespace galfit {

// The requests of pin file TEXT (named PATH in messages); throws Refusal
// for a line it cannot read.
std::vector<PinRequest> read_pin_file(const std::string& text, const std::string& path);

}  // namespace galfit
