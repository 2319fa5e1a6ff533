// Boolean functions as truth tables, and their two-level covers.
#pragma once

#include <cstdint>
#include <vector>

namespace galfit {

// A 22V10's array reads 22 signals; tables of a few more are still small.
constexpr int kMaxVariables = 24;

// A function of VARIABLES inputs, one bit a minterm: variable i is bit i
// of the minterm's number.
class TruthTable {
 public:
  TruthTable() : TruthTable(0, false) {}
  TruthTable(int variables, bool value);
  static TruthTable variable(int variables, int index);

  int variables() const { return variables_; }
  bool get(std::uint64_t minterm) const;
  void set(std::uint64_t minterm, bool value);

  TruthTable operator~() const;
  TruthTable operator&(const TruthTable& other) const;
  TruthTable operator|(const TruthTable& other) const;
  TruthTable operator^(const TruthTable& other) const;
  bool operator==(const TruthTable& other) const { return words_ == other.words_; }
  bool operator!=(const TruthTable& other) const { return !(*this == other); }

  bool is_zero() const;
  bool is_one() const;
  bool depends_on(int index) const;

  // The halves of the table for the top variable at 0 and at 1.
  void split(TruthTable& low, TruthTable& high) const;
  // The table whose halves for a new top variable are LOW and HIGH.
  static TruthTable join(const TruthTable& low, const TruthTable& high);
  // The same function over the variables KEPT (ascending indices) only;
  // the function must not depend on the others.
  TruthTable keep(const std::vector<int>& kept) const;
  // The same function over VARIABLES variables, variable i now at
  // PLACES[i] (ascending); it depends on none of the others.
  TruthTable spread(const std::vector<int>& places, int variables) const;

  // The minterms that are set, in ascending order, while VISIT returns true.
  template <typename Visit>
  void each_minterm(Visit visit) const;

 private:
  void clear_unused_bits();
  // The same function with a new variable at PLACE, which it does not read.
  TruthTable with_variable_at(int place) const;

  int variables_;
  std::vector<std::uint64_t> words_;
};

// A product term: the variables in CARE, each at its bit of VALUE.
struct Cube {
  std::uint32_t care = 0;
  std::uint32_t value = 0;

  bool operator==(const Cube& other) const { return care == other.care && value == other.value; }
  int literals() const;
};

using Cover = std::vector<Cube>;

// An irredundant sum of prime products F with ON <= F <= ON | DONT_CARE.
Cover irredundant_cover(const TruthTable& on, const TruthTable& dont_care);

// A sum of the fewest products F with ON <= F <= ON | DONT_CARE: START
// (such a sum) when none has fewer, else the smallest the search finds in
// its bounded time (always a minimum for the functions of a GAL's size).
Cover minimum_cover(const TruthTable& on, const TruthTable& dont_care, const Cover& start);

// The irredundant cover, made minimum where it has more products than the
// smallest output cell holds: the cover a fit takes.
Cover smallest_cover(const TruthTable& on, const TruthTable& dont_care);

TruthTable table_of(const Cover& cover, int variables);

template <typename Visit>
void TruthTable::each_minterm(Visit visit) const {
  for (std::size_t w = 0; w < words_.size(); ++w) {
    for (std::uint64_t bits = words_[w]; bits; bits &= bits - 1) {
      int bit = __builtin_ctzll(bits);
      if (!visit(static_cast<std::uint64_t>(w) * 64 + static_cast<std::uint64_t>(bit))) return;
    }
  }
}

}  // namespace galfit
