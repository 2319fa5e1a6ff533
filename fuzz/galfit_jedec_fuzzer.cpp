// Fuzzes galfit's reading of a JEDEC fuse map: any bytes as the map, read
// as jm -e, testv and sim read one, then listed, modelled (by the design's
// ports and by pin) and (a PAL's) re-fitted.  The first byte chooses the
// device -d names, or none; the rest is the file.  Whatever the bytes, the
// reader refuses in one line or gives a map whose listing and models send
// a terminal nothing but lines, whose fuses encode back to the map's own,
// and whose re-fit reads back as a GAL map.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuse_map.h"
#include "galfit_fuzz.h"
#include "jedec.h"
#include "listing.h"
#include "model.h"
#include "refit.h"
#include "refusal.h"

using namespace galfit;
using namespace galfit_fuzz;

namespace {

const char* const kDevices[] = {"",        "gal16v8", "gal20v8", "gal22v10", "pal16l8", "pal16r4",
                                "pal16r6", "pal16r8", "pal20l8", "pal20r4",  "pal20r6", "pal20r8"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* device = kDevices[data[0] % (sizeof kDevices / sizeof kDevices[0])];
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  FuseMap map;
  try {
    map = read_fuse_map(text, "fuzz.jed", device);
  } catch (const Refusal&) {
    return 0;
  }
  check(shows_only_lines(listing_text(map.config, map.notes, "fuzz.jed")),
        "the listing sends a control character");
  check(shows_only_lines(model_text(map.config, map.notes, "fuzz.jed", "fuzz")),
        "the model sends a control character");
  check(shows_only_lines(model_text(map.config, map.notes, "fuzz.jed", "fuzz", PortNames::ByPin)),
        "the model by pin sends a control character");
  // The configuration holds every fuse the map's device uses: encoding
  // it again and decoding that gives the same configuration back.
  std::vector<bool> fuses = encode_fuses(map.config);
  check(encode_fuses(decode_fuses(map.config.kind, fuses)) == fuses,
        "a decoded configuration does not encode back to itself");
  if (map.config.layout().family == Family::Pal) {
    Refit refit = refit_pal(map, "fuzz.jed", "fuzz");
    FuseMap gal = read_fuse_map(refit.text, "refit.jed");
    check(gal.config.layout().kind == map.config.layout().replaced_by,
          "a re-fit map is not of the GAL that replaces its PAL");
  }
  return 0;
}
