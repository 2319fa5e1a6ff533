// The equation listing of a fuse map: a drawing of the chip's pins with
// the design's names, then every output as a sum of products with its
// pin, polarity, register, output enable and products used.
#pragma once

#include <string>

#include "config.h"
#include "notes.h"

namespace galfit {

// SOURCE names where the map came from, for the title.
std::string listing_text(const DeviceConfig& config, const DesignNotes& notes,
                         const std::string& source);

}  // namespace galfit
