// Fuzzes galfit's vector table reader: any bytes as the table, read as
// testv -j hands it over, then checked on a small design's GAL16V8 fuse
// map and written into it.  Whatever the bytes, the reader and the check refuse in one line, or
// the map with the vectors reads back with the same fuses and vectors.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fit.h"
#include "fuse_map.h"
#include "galfit_fuzz.h"
#include "jedec.h"
#include "refusal.h"
#include "vectors.h"

using namespace galfit;
using namespace galfit_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string map_text = [] {
    FitOptions options;
    return jedec_of_fit(fit_design(small_design(), options), "fuzz");
  }();
  static const FuseMap map = read_fuse_map(map_text, "small.jed");
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> vectors;
  try {
    vectors = read_vector_table(text, "fuzz.vec", map.config.layout().pins);
    check_vectors(map.config, map.notes, vectors);
  } catch (const Refusal&) {
    return 0;
  }
  JedecFile back = read_jedec(with_vectors(map_text, vectors));
  check(back.vectors == vectors, "the vectors written do not read back");
  check(back.fuses == map.file.fuses, "writing vectors changed the fuses");
  return 0;
}
