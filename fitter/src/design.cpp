/*
 * Builds and combines Functions while keeping them in one form: support ascending, and no variable
 * the table ignores. The binary operators spread both tables over the merged support, apply the
 * operation and reduce the result. Comparing support and table in operator== relies on this form.
 */
#include <algorithm>
#include <iterator>

#include "design.h"

namespace galfit {

namespace {

std::vector<int> merged(const std::vector<int>& a, const std::vector<int>& b) {
  std::vector<int> out;
  std::set_union(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
  return out;
}

template <typename Op>
Function combine(const Function& a, const Function& b, Op op) {
  std::vector<int> support = merged(a.support, b.support);
  // The operation can make variables irrelevant: a signal ANDed with its own complement must end
  // as a constant with empty support.
  return Function::reduced(support, op(table_over(a, support), table_over(b, support)));
}

}  // namespace

Function Function::constant(bool value) { return {{}, TruthTable(0, value)}; }

Function Function::of_signal(int signal, bool inverted) {
  TruthTable t = TruthTable::variable(1, 0);
  return {{signal}, inverted ? ~t : t};
}

// Signals are kept in their given order, so an ascending support stays ascending.
Function Function::reduced(std::vector<int> support, TruthTable table) {
  std::vector<int> kept_variables;
  std::vector<int> kept_signals;
  for (std::size_t i = 0; i < support.size(); ++i) {
    if (table.depends_on(static_cast<int>(i))) {
      kept_variables.push_back(static_cast<int>(i));
      kept_signals.push_back(support[i]);
    }
  }
  if (kept_variables.size() == support.size()) return {std::move(support), std::move(table)};
  return {kept_signals, table.keep(kept_variables)};
}

// A complement depends on the same variables, so nothing needs reducing.
Function operator~(const Function& f) { return {f.support, ~f.table}; }

Function operator&(const Function& a, const Function& b) {
  return combine(a, b, [](const TruthTable& x, const TruthTable& y) { return x & y; });
}

Function operator|(const Function& a, const Function& b) {
  return combine(a, b, [](const TruthTable& x, const TruthTable& y) { return x | y; });
}

// For f.support {3, 7} and SUPPORT {2, 3, 7}, the places are 1 and 2. The binary search needs
// SUPPORT ascending and holding each of F's signals.
TruthTable table_over(const Function& f, const std::vector<int>& support) {
  if (f.support == support) return f.table;
  // Where each of F's variables sits in SUPPORT.
  std::vector<int> place;
  for (int signal : f.support)
    place.push_back(static_cast<int>(std::lower_bound(support.begin(), support.end(), signal) -
                                     support.begin()));
  return f.table.spread(place, static_cast<int>(support.size()));
}

}  // namespace galfit
