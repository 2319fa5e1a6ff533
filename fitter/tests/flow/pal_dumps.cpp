/*
 * Makes repeatable random fuse maps for eight PAL types. random_dump starts with every fuse at 0
 * and opens up rows one by one, using a type's registered mask to tell which cells have an enable
 * row and which columns would make a loop. It also picks one fuse whose change should alter the
 * logic.
 */
#include "pal_dumps.h"

#include <random>
#include <set>

namespace galfit_test {

// GoogleTest finds this by argument-dependent lookup and prints the type's name instead of its raw
// bytes.
void PrintTo(const PalType& t, std::ostream* out) { *out << t.name; }

// The order counts: a test takes entry 1 as the PAL16R4.
const PalType kPalTypes[8] = {
    {"PAL16L8", false, 0x00, "GAL16V8", "complex"},
    {"PAL16R4", false, 0x3C, "GAL16V8", "registered"},
    {"PAL16R6", false, 0x7E, "GAL16V8", "registered"},
    {"PAL16R8", false, 0xFF, "GAL16V8", "registered"},
    {"PAL20L8", true, 0x00, "GAL20V8", "complex"},
    {"PAL20R4", true, 0x3C, "GAL20V8", "registered"},
    {"PAL20R6", true, 0x7E, "GAL20V8", "registered"},
    {"PAL20R8", true, 0xFF, "GAL20V8", "registered"},
};

int pal_columns(const PalType& t) { return t.wide ? 40 : 32; }
int pal_pins(const PalType& t) { return t.wide ? 24 : 20; }

namespace {

bool registered(const PalType& t, int cell) { return (t.registered >> cell) & 1; }

// The column each cell's pin feeds back to, as a JEDEC map of the PAL
// numbers them (-1: none), the first cell first.
std::vector<int> feedback_columns(const PalType& t) {
  // Only the L8 types have no registered cell, and their first and last cells feed nothing back.
  bool l8 = t.registered == 0;
  if (!t.wide)
    return l8 ? std::vector<int>{-1, 6, 10, 14, 18, 22, 26, -1}
              : std::vector<int>{2, 6, 10, 14, 18, 22, 26, 30};
  return l8 ? std::vector<int>{-1, 10, 14, 18, 22, 26, 30, -1}
            : std::vector<int>{6, 10, 14, 18, 22, 26, 30, 34};
}

}  // namespace

Dump random_dump(const PalType& t, unsigned seed) {
  const int width = pal_columns(t);
  // The generator's sequence is fixed by the C++ standard, so one type and seed give the same dump
  // everywhere.
  std::mt19937 random(seed);
  std::set<int> looping;
  std::vector<int> fed = feedback_columns(t);
  for (int cell = 0; cell < 8; ++cell) {
    if (!registered(t, cell) && fed[static_cast<std::size_t>(cell)] >= 0)
      looping.insert(
          {fed[static_cast<std::size_t>(cell)], fed[static_cast<std::size_t>(cell)] + 1});
  }
  Dump d;
  d.fuses.assign(static_cast<std::size_t>(64 * width), 0);  // every product false
  // Clears the row to all 1s, then connects the chosen literals with 0s. It returns the fuse
  // number of the first one, so at least one literal must be asked for.
  auto product = [&](int row, int literals, bool combinational) {
    for (int c = 0; c < width; ++c) d.fuses[static_cast<std::size_t>(row * width + c)] = 1;
    std::vector<int> taken;
    while (static_cast<int>(taken.size()) < literals) {
      int c = static_cast<int>(random() % static_cast<unsigned>(width));
      if (combinational && looping.count(c)) continue;
      bool clash = false;
      // Columns 2k and 2k + 1 are a signal and its complement, and both in one row would make it
      // constantly false: 6 and 7 both halve to 3. This also rules out taking a column twice.
      for (int other : taken) clash = clash || (other / 2 == c / 2);
      if (clash) continue;
      taken.push_back(c);
      d.fuses[static_cast<std::size_t>(row * width + c)] = 0;
    }
    return row * width + taken.front();
  };
  // The first registered cell, so 2 on an R4, 1 on an R6 and 0 on an R8; an L8 uses cell 0.
  int probe_cell = 0;
  while (t.registered && !registered(t, probe_cell)) ++probe_cell;
  for (int cell = 0; cell < 8; ++cell) {
    bool combinational = !registered(t, cell);
    int row = 8 * cell;
    if (combinational) {
      // 0 leaves the output always on, 1 gives it a one-literal enable, and 2 keeps the row's 0s,
      // so it is never on. The probe's cell is forced on, or its change might not show.
      int choice = static_cast<int>(random() % 3);
      if (cell == probe_cell || choice == 0)
        for (int c = 0; c < width; ++c) d.fuses[static_cast<std::size_t>(row * width + c)] = 1;
      else if (choice == 1)
        product(row, 1, true);
      ++row;
    }
    // The cell's other rows stay false, so this product alone decides its output.
    if (cell == probe_cell) {
      d.probe = product(row, 2, combinational);
      continue;
    }
    for (; row < 8 * cell + 8; ++row) {
      if (random() % 2) product(row, 1 + static_cast<int>(random() % 3), combinational);
    }
  }
  return d;
}

}  // namespace galfit_test
