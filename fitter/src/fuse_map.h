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

// Reads TEXT, a map of any device: the one its QF gives; of the PALs that
// share a fuse count, the one DEVICE names (-d, "" for none), else the one
// the map's header or notes name.  Throws Refusal, with PATH, for a file
// that is none, is damaged, or is of no one device.
FuseMap read_fuse_map(const std::string& text, const std::string& path,
                      const std::string& device = "");

// "PAL16L8, PAL16R4, PAL16R6 or PAL16R8": the devices of KINDS.
std::string names_of(const std::vector<DeviceKind>& kinds);

}  // namespace galfit
