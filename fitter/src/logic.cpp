/*
 * Holds Boolean functions as bits packed into 64-bit words and converts them to and from sums of
 * products. irredundant_cover runs the recursion in isop, which halves tables with split and
 * rebuilds results with join; table_of goes the other way, from a cover to its table. Tables of
 * fewer than six variables use part of one word, and the bits beyond must stay zero, since
 * equality and is_zero compare whole words. The two-operand operators need tables of the same
 * number of variables.
 */
#include "logic.h"

#include <bitset>
#include <cassert>

namespace galfit {

namespace {

constexpr int kWordBits = 64;
constexpr int kWordVariables = 6;  // a word holds the table of six variables

// The minterms of a variable below six inside one word.
constexpr std::uint64_t kVariableMask[kWordVariables] = {
    0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
    0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull};

std::size_t word_count(int variables) {
  // Each variable past the sixth doubles the words: 8 variables take 4.
  return variables <= kWordVariables ? 1 : std::size_t{1} << (variables - kWordVariables);
}

std::uint64_t used_bits(int variables) {
  // Three variables use 8 bits, giving 0xFF. Six or more must take the other branch, as a shift by
  // 64 or more is undefined.
  return variables >= kWordVariables ? ~0ull : (1ull << (1u << variables)) - 1;
}

// A cover with the table it computes, so that the recursion can subtract what is covered without
// rebuilding that table from the cubes.
struct Isop {
  Cover cover;
  TruthTable function;
};

// Minato and Morreale's recursion: the cover of the top variable's
// halves, then what both halves can share.
Isop isop(const TruthTable& lower, const TruthTable& upper) {
  // LOWER must imply UPPER; the result lies between them. Then with no variables left either lower
  // is 0 or upper is 1, so one of the next two returns is taken and the assertion holds.
  int n = lower.variables();
  if (lower.is_zero()) return {{}, TruthTable(n, false)};
  if (upper.is_one()) return {{Cube{}}, TruthTable(n, true)};
  assert(n > 0);
  TruthTable l0, l1, u0, u1;
  lower.split(l0, l1);
  upper.split(u0, u1);
  // Neither bound reads the top variable, so one half is solved, its cubes get no literal of that
  // variable, and join restores the table's size.
  if (l0 == l1 && u0 == u1) {
    Isop same = isop(l0, u0);
    same.function = TruthTable::join(same.function, same.function);
    return same;
  }
  // Minterms required in one half but not allowed in the other can only be covered by products
  // with a literal of the top variable. For a + b with b on top, l0 is a and l1 is 1: low is empty
  // and high is the cube b.
  Isop low = isop(l0 & ~u1, u0);
  Isop high = isop(l1 & ~u0, u1);
  // What those two covers leave required. Limiting the shared products to u0 & u1 makes them valid
  // in both halves, so they need no top literal; in the example rest is a, and the result is b +
  // a.
  TruthTable rest = (l0 & ~low.function) | (l1 & ~high.function);
  Isop shared = isop(rest, u0 & u1);

  // Cubes from the halves use only variables below n - 1, so this bit is still free in them.
  // Setting it in care alone means the variable at 0; setting it in value too means at 1.
  std::uint32_t top = 1u << (n - 1);
  Isop result;
  for (Cube c : low.cover) result.cover.push_back({c.care | top, c.value});
  for (Cube c : high.cover) result.cover.push_back({c.care | top, c.value | top});
  for (Cube c : shared.cover) result.cover.push_back(c);
  result.function =
      TruthTable::join(low.function | shared.function, high.function | shared.function);
  return result;
}

}  // namespace

TruthTable::TruthTable(int variables, bool value)
    : variables_(variables), words_(word_count(variables), value ? ~0ull : 0) {
  assert(variables >= 0 && variables <= kMaxVariables);
  clear_unused_bits();
}

TruthTable TruthTable::variable(int variables, int index) {
  TruthTable t(variables, false);
  for (std::size_t w = 0; w < t.words_.size(); ++w) {
    if (index < kWordVariables) {
      t.words_[w] = kVariableMask[index];
    } else {
      // Past the sixth variable a word is wholly on or off: variable 7 follows bit 1 of the word's
      // number, so words 2 and 3 of four are on.
      bool on = (w >> (index - kWordVariables)) & 1;
      t.words_[w] = on ? ~0ull : 0;
    }
  }
  t.clear_unused_bits();
  return t;
}

// The first word is enough, because a table of more than one word has no unused bits.
void TruthTable::clear_unused_bits() { words_[0] &= used_bits(variables_); }

bool TruthTable::get(std::uint64_t minterm) const {
  return (words_[minterm / kWordBits] >> (minterm % kWordBits)) & 1;
}

void TruthTable::set(std::uint64_t minterm, bool value) {
  // The minterm must be below 2^variables: nothing here masks it, and a stray bit in a small table
  // would upset comparisons.
  std::uint64_t bit = 1ull << (minterm % kWordBits);
  if (value)
    words_[minterm / kWordBits] |= bit;
  else
    words_[minterm / kWordBits] &= ~bit;
}

TruthTable TruthTable::operator~() const {
  TruthTable t = *this;
  for (std::uint64_t& w : t.words_) w = ~w;
  // Inverting turns the unused zeros into ones, so they are cleared again.
  t.clear_unused_bits();
  return t;
}

TruthTable TruthTable::operator&(const TruthTable& other) const {
  TruthTable t = *this;
  for (std::size_t i = 0; i < words_.size(); ++i) t.words_[i] &= other.words_[i];
  return t;
}

TruthTable TruthTable::operator|(const TruthTable& other) const {
  TruthTable t = *this;
  for (std::size_t i = 0; i < words_.size(); ++i) t.words_[i] |= other.words_[i];
  return t;
}

TruthTable TruthTable::operator^(const TruthTable& other) const {
  TruthTable t = *this;
  for (std::size_t i = 0; i < words_.size(); ++i) t.words_[i] ^= other.words_[i];
  return t;
}

bool TruthTable::is_zero() const {
  for (std::uint64_t w : words_) {
    if (w) return false;
  }
  return true;
}

// The complement comes with its unused bits cleared, so this also holds for tables of less than a
// word.
bool TruthTable::is_one() const { return (~*this).is_zero(); }

bool TruthTable::depends_on(int index) const {
  if (index < kWordVariables) {
    int shift = 1 << index;
    for (std::uint64_t w : words_) {
      // Moves the bits where the variable is 1 onto those where it is 0 and compares them. INDEX
      // must be below variables_, here and for the word pairs further down.
      if (((w & kVariableMask[index]) >> shift) != (w & ~kVariableMask[index])) return true;
    }
    return false;
  }
  std::size_t stride = std::size_t{1} << (index - kWordVariables);
  for (std::size_t w = 0; w < words_.size(); ++w) {
    // Compares words whose numbers differ only in the stride bit, visiting each pair once from its
    // lower word.
    if (!(w & stride) && words_[w] != words_[w | stride]) return true;
  }
  return false;
}

void TruthTable::split(TruthTable& low, TruthTable& high) const {
  int n = variables_ - 1;
  // Both results are overwritten before words_ is read, so neither may be this table itself.
  low = TruthTable(n, false);
  high = TruthTable(n, false);
  if (variables_ <= kWordVariables) {
    int half = 1 << n;
    // With 3 variables half is 4, and 0xE8 splits into 0x8 and 0xE.
    low.words_[0] = words_[0] & ((1ull << half) - 1);
    high.words_[0] = (words_[0] >> half) & ((1ull << half) - 1);
    return;
  }
  std::size_t half = words_.size() / 2;
  low.words_.assign(words_.begin(), words_.begin() + half);
  high.words_.assign(words_.begin() + half, words_.end());
}

TruthTable TruthTable::join(const TruthTable& low, const TruthTable& high) {
  int n = low.variables_;
  TruthTable t(n + 1, false);
  if (n < kWordVariables) {
    // The high half goes 2^n bits up, at most 32. From six variables on, the halves are whole
    // words and are simply put one after the other.
    t.words_[0] = low.words_[0] | (high.words_[0] << (1 << n));
    return t;
  }
  t.words_ = low.words_;
  t.words_.insert(t.words_.end(), high.words_.begin(), high.words_.end());
  return t;
}

TruthTable TruthTable::keep(const std::vector<int>& kept) const {
  TruthTable t(static_cast<int>(kept.size()), false);
  std::uint64_t count = std::uint64_t{1} << kept.size();
  for (std::uint64_t m = 0; m < count; ++m) {
    // Spreads the bits of m to the kept variables' places: with KEPT {0, 2}, m = 2 reads minterm
    // 4. Dropped variables are read as 0.
    std::uint64_t full = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) {
      if ((m >> i) & 1) full |= std::uint64_t{1} << kept[i];
    }
    t.set(m, get(full));
  }
  return t;
}

TruthTable TruthTable::with_variable_at(int place) const {
  int n = variables_;
  TruthTable t(n + 1, false);
  std::uint64_t low_mask = (std::uint64_t{1} << place) - 1;
  if (n + 1 <= kWordVariables) {
    for (std::uint64_t m = 0; m < (std::uint64_t{1} << (n + 1)); ++m) {
      // Takes bit PLACE out of m to find the old minterm: with place 1, m = 6 (110) reads minterm
      // 2 (10).
      if (get((m & low_mask) | ((m >> (place + 1)) << place))) t.set(m, true);
    }
    return t;
  }
  if (place >= kWordVariables) {
    // Blocks of words, each twice.
    std::size_t block = std::size_t{1} << (place - kWordVariables);
    // The same removal, done on word numbers: with place 7 a block is 2 words, and new words 4 to
    // 7 copy old words 2, 3, 2, 3.
    for (std::size_t w = 0; w < t.words_.size(); ++w)
      t.words_[w] = words_[(w & (block - 1)) | ((w / (2 * block)) * block)];
    return t;
  }
  // Within a word: each half word's blocks of 2^place bits, each twice.
  int size = 1 << place;
  std::uint64_t block_mask = (std::uint64_t{1} << size) - 1;
  for (std::size_t w = 0; w < t.words_.size(); ++w) {
    // The table doubles, so each old word feeds two new ones: its low 32 bits the even word, its
    // high 32 bits the odd one.
    std::uint64_t half = (words_[w / 2] >> (32 * (w % 2))) & 0xFFFFFFFFull;
    std::uint64_t out = 0;
    for (int k = 0; k < 32 / size; ++k) {
      std::uint64_t bits = (half >> (k * size)) & block_mask;
      // Block k lands in slots 2k and 2k + 1, the new variable at 0 and at 1.
      out |= bits << (2 * k * size) | bits << ((2 * k + 1) * size);
    }
    t.words_[w] = out;
  }
  return t;
}

TruthTable TruthTable::spread(const std::vector<int>& places, int variables) const {
  assert(static_cast<int>(places.size()) == variables_);
  TruthTable t = *this;
  std::size_t next = 0;
  // Going upward, the places below are already final when a variable is put in. PLACES {1, 3} in 4
  // variables gets new ones at 0 and then at 2, which moves the old variables to 1 and 3.
  for (int place = 0; place < variables; ++place) {
    if (next < places.size() && places[next] == place)
      ++next;
    else
      t = t.with_variable_at(place);
  }
  return t;
}

int Cube::literals() const { return static_cast<int>(std::bitset<32>(care).count()); }

Cover irredundant_cover(const TruthTable& on, const TruthTable& dont_care) {
  // Adding ON to the upper bound guarantees that the lower bound implies it, as isop needs.
  return isop(on, on | dont_care).cover;
}

TruthTable table_of(const Cover& cover, int variables) {
  TruthTable t(variables, false);
  for (const Cube& c : cover) {
    // Starts from 1, so a cube with no literals stays the constant 1; a cover without cubes leaves
    // t at 0.
    TruthTable product(variables, true);
    for (int v = 0; v < variables; ++v) {
      if (!((c.care >> v) & 1)) continue;
      TruthTable literal = TruthTable::variable(variables, v);
      product = product & (((c.value >> v) & 1) ? literal : ~literal);
    }
    t = t | product;
  }
  return t;
}

}  // namespace galfit
