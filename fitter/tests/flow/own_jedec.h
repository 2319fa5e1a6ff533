// The tests' own reading of a JEDEC file, apart from the fitter's: the
// fuses, the name notes, and both checksums worked out afresh.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace galfit_test {

struct OwnJedec {
  int fuse_count = 0;
  std::vector<int> fuses;          // 0 or 1 each
  std::vector<std::string> notes;  // N fields, without the N
  std::vector<std::string> vectors;
  std::string written_fuse_sum;  // the C field's digits
  std::string counted_fuse_sum;  // what the fuses add up to, four upper-case hex digits
  std::string written_file_sum;  // the four digits after ETX
  std::string counted_file_sum;  // STX to ETX, both included
  int vector_count = -1;         // QV, or -1
};

OwnJedec read_own_jedec(const std::string& text);

// A JEDEC file of FUSES (0 or 1 each) with HEADER, as a device programmer
// writes one: QP and QF, F0, every fuse in lines of WIDTH, G for the
// security fuse, both checksums.
std::string write_own_jedec(const std::vector<int>& fuses, const std::string& header, int pins,
                            int width, bool security = false);

// The design's names from the notes: the module, the ports as declared
// ("input [3:0] a"), the port bit on each pin, and the registers.
struct OwnNotes {
  std::string module;
  std::vector<std::string> ports;       // "DIRECTION [RANGE] NAME"
  std::vector<std::string> port_names;  // in order
  std::map<int, std::string> pin_bits;  // pin -> port bit
  struct Reg {
    std::string name;
    int pin;
    bool inverted;
    int start;
  };
  std::vector<Reg> registers;
};

OwnNotes read_own_notes(const std::vector<std::string>& notes);

}  // namespace galfit_test
