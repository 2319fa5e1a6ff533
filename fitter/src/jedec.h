// JEDEC fuse map files (JESD3): writing ours, reading anyone's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace galfit {

constexpr char kStx = '\x02';
constexpr char kEtx = '\x03';

struct JedecFile {
  std::string header;                // the text between STX and the first '*'
  int pin_count = 0;                 // QP, 0 when the file has none
  int fuse_count = 0;                // QF
  std::vector<bool> fuses;           // fuse_count of them
  std::vector<std::string> notes;    // the N fields' text
  std::vector<std::string> vectors;  // the V fields' pin characters, in order
  bool security = false;             // G1: the security fuse set
};

// What a written file holds beside its fuses.
struct JedecText {
  std::string header;
  std::vector<std::string> notes;
  int pin_count = 0;
  int line_width = 32;                      // fuses an L line, the array's width
  std::vector<std::pair<int, int>> groups;  // further L lines: first fuse, count
  std::vector<std::string> vectors;
};

std::uint16_t fuse_checksum(const std::vector<bool>& fuses);
// The sum of the bytes of TEXT, in 16 bits.
std::uint16_t byte_sum(const std::string& text);
std::string hex4(std::uint16_t value);

std::string write_jedec(const std::vector<bool>& fuses, const JedecText& text);
// Throws Refusal for a file that is no fuse map or whose checksums are wrong.
JedecFile read_jedec(const std::string& text);
// TEXT (a whole file) with its V and QV fields replaced by VECTORS and
// its transmission checksum made right.
std::string with_vectors(const std::string& text, const std::vector<std::string>& vectors);

}  // namespace galfit
