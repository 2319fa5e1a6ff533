/*
 * Checks truth tables and the two cover minimisers against brute force on small functions. Covers
 * are turned back into tables with table_of, so a wrong cube shows as minterms missing from ON or
 * lying outside ON and the don't cares. The result of irredundant_cover is tested for primes and
 * redundancy, then serves as the start for minimum_cover, whose size is held against the
 * exhaustive search in fewest_products.
 */
#include "logic.h"

#include <gtest/gtest.h>

#include <random>

namespace galfit {
namespace {

// percent runs from 0 to 99, so a density of 0 gives an empty table and 100 a full one.
TruthTable random_table(int variables, std::mt19937& random, int density_percent) {
  TruthTable t(variables, false);
  std::uniform_int_distribution<int> percent(0, 99);
  for (std::uint64_t m = 0; m < (std::uint64_t{1} << variables); ++m)
    t.set(m, percent(random) < density_percent);
  return t;
}

TruthTable product_of(const Cube& c, int variables) { return table_of({c}, variables); }

// Every cube lies within ON | DC, the cover holds ON, no literal can go
// (prime) and no cube can go (irredundant).
void expect_prime_irredundant(const Cover& cover, const TruthTable& on, const TruthTable& dc) {
  int n = on.variables();
  TruthTable upper = on | dc;
  TruthTable all = table_of(cover, n);
  EXPECT_TRUE((on & ~all).is_zero()) << "a minterm of the function is not covered";
  EXPECT_TRUE((all & ~upper).is_zero()) << "the cover holds a minterm outside the function";
  // How many cubes hold each minterm: a cube whose minterms of ON all lie
  // in another cube as well could go.
  std::uint64_t size = std::uint64_t{1} << n;
  std::vector<TruthTable> products;
  std::vector<int> holders(size, 0);
  for (const Cube& c : cover) {
    products.push_back(product_of(c, n));
    for (std::uint64_t m = 0; m < size; ++m) holders[m] += products.back().get(m);
  }
  for (std::size_t i = 0; i < cover.size(); ++i) {
    for (int v = 0; v < n; ++v) {
      if (!((cover[i].care >> v) & 1)) continue;
      // Dropping one literal at a time is enough: dropping more only enlarges the cube, which
      // would still hold the minterm outside. The bit leaves value too, so value has no bit that
      // care lacks.
      Cube wider{cover[i].care & ~(1u << v), cover[i].value & ~(1u << v)};
      EXPECT_FALSE((product_of(wider, n) & ~upper).is_zero()) << "cube " << i << " is not prime";
    }
    // The minterm held by this cube alone must be one of ON; being alone on a don't care does not
    // make a cube needed.
    bool needed = false;
    for (std::uint64_t m = 0; m < size && !needed; ++m)
      needed = on.get(m) && products[i].get(m) && holders[m] == 1;
    EXPECT_TRUE(needed) << "cube " << i << " is redundant";
  }
}

TEST(IrredundantCover, OfRandomFunctionsIsPrimeAndIrredundant) {
  std::mt19937 random(31);
  // Six variables fill one 64-bit word, so 5, 6 and 7 lie around the word boundary; 0 leaves a
  // table of one entry.
  for (int n : {0, 1, 2, 3, 5, 6, 7, 9, 11}) {
    for (int density : {10, 50, 90}) {
      TruthTable on = random_table(n, random, density);
      TruthTable dc = random_table(n, random, 20) & ~on;
      expect_prime_irredundant(irredundant_cover(on, dc), on, dc);
      expect_prime_irredundant(irredundant_cover(on, TruthTable(n, false)), on,
                               TruthTable(n, false));
    }
  }
}

TEST(IrredundantCover, CountsOfKnownFunctions) {
  const int n = 6;
  TruthTable conjunction(n, true), disjunction(n, false), parity(n, false);
  for (int v = 0; v < n; ++v) {
    TruthTable x = TruthTable::variable(n, v);
    conjunction = conjunction & x;
    disjunction = disjunction | x;
    parity = parity ^ x;
  }
  // The complement of the conjunction needs a product for each input that may be low, six in all.
  // Parity needs 2^5 = 32, as none merge. Constant true is one cube without literals, constant
  // false an empty cover.
  TruthTable none(n, false);
  EXPECT_EQ(irredundant_cover(conjunction, none).size(), 1u);
  EXPECT_EQ(irredundant_cover(~conjunction, none).size(), 6u);
  EXPECT_EQ(irredundant_cover(disjunction, none).size(), 6u);
  EXPECT_EQ(irredundant_cover(parity, none).size(), 32u);
  EXPECT_EQ(irredundant_cover(TruthTable(n, true), none), (Cover{Cube{}}));
  EXPECT_TRUE(irredundant_cover(none, none).empty());
  // A don't care can make one product of two.
  TruthTable a = TruthTable::variable(n, 0), b = TruthTable::variable(n, 1);
  EXPECT_EQ(irredundant_cover(a & b, a & ~b).size(), 1u);
}

TEST(TruthTable, SplitJoinAndKeepAcrossTheWordBoundary) {
  std::mt19937 random(7);
  for (int n : {1, 6, 7, 8}) {
    TruthTable t = random_table(n, random, 50);
    TruthTable low, high;
    t.split(low, high);
    EXPECT_EQ(TruthTable::join(low, high), t);
    // The split is on the highest variable: low is the half where it is 0, high the half where bit
    // n - 1 of the minterm is set.
    for (std::uint64_t m = 0; m < (std::uint64_t{1} << (n - 1)); ++m) {
      EXPECT_EQ(low.get(m), t.get(m));
      EXPECT_EQ(high.get(m), t.get(m | (std::uint64_t{1} << (n - 1))));
    }
  }
  TruthTable x = TruthTable::variable(8, 1) & ~TruthTable::variable(8, 7);
  EXPECT_TRUE(x.depends_on(1) && x.depends_on(7) && !x.depends_on(0) && !x.depends_on(6));
  // keep renumbers the variables by their place in the list: 1 becomes 0 and 7 becomes 1.
  EXPECT_EQ(x.keep({1, 7}), TruthTable::variable(2, 0) & ~TruthTable::variable(2, 1));
}

TEST(TruthTable, SpreadPutsEachVariableInItsPlace) {
  std::mt19937 random(11);
  struct Case {
    int variables;
    std::vector<int> places;
  };
  // The places lie within a word (below 6), beyond it, or on both sides; the first case spreads a
  // constant, the last changes nothing.
  const Case cases[] = {{3, {}},
                        {4, {1, 3}},
                        {7, {0, 2, 6}},
                        {9, {3, 4, 8}},
                        {9, {0, 1, 2, 3, 4}},
                        {12, {6, 7, 11}},
                        {10, {5, 6, 9}},
                        {8, {0, 1, 2, 3, 4, 5, 6, 7}}};
  for (const Case& c : cases) {
    int k = static_cast<int>(c.places.size());
    TruthTable t = random_table(k, random, 50);
    TruthTable wide = t.spread(c.places, c.variables);
    ASSERT_EQ(wide.variables(), c.variables);
    for (std::uint64_t m = 0; m < (std::uint64_t{1} << c.variables); ++m) {
      std::uint64_t own = 0;
      // Gathers the bits of m at the places into a minterm of the small table: with places {1, 3},
      // m = 8 gives own = 2. Variables outside the places must not matter.
      for (int i = 0; i < k; ++i) own |= ((m >> c.places[static_cast<std::size_t>(i)]) & 1) << i;
      ASSERT_EQ(wide.get(m), t.get(own)) << c.variables << " variables, minterm " << m;
    }
  }
}

// The fewest products of a small function, by trying every set of its
// primes (found from every cube there is).
std::size_t fewest_products(const TruthTable& on, const TruthTable& dc) {
  // Goes through all 2^p sets of p primes, so it is only for very few variables; the caller uses
  // four.
  int n = on.variables();
  TruthTable upper = on | dc;
  std::vector<TruthTable> primes;
  std::vector<Cube> cubes;
  for (std::uint32_t care = 0; care < (1u << n); ++care) {
    // Steps down through the subsets of care: for care 5 the values are 5, 4, 1, 0. The loop ends
    // after 0, since 0 - 1 would wrap round to care again.
    for (std::uint32_t value = care;; value = (value - 1) & care) {
      if ((product_of({care, value}, n) & ~upper).is_zero()) cubes.push_back({care, value});
      if (value == 0) break;
    }
  }
  for (const Cube& c : cubes) {
    bool prime = true;
    // A cube is not prime if another one contains it, that is, cares about a proper subset of its
    // variables and agrees on their values.
    for (const Cube& d : cubes)
      prime = prime &&
              !((d.care & ~c.care) == 0 && d.care != c.care && ((d.value ^ c.value) & d.care) == 0);
    if (prime) primes.push_back(product_of(c, n));
  }
  // All primes together cover ON, so their number is a valid first bound, and sets no smaller than
  // the best so far are skipped.
  std::size_t best = primes.size();
  for (std::uint64_t set = 0; set < (std::uint64_t{1} << primes.size()); ++set) {
    std::size_t size = static_cast<std::size_t>(__builtin_popcountll(set));
    if (size >= best) continue;
    TruthTable held(n, false);
    for (std::size_t p = 0; p < primes.size(); ++p) {
      if ((set >> p) & 1) held = held | primes[p];
    }
    if ((on & ~held).is_zero()) best = size;
  }
  return best;
}

TEST(MinimumCover, HasTheFewestProductsThereAre) {
  std::mt19937 random(3);
  int bettered = 0;
  for (int round = 0; round < 60; ++round) {
    int n = 4;
    TruthTable on = random_table(n, random, 45);
    TruthTable dc = random_table(n, random, 15) & ~on;
    Cover start = irredundant_cover(on, dc);
    Cover cover = minimum_cover(on, dc, start);
    TruthTable held = table_of(cover, n);
    EXPECT_TRUE((on & ~held).is_zero() && (held & ~(on | dc)).is_zero());
    // Only sizes are compared, as a function can have several minimum covers.
    EXPECT_EQ(cover.size(), fewest_products(on, dc)) << "round " << round;
    bettered += cover.size() < start.size();
  }
  // If the starting cover were already minimal each time, the test would not show that
  // minimum_cover improves anything.
  EXPECT_GT(bettered, 0) << "no function whose irredundant cover is not minimum";
}

}  // namespace
}  // namespace galfit
