/*
 * Tests truth tables and the sum-of-products covers made from them. Random functions are judged by
 * definition: expect_prime_irredundant expands the cover into tables again and walks the minterms,
 * so it needs no reference cover. Functions with a known minimum are judged by their number of
 * cubes. The cost grows with cubes times 2^n, which keeps the variable counts small.
 */
#include "logic.h"

#include <gtest/gtest.h>

#include <random>

namespace galfit {
namespace {

// The draw lies in 0 to 99, so a density of 0 sets no minterm and 100 sets all of them. The
// generator comes by reference, so successive calls give different tables.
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
      // Dropping a literal clears its bit in care and in value alike: care 0b11 with value 0b01
      // loses variable 0 and becomes care 0b10 with value 0b00. The cube is prime if each such
      // wider cube reaches a minterm outside ON | DC.
      Cube wider{cover[i].care & ~(1u << v), cover[i].value & ~(1u << v)};
      EXPECT_FALSE((product_of(wider, n) & ~upper).is_zero()) << "cube " << i << " is not prime";
    }
    // Only a minterm of ON with a single holder makes a cube needed; being the sole holder of a
    // don't care does not count.
    bool needed = false;
    for (std::uint64_t m = 0; m < size && !needed; ++m)
      needed = on.get(m) && products[i].get(m) && holders[m] == 1;
    EXPECT_TRUE(needed) << "cube " << i << " is redundant";
  }
}

TEST(IrredundantCover, OfRandomFunctionsIsPrimeAndIrredundant) {
  std::mt19937 random(31);
  for (int n : {0, 1, 2, 3, 5, 6, 7, 9, 11}) {
    for (int density : {10, 50, 90}) {
      TruthTable on = random_table(n, random, density);
      // Masking with ~on keeps the two sets disjoint, so no minterm is both required and optional.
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
  TruthTable none(n, false);
  EXPECT_EQ(irredundant_cover(conjunction, none).size(), 1u);
  // By De Morgan this is the OR of six complemented variables, one cube each.
  EXPECT_EQ(irredundant_cover(~conjunction, none).size(), 6u);
  EXPECT_EQ(irredundant_cover(disjunction, none).size(), 6u);
  // Flipping any one input changes the parity, so no cube can be wider than a minterm, and 32 of
  // the 64 minterms are odd.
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
    for (std::uint64_t m = 0; m < (std::uint64_t{1} << (n - 1)); ++m) {
      EXPECT_EQ(low.get(m), t.get(m));
      // The split is on the highest variable: low holds the half where it is 0, high the half
      // where it is 1.
      EXPECT_EQ(high.get(m), t.get(m | (std::uint64_t{1} << (n - 1))));
    }
  }
  TruthTable x = TruthTable::variable(8, 1) & ~TruthTable::variable(8, 7);
  EXPECT_TRUE(x.depends_on(1) && x.depends_on(7) && !x.depends_on(0) && !x.depends_on(6));
  // The kept variables are renumbered by their place in the list: 1 becomes 0 and 7 becomes 1.
  EXPECT_EQ(x.keep({1, 7}), TruthTable::variable(2, 0) & ~TruthTable::variable(2, 1));
}

}  // namespace
}  // namespace galfit
