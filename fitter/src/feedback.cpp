#include "feedback.h"

#include <algorithm>
#include <map>
#include <set>

namespace galfit {

namespace {

// Other outputs read back to make one function, at most.
constexpr int kMostFeedback = 3;

// A signal the array can read back, and the function it has.
struct ReadBack {
  int signal;
  Function function;
};

const Signal& signal_of(const Plan& plan, int s) {
  return plan.design.signals[static_cast<std::size_t>(s)];
}

// The need whose pin signal S is, or -1 for another kind of signal.
int need_of_pin(const Plan& plan, int s) {
  const Signal& signal = signal_of(plan, s);
  if (signal.kind == SignalKind::Node) return signal.index;
  if (signal.kind != SignalKind::Pin) return -1;
  for (std::size_t n = 0; n < plan.needs.size(); ++n) {
    if (plan.needs[n].output == signal.index) return static_cast<int>(n);
  }
  return -1;
}

// The needs whose pins the logic of need N reads.
std::vector<int> pins_read(const Plan& plan, int n) {
  const Need& need = plan.needs[static_cast<std::size_t>(n)];
  std::vector<int> read;
  for (const std::vector<int>* support : {&need.covers.support, &need.enable.support}) {
    for (int s : *support) {
      int other = need_of_pin(plan, s);
      if (other >= 0) read.push_back(other);
    }
  }
  return read;
}

// Whether the logic of need FROM reads the pin of need TO, at once or
// through the pins it reads: TO reading FROM would make a loop.
bool reaches(const Plan& plan, int from, int to) {
  std::vector<bool> seen(plan.needs.size(), false);
  std::vector<int> stack = {from};
  while (!stack.empty()) {
    int n = stack.back();
    stack.pop_back();
    if (n == to) return true;
    if (seen[static_cast<std::size_t>(n)]) continue;
    seen[static_cast<std::size_t>(n)] = true;
    for (int other : pins_read(plan, n)) stack.push_back(other);
  }
  return false;
}

// The outputs whose pins could make a part of need N: combinational,
// always driven (so that the pin is their value), of more than one signal,
// not placed by the pin file where the array cannot read them back, and
// not reading N themselves.
std::vector<int> candidates(const Plan& plan, const FitOptions& options, int n) {
  const DeviceLayout& device = layout_of(plan.device);
  std::vector<int> found;
  for (std::size_t m = 0; m < plan.needs.size(); ++m) {
    const Need& other = plan.needs[m];
    int number = static_cast<int>(m);
    if (number == n || other.output < 0 || other.reg >= 0) continue;
    if (!other.enable.is_constant() || !other.enable.constant_value()) continue;
    if (other.function.support.size() < 2) continue;
    const PinRequest* r = request_for(options, other.name);
    if (r && column_of_pin(device, plan.mode, r->pin) < 0) continue;
    if (reaches(plan, number, n)) continue;
    found.push_back(number);
  }
  return found;
}

// The signal of need M's pin, made when the design has none.
int pin_signal(Plan& plan, int m) {
  const Need& need = plan.needs[static_cast<std::size_t>(m)];
  Output& out = plan.design.outputs[static_cast<std::size_t>(need.output)];
  if (out.pin_signal < 0) {
    out.pin_signal = static_cast<int>(plan.design.signals.size());
    plan.design.signals.push_back({need.name, SignalKind::Pin, need.output});
  }
  return out.pin_signal;
}

// Drops the signals no product of COVERS reads.
void drop_unread(Covers& covers) {
  std::uint32_t read = 0;
  for (const Cover* cover : {&covers.as_is, &covers.inverted}) {
    for (const Cube& c : *cover) read |= c.care;
  }
  std::vector<int> support;
  std::vector<int> place(covers.support.size(), -1);
  for (std::size_t v = 0; v < covers.support.size(); ++v) {
    if (!((read >> v) & 1)) continue;
    place[v] = static_cast<int>(support.size());
    support.push_back(covers.support[v]);
  }
  for (Cover* cover : {&covers.as_is, &covers.inverted}) {
    for (Cube& c : *cover) {
      Cube moved;
      for (std::size_t v = 0; v < place.size(); ++v) {
        if (!((c.care >> v) & 1)) continue;
        moved.care |= 1u << place[v];
        moved.value |= ((c.value >> v) & 1u) << place[v];
      }
      c = moved;
    }
  }
  covers.support = support;
}

// Merges each two cubes that differ only in one literal, its variable
// at a bit of MERGEABLE.
void merge_cubes(Cover& cover, std::uint32_t mergeable) {
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < cover.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < cover.size() && !merged; ++j) {
        std::uint32_t differ = cover[i].value ^ cover[j].value;
        if (cover[i].care != cover[j].care || (differ & (differ - 1)) || !(differ & mergeable))
          continue;
        cover[i].care &= ~differ;
        cover[i].value &= ~differ;
        cover.erase(cover.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
}

// F, where DONT_CARE may be either, as a function of its signals and of
// the pins READ.  Each pin is its function, so a sum of products splits
// the points by the pins' values: in each part a cover of F with the
// other parts free, each product given the pins' literals.
bool covers_through(const Function& f, const Function& dont_care, const std::vector<ReadBack>& read,
                    Covers& covers) {
  std::set<int> own(f.support.begin(), f.support.end());
  own.insert(dont_care.support.begin(), dont_care.support.end());
  for (const ReadBack& r : read) own.insert(r.function.support.begin(), r.function.support.end());
  std::set<int> all = own;
  for (const ReadBack& r : read) all.insert(r.signal);
  if (static_cast<int>(all.size()) > kMaxVariables) return false;
  std::vector<int> inputs(own.begin(), own.end());
  std::vector<int> support(all.begin(), all.end());
  int n = static_cast<int>(inputs.size());
  // Where each of the inputs and the pins goes among the support's bits.
  auto bit_of = [&support](int signal) {
    return 1u << (std::lower_bound(support.begin(), support.end(), signal) - support.begin());
  };
  std::vector<std::uint32_t> input_bit;
  for (int s : inputs) input_bit.push_back(bit_of(s));
  std::uint32_t pin_bits = 0;
  for (const ReadBack& r : read) pin_bits |= bit_of(r.signal);
  TruthTable on = table_over(f, inputs), dc = table_over(dont_care, inputs);
  std::vector<TruthTable> pins;
  for (const ReadBack& r : read) pins.push_back(table_over(r.function, inputs));
  covers.support = support;
  covers.as_is.clear();
  covers.inverted.clear();
  for (std::uint32_t values = 0; values < (1u << read.size()); ++values) {
    TruthTable part(n, true);
    std::uint32_t literals = 0;
    for (std::size_t k = 0; k < read.size(); ++k) {
      bool high = (values >> k) & 1;
      part = part & (high ? pins[k] : ~pins[k]);
      if (high) literals |= bit_of(read[k].signal);
    }
    TruthTable free = dc | ~part;
    for (bool inverted : {false, true}) {
      for (const Cube& c : smallest_cover((inverted ? ~on : on) & ~free, free)) {
        Cube lifted{pin_bits, literals};
        for (int v = 0; v < n; ++v) {
          if (!((c.care >> v) & 1)) continue;
          lifted.care |= input_bit[static_cast<std::size_t>(v)];
          if ((c.value >> v) & 1) lifted.value |= input_bit[static_cast<std::size_t>(v)];
        }
        (inverted ? covers.inverted : covers.as_is).push_back(lifted);
      }
    }
  }
  merge_cubes(covers.as_is, pin_bits);
  merge_cubes(covers.inverted, pin_bits);
  drop_unread(covers);
  return true;
}

// The covers of F (DONT_CARE free) through the fewest outputs' pins, one
// added at a time, the one that makes PRODUCTS of them fewest, until that
// is no more than MOST; false when it does not come to that.
template <typename Products>
bool through_outputs(Plan& plan, const FitOptions& options, int n, const Function& f,
                     const Function& dont_care, Products products, int most, Covers& best) {
  std::vector<int> offered = candidates(plan, options, n);
  std::vector<ReadBack> chosen;
  std::vector<int> taken;
  bool found = false;
  for (int round = 0; round < kMostFeedback && !found; ++round) {
    int pick = -1;
    Covers picked;
    for (int m : offered) {
      if (std::find(taken.begin(), taken.end(), m) != taken.end()) continue;
      std::vector<ReadBack> trial = chosen;
      trial.push_back({pin_signal(plan, m), plan.needs[static_cast<std::size_t>(m)].function});
      Covers c;
      if (!covers_through(f, dont_care, trial, c)) continue;
      if (pick < 0 || products(c) < products(picked)) {
        pick = m;
        picked = c;
      }
    }
    if (pick < 0) break;
    chosen.push_back({pin_signal(plan, pick), plan.needs[static_cast<std::size_t>(pick)].function});
    taken.push_back(pick);
    best = picked;
    found = products(best) <= most;
  }
  return found;
}

// Records that need N's sum (or enable) reads the pins its covers read.
void record(Plan& plan, int n, bool enable, const std::vector<int>& support) {
  Through through;
  through.need = n;
  through.enable = enable;
  for (int s : support) {
    int other = need_of_pin(plan, s);
    if (other < 0 || other == n) continue;
    plan.needs[static_cast<std::size_t>(other)].read_back = true;
    through.via.push_back(other);
  }
  plan.through.push_back(through);
}

// The need that a node serves in the end (a node may serve a node).
int root_of(const Plan& plan, int n) {
  while (plan.needs[static_cast<std::size_t>(n)].node_of >= 0)
    n = plan.needs[static_cast<std::size_t>(n)].node_of;
  return n;
}

// A node of need N that makes G: its signal.
int add_node(Plan& plan, int n, const Function& g, bool for_enable) {
  Need node;
  int root = root_of(plan, n);
  node.name = plan.needs[static_cast<std::size_t>(root)].name;
  node.node_of = n;
  node.node_for_enable = for_enable || plan.needs[static_cast<std::size_t>(n)].node_for_enable;
  node.function = g;
  node.covers = covers_of(g, Function::constant(false));
  node.read_back = true;
  int index = static_cast<int>(plan.needs.size());
  plan.needs.push_back(node);
  int signal = static_cast<int>(plan.design.signals.size());
  plan.design.signals.push_back({"the node of " + node.name, SignalKind::Node, index});
  return signal;
}

// The OLMC pins the pin file gives to anything but an output.
std::set<int> pins_filed_for_others(const Plan& plan, const FitOptions& options) {
  const DeviceLayout& device = layout_of(plan.device);
  std::set<std::string> outputs;
  for (const Need& need : plan.needs) {
    if (need.output >= 0) outputs.insert(need.name);
  }
  std::set<int> pins;
  for (const PinRequest& r : options.pins) {
    if (olmc_of_pin(device, r.pin) >= 0 && !outputs.count(r.name)) pins.insert(r.pin);
  }
  return pins;
}

// The output cells no need, pin file line or input will take.
int free_cells(const Plan& plan, const FitOptions& options) {
  const DeviceLayout& device = layout_of(plan.device);
  std::set<int> read;
  for (const Need& need : plan.needs) {
    read.insert(need.covers.support.begin(), need.covers.support.end());
    read.insert(need.enable.support.begin(), need.enable.support.end());
  }
  read.insert(plan.reset.support.begin(), plan.reset.support.end());
  read.insert(plan.preset.support.begin(), plan.preset.support.end());
  std::set<int> filed;
  for (const PinRequest& r : options.pins) filed.insert(r.pin);
  int inputs = 0;
  for (int s : read) {
    const Signal& signal = signal_of(plan, s);
    if (signal.kind == SignalKind::Input && s != plan.design.clock && s != plan.enable_signal &&
        !request_for(options, signal.name))
      ++inputs;
  }
  int input_pins = 0;
  for (int pin = 1; pin <= device.pins; ++pin) {
    bool clocked = plan.design.clock >= 0 && pin == kClockPin;
    input_pins += olmc_of_pin(device, pin) < 0 && !clocked && !filed.count(pin) &&
                  column_of_pin(device, plan.mode, pin) >= 0;
  }
  int taken = static_cast<int>(plan.needs.size() + pins_filed_for_others(plan, options).size());
  return device.olmc_count - taken - std::max(0, inputs - input_pins);
}

// The rows each need can count on: a need the pin file places, that
// pin's; the others, the biggest first, the free cells, the largest
// first.  Empty when the needs outnumber the cells (the placer says so).
std::vector<int> row_budgets(const Plan& plan, const FitOptions& options) {
  const DeviceLayout& device = layout_of(plan.device);
  std::set<int> taken = pins_filed_for_others(plan, options);
  std::vector<int> budget(plan.needs.size(), -1);
  std::vector<int> order;
  for (std::size_t n = 0; n < plan.needs.size(); ++n) {
    const Need& need = plan.needs[n];
    const PinRequest* r = need.output >= 0 ? request_for(options, need.name) : nullptr;
    int olmc = r ? olmc_of_pin(device, r->pin) : -1;
    if (olmc >= 0 && taken.insert(r->pin).second) {
      budget[n] = product_rows(device, plan.mode, olmc, need.reg >= 0);
    } else {
      order.push_back(static_cast<int>(n));
    }
  }
  std::vector<int> cells;
  for (int i = 0; i < device.olmc_count; ++i) {
    if (!taken.count(device.olmcs[i].pin)) cells.push_back(i);
  }
  if (order.size() > cells.size()) return {};
  std::stable_sort(cells.begin(), cells.end(),
                   [&device](int a, int b) { return device.olmcs[a].rows > device.olmcs[b].rows; });
  std::stable_sort(order.begin(), order.end(), [&plan](int a, int b) {
    return plan.needs[static_cast<std::size_t>(a)].fewest_products() >
           plan.needs[static_cast<std::size_t>(b)].fewest_products();
  });
  for (std::size_t k = 0; k < order.size(); ++k) {
    const Need& need = plan.needs[static_cast<std::size_t>(order[k])];
    budget[static_cast<std::size_t>(order[k])] =
        product_rows(device, plan.mode, cells[k], need.reg >= 0);
  }
  return budget;
}

bool sum_through_outputs(Plan& plan, const FitOptions& options, int n, int budget) {
  const Need& need = plan.needs[static_cast<std::size_t>(n)];
  Function f = need.function, dont_care = need.dont_care;
  Covers best;
  auto products = [&plan, n](const Covers& c) {
    return fewest_products(c, plan.needs[static_cast<std::size_t>(n)]);
  };
  if (!through_outputs(plan, options, n, f, dont_care, products, budget, best)) return false;
  Need& made = plan.needs[static_cast<std::size_t>(n)];
  made.covers = best;
  record(plan, n, made.node_for_enable, best.support);
  return true;
}

// Need N keeps BUDGET - 1 products of its sum and reads the rest back
// from a node.
bool sum_through_node(Plan& plan, int n, int budget) {
  const Need& need = plan.needs[static_cast<std::size_t>(n)];
  int variables = static_cast<int>(need.covers.support.size());
  if (budget < 1 || variables >= kMaxVariables) return false;
  bool inverted = need.takes_inverted();
  Cover cover = inverted ? need.covers.inverted : need.covers.as_is;
  std::size_t kept = static_cast<std::size_t>(budget - 1);
  Cover moved(cover.begin() + static_cast<std::ptrdiff_t>(kept), cover.end());
  cover.resize(kept);
  Function g = Function::reduced(need.covers.support, table_of(moved, variables));
  int node = add_node(plan, n, g, false);
  Need& split = plan.needs[static_cast<std::size_t>(n)];
  std::uint32_t bit = 1u << variables;
  cover.push_back({bit, bit});
  (inverted ? split.covers.inverted : split.covers.as_is) = cover;
  split.covers.support.push_back(node);  // the newest signal: the support stays ascending
  record(plan, n, split.node_for_enable, {node});
  return true;
}

}  // namespace

bool enable_through_feedback(Plan& plan, const FitOptions& options, int n) {
  Function enable = plan.needs[static_cast<std::size_t>(n)].enable;
  Covers best;
  auto products = [](const Covers& c) { return static_cast<int>(c.as_is.size()); };
  if (through_outputs(plan, options, n, enable, Function::constant(false), products, 1, best)) {
    plan.needs[static_cast<std::size_t>(n)].enable = Function::reduced(
        best.support, table_of(best.as_is, static_cast<int>(best.support.size())));
    record(plan, n, true, best.support);
    return true;
  }
  if (free_cells(plan, options) <= 0) return false;
  int node = add_node(plan, n, enable, true);
  plan.needs[static_cast<std::size_t>(n)].enable = Function::of_signal(node);
  record(plan, n, true, {node});
  return true;
}

void sums_through_feedback(Plan& plan, const FitOptions& options) {
  // Tried on a copy, taken only when every sum then fits: a refusal tells
  // of the functions as the design has them.
  Plan trial = plan;
  const int rounds = 2 * layout_of(plan.device).olmc_count;
  for (int round = 0; round < rounds; ++round) {
    std::vector<int> budget = row_budgets(trial, options);
    if (budget.empty()) return;
    int worst = -1, excess = 0;
    for (std::size_t n = 0; n < trial.needs.size(); ++n) {
      int over = trial.needs[n].fewest_products() - budget[n];
      if (over > excess) {
        excess = over;
        worst = static_cast<int>(n);
      }
    }
    if (worst < 0) {
      if (round > 0) plan = std::move(trial);
      return;
    }
    int rows = budget[static_cast<std::size_t>(worst)];
    if (sum_through_outputs(trial, options, worst, rows)) continue;
    if (free_cells(trial, options) > 0 && sum_through_node(trial, worst, rows)) continue;
    return;
  }
}

std::vector<std::string> through_messages(const Plan& plan) {
  // What each function (a need's sum or enable) reads back, in the
  // order first made; a node's own feedback counts as its need's.
  std::vector<std::pair<int, bool>> order;
  std::map<std::pair<int, bool>, std::vector<int>> via;
  for (const Through& t : plan.through) {
    int root = root_of(plan, t.need);
    std::pair<int, bool> key{root, t.enable};
    if (!via.count(key)) order.push_back(key);
    for (int other : t.via) via[key].push_back(other);
  }
  std::vector<std::string> lines;
  for (const auto& key : order) {
    std::vector<std::string> outputs;
    std::vector<int> nodes;
    for (int other : via[key]) {
      const Need& need = plan.needs[static_cast<std::size_t>(other)];
      if (need.node_of >= 0)
        nodes.push_back(need.pin);
      else
        outputs.push_back("the feedback of " + need.name + " (pin " + std::to_string(need.pin) +
                          ")");
    }
    std::string parts;
    for (std::size_t i = 0; i < outputs.size(); ++i)
      parts += (i ? (i + 1 == outputs.size() && nodes.empty() ? " and " : ", ") : "") + outputs[i];
    if (!nodes.empty()) {
      std::string pins;
      for (std::size_t i = 0; i < nodes.size(); ++i)
        pins += (i ? (i + 1 == nodes.size() ? " and " : ", ") : "") + std::to_string(nodes[i]);
      parts +=
          std::string(outputs.empty() ? "" : " and ") +
          (nodes.size() == 1 ? "a node on pin " + pins + ", which drives that pin: leave it"
                             : "nodes on pins " + pins + ", which drive those pins: leave them") +
          " unconnected";
    }
    const std::string& name = plan.needs[static_cast<std::size_t>(key.first)].name;
    lines.push_back((key.second ? "the output enable of " + name : name) + " is made through " +
                    parts);
  }
  return lines;
}

}  // namespace galfit
