// A fuse map file as a whole: the JEDEC text a fit writes, and a map read
// back with its device, configuration and name notes.
#pragma once

#include <string>

#include "config.h"
#include "fit.h"
#include "jedec.h"
#include "notes.h"

namespace galfit {

struct FuseMap {
  std::string text;
  JedecFile file;
  DeviceConfig config;
  DesignNotes notes;
};

// The JEDEC file of a fit: header, name notes, fuses, checksums.
std::string jedec_of_fit(const FitResult& fit, const std::string& tool);

// Reads TEXT, a map of either device (taken from QF); throws Refusal,
// with PATH, for a file that is none or is damaged.
FuseMap read_fuse_map(const std::string& text, const std::string& path);

}  // namespace galfit
