// The minimum cover of a function: every prime implicant by iterated
// consensus, then the fewest primes that hold its minterms, by branch and
// bound.  Both steps have a budget, so that a function too big for them
// keeps the cover it came with.
#include <algorithm>
#include <unordered_map>

#include "logic.h"

namespace galfit {

namespace {

// Beyond these the search costs more than it can give a fit.
constexpr int kMostVariables = 16;
constexpr std::size_t kMostPrimes = 600;
constexpr long kMostWork = 3000000;  // cube comparisons and minterm visits
constexpr long kMostBranches = 20000;
constexpr std::size_t kMostRowsReduced = 400;
// No output cell holds more products: a cover of more is searched for no
// further, which also bounds the search's depth.
constexpr std::size_t kLargestCell = 16;
// A cover of no more products than the smallest cell holds (a GAL16V8's
// with its output enable row) fits anywhere as it is.
constexpr std::size_t kSmallestCell = 7;

using Bits = std::vector<std::uint64_t>;

bool contains(const Cube& outer, const Cube& inner) {
  return (outer.care & ~inner.care) == 0 && ((outer.value ^ inner.value) & outer.care) == 0;
}

// The consensus of A and B, which clash in exactly one variable.
bool consensus(const Cube& a, const Cube& b, Cube& c) {
  std::uint32_t clash = (a.value ^ b.value) & a.care & b.care;
  if (clash == 0 || (clash & (clash - 1)) != 0) return false;
  c.care = (a.care | b.care) & ~clash;
  c.value = (a.value | b.value) & c.care;
  return true;
}

// Every prime of the function that COVER sums, or false past the budget.
bool all_primes(const Cover& cover, Cover& primes, long& work) {
  std::vector<Cube> cubes;
  std::vector<bool> alive;
  auto absorbed = [&](const Cube& c) {
    work += static_cast<long>(cubes.size());
    for (std::size_t k = 0; k < cubes.size(); ++k) {
      if (alive[k] && contains(cubes[k], c)) return true;
    }
    return false;
  };
  std::size_t living = 0;
  auto add = [&](const Cube& c) {
    for (std::size_t k = 0; k < cubes.size(); ++k) {
      if (alive[k] && contains(c, cubes[k])) {
        alive[k] = false;
        --living;
      }
    }
    cubes.push_back(c);
    alive.push_back(true);
    ++living;
  };
  for (const Cube& c : cover) {
    if (!absorbed(c)) add(c);
  }
  for (std::size_t i = 0; i < cubes.size(); ++i) {
    for (std::size_t j = 0; j < i && alive[i]; ++j) {
      Cube c;
      if (!alive[j] || !consensus(cubes[i], cubes[j], c) || absorbed(c)) continue;
      add(c);
      if (living > kMostPrimes || work > kMostWork) return false;
    }
  }
  for (std::size_t k = 0; k < cubes.size(); ++k) {
    if (alive[k]) primes.push_back(cubes[k]);
  }
  return true;
}

bool overlaps(const Bits& a, const Bits& b) {
  for (std::size_t w = 0; w < a.size(); ++w) {
    if (a[w] & b[w]) return true;
  }
  return false;
}

bool subset(const Bits& a, const Bits& b) {
  for (std::size_t w = 0; w < a.size(); ++w) {
    if (a[w] & ~b[w]) return false;
  }
  return true;
}

// The covering problem: each row (a class of minterms held by the same
// primes) must get one of its primes.
class CoverSearch {
 public:
  CoverSearch(std::vector<Bits> rows, std::size_t primes, std::size_t bound)
      : rows_(std::move(rows)), prime_rows_(primes), covered_(rows_.size(), 0), best_size_(bound) {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      for (std::size_t p = 0; p < primes; ++p) {
        if ((rows_[r][p / 64] >> (p % 64)) & 1) prime_rows_[p].push_back(r);
      }
      order_.push_back(r);
    }
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::size_t a, std::size_t b) { return count(a) < count(b); });
  }

  // The fewest primes found below the bound, or none.
  std::vector<std::size_t> run() {
    search(rows_.size());
    return best_;
  }

 private:
  std::size_t count(std::size_t row) const {
    std::size_t n = 0;
    for (std::uint64_t w : rows_[row]) n += static_cast<std::size_t>(__builtin_popcountll(w));
    return n;
  }

  // Rows no two of which share a prime: each needs one of its own.
  std::size_t lower_bound() const {
    Bits taken(rows_.front().size(), 0);
    std::size_t n = 0;
    for (std::size_t r : order_) {
      if (covered_[r] || overlaps(rows_[r], taken)) continue;
      ++n;
      for (std::size_t w = 0; w < taken.size(); ++w) taken[w] |= rows_[r][w];
    }
    return n;
  }

  void search(std::size_t uncovered) {
    if (++branches_ > kMostBranches) return;
    if (uncovered == 0) {
      best_ = chosen_;
      best_size_ = chosen_.size();
      return;
    }
    if (chosen_.size() + lower_bound() >= best_size_) return;
    std::size_t row = 0;
    for (std::size_t r : order_) {
      if (!covered_[r]) {
        row = r;
        break;
      }
    }
    std::vector<std::pair<std::size_t, std::size_t>> choices;  // rows it would cover, prime
    for (std::size_t p = 0; p < prime_rows_.size(); ++p) {
      if (!((rows_[row][p / 64] >> (p % 64)) & 1)) continue;
      std::size_t gain = 0;
      for (std::size_t r : prime_rows_[p]) gain += covered_[r] == 0;
      choices.emplace_back(gain, p);
    }
    std::stable_sort(choices.begin(), choices.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [gain, p] : choices) {
      for (std::size_t r : prime_rows_[p]) ++covered_[r];
      chosen_.push_back(p);
      search(uncovered - gain);
      chosen_.pop_back();
      for (std::size_t r : prime_rows_[p]) --covered_[r];
      if (branches_ > kMostBranches) return;
    }
  }

  std::vector<Bits> rows_;
  std::vector<std::vector<std::size_t>> prime_rows_;
  std::vector<int> covered_;
  std::vector<std::size_t> order_;  // rows, those with fewest primes first
  std::vector<std::size_t> chosen_;
  std::vector<std::size_t> best_;
  std::size_t best_size_;
  long branches_ = 0;
};

// The rows of the covering problem: the minterms of ON grouped by the
// primes that hold them, each group's primes as bits; a row whose primes
// include all of another's goes, as covering that one covers it.
bool cover_rows(const TruthTable& on, const Cover& primes, std::vector<Bits>& rows, long& work) {
  int n = on.variables();
  std::vector<std::uint64_t> key(std::size_t{1} << n, 0);
  for (std::size_t p = 0; p < primes.size(); ++p) {
    (table_of({primes[p]}, n) & on).each_minterm([&](std::uint64_t m) {
      key[m] = key[m] * 0x9E3779B97F4A7C15ull + p + 1;
      return ++work <= kMostWork;
    });
    if (work > kMostWork) return false;
  }
  std::unordered_map<std::uint64_t, std::uint64_t> groups;  // key -> a minterm of it
  on.each_minterm([&](std::uint64_t m) {
    groups.emplace(key[m], m);
    return true;
  });
  std::size_t words = (primes.size() + 63) / 64;
  std::vector<Bits> all;
  for (const auto& [k, m] : groups) {
    Cube minterm{(1u << n) - 1, static_cast<std::uint32_t>(m)};
    Bits bits(words, 0);
    for (std::size_t p = 0; p < primes.size(); ++p) {
      if (contains(primes[p], minterm)) bits[p / 64] |= std::uint64_t{1} << (p % 64);
    }
    all.push_back(std::move(bits));
    work += static_cast<long>(primes.size());
  }
  if (work > kMostWork) return false;
  bool reduce = all.size() <= kMostRowsReduced;
  for (std::size_t r = 0; r < all.size(); ++r) {
    bool dominated = false;
    for (std::size_t s = 0; s < all.size() && reduce && !dominated; ++s)
      dominated = s != r && subset(all[s], all[r]) && !(subset(all[r], all[s]) && s > r);
    if (!dominated) rows.push_back(all[r]);
  }
  return true;
}

}  // namespace

Cover minimum_cover(const TruthTable& on, const TruthTable& dont_care, const Cover& start) {
  int n = on.variables();
  if (n > kMostVariables || start.size() <= 1 || on.is_zero()) return start;
  TruthTable upper = on | dont_care;
  long work = 0;
  Cover primes;
  std::vector<Bits> rows;
  if (!all_primes(irredundant_cover(upper, upper), primes, work) ||
      !cover_rows(on, primes, rows, work) || rows.empty())
    return start;
  std::size_t bound = std::min(start.size(), kLargestCell + 1);
  std::vector<std::size_t> chosen = CoverSearch(std::move(rows), primes.size(), bound).run();
  if (chosen.empty()) return start;
  Cover cover;
  for (std::size_t p : chosen) cover.push_back(primes[p]);
  // The rows were grouped by a hash: a cover that misses a minterm would
  // be a collision's, and is not taken.
  TruthTable held = table_of(cover, n);
  if (!(on & ~held).is_zero() || !(held & ~upper).is_zero()) return start;
  return cover;
}

Cover smallest_cover(const TruthTable& on, const TruthTable& dont_care) {
  Cover cover = irredundant_cover(on, dont_care);
  if (cover.size() <= kSmallestCell) return cover;
  return minimum_cover(on, dont_care, cover);
}

}  // namespace galfit
