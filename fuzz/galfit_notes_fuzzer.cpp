// Fuzzes galfit's reading of the notes that name a fit's design: any
// bytes, a note a line, as the N fields of a small design's fuse map, then
// the map listed, modelled and given to the vector check by those names.
// Whatever the bytes, the listing and the model send a terminal nothing
// but lines, and notes written from what was read read back the same.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "galfit_fuzz.h"
#include "listing.h"
#include "model.h"
#include "notes.h"
#include "refusal.h"
#include "vectors.h"

using namespace galfit;
using namespace galfit_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const DeviceConfig config = small_config();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> texts;
  for (std::string line; std::getline(in, line);) texts.push_back(line);
  DesignNotes notes = read_notes(texts);
  check(shows_only_lines(listing_text(config, notes, "fuzz.jed")),
        "the listing sends a control character");
  check(shows_only_lines(model_text(config, notes, "fuzz.jed", "fuzz")),
        "the model sends a control character");
  try {
    check_vectors(config, notes, {std::string(20, 'X')});
  } catch (const Refusal&) {
  }
  if (notes.present()) {
    std::vector<std::string> written = write_notes(notes);
    check(write_notes(read_notes(written)) == written, "notes written do not read back the same");
  }
  return 0;
}
