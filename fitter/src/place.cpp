/*
 * Gives the inputs, the clock, the registered outputs' enable and the OLMC needs a pin each, or
 * throws a Refusal that says why it cannot. check_pin_file comes first and settles which pin
 * requests count; place_pins then runs Placer, which lists what must be placed with the pins each
 * may take, matches the two by augmenting paths and writes the result into the Plan. The plan's
 * device, mode, needs and enable signal must be set beforehand, since they decide which pins are
 * possible. Pins reach the plan in the last step, so a refusal leaves none recorded.
 */
#include "place.h"

#include <algorithm>
#include <set>

#include "refusal.h"

namespace galfit {

namespace {

// One thing to place: an input signal, the clock, pin 11's enable, an
// unused input the pin file places, or an OLMC need.
struct Item {
  std::string name;
  // At most one of signal and need is 0 or more. Both at -1 mark an unused input that the pin file
  // places, and record() tells the three kinds apart by this.
  int signal = -1;
  int need = -1;
  bool requested = false;
  std::vector<int> choices;  // pins, best first
  // 0 until take() sets it; a later item's augmenting path may still change it.
  int pin = 0;
};

// "NAME needs N products (M inverted); WHERE" for a need that fits no cell.
std::string products_refusal(const Need& need, const std::string& where) {
  // The count that leads is the one the cell would have to hold. When the form as it is is ruled
  // out, the inverted count leads and the other moves into the parentheses.
  std::string as_is = std::to_string(need.covers.as_is.size());
  std::string inverted = std::to_string(need.covers.inverted.size());
  std::string line = need.name + " needs " + as_is + " products (" + inverted + " inverted)";
  if (!need.fixed_by.empty() && !need.may_invert)
    line = need.name + " needs " + as_is + " products (" + inverted + " inverted, which " +
           need.fixed_by + " rules out)";
  if (!need.fixed_by.empty() && !need.may_as_is)
    line = need.name + " needs " + inverted + " products inverted (" + as_is + " as it is, which " +
           need.fixed_by + " rules out)";
  return line + "; " + where;
}

std::string where_in(const Plan& plan) {
  std::string where = std::string("the ") + layout_of(plan.device).name;
  if (layout_of(plan.device).family == Family::V8)
    where += std::string(" in ") + mode_name(plan.mode) + " mode";
  return where;
}

std::string pin_file_name(const FitOptions& options) { return "the pin file " + options.pin_file; }

bool is_olmc_pin(const DeviceLayout& device, int pin) { return olmc_of_pin(device, pin) >= 0; }

int olmc_rows(const Plan& plan, int pin, bool registered) {
  const DeviceLayout& device = layout_of(plan.device);
  // PIN must be an OLMC's, because the index goes on to product_rows as it is; can_hold and
  // check_need_pin test that first.
  return product_rows(device, plan.mode, olmc_of_pin(device, pin), registered);
}

// Whether the array can read an input on PIN.
bool can_read(const Plan& plan, int pin, bool clocked) {
  const DeviceLayout& device = layout_of(plan.device);
  // With a clock in the design, pin 1 belongs to the clock's own item, so no other input may count
  // on it even where the array has a column for it.
  if (clocked && pin == kClockPin) return false;
  return column_of_pin(device, plan.mode, pin) >= 0;
}

bool can_hold(const Plan& plan, const Need& need, int pin) {
  const DeviceLayout& device = layout_of(plan.device);
  if (!is_olmc_pin(device, pin)) return false;
  if (olmc_rows(plan, pin, need.reg >= 0) < need.fewest_products()) return false;
  // A need that is not read back may sit on a pin without a column, which leaves the pins with
  // columns to the inputs.
  return !need.read_back || column_of_pin(device, plan.mode, pin) >= 0;
}

// The OLMCs' pins, those with most rows first (or fewest); among equals
// the highest pin first.
std::vector<int> olmc_pins_by_rows(const DeviceLayout& device, bool most_first) {
  std::vector<int> pins;
  for (int i = 0; i < device.olmc_count; ++i) pins.push_back(device.olmcs[i].pin);
  auto rows = [&device](int pin) { return device.olmcs[olmc_of_pin(device, pin)].rows; };
  // The sort is stable, so equals keep the order of device.olmcs; "highest pin first" rests on
  // that table listing its pins from the highest down.
  std::stable_sort(pins.begin(), pins.end(), [&rows, most_first](int a, int b) {
    return most_first ? rows(a) > rows(b) : rows(a) < rows(b);
  });
  return pins;
}

// Inputs go to the input pins first, then to OLMC pins, those with fewest
// rows first.
std::vector<int> input_preference(const Plan& plan) {
  const DeviceLayout& device = layout_of(plan.device);
  std::vector<int> pins;
  // The loop starts at 2 because the clock's pin is added after the other input pins. Taking the
  // OLMCs with fewest rows first keeps the large ones for needs with many products.
  for (int pin = 2; pin <= device.pins; ++pin) {
    if (!is_olmc_pin(device, pin) && pin != device.ground_pin && pin != device.power_pin)
      pins.push_back(pin);
  }
  pins.push_back(kClockPin);
  for (int pin : olmc_pins_by_rows(device, false)) pins.push_back(pin);
  return pins;
}

// Lives for one run and holds references, so the design, options and plan must outlast it. items_
// is complete before match() starts and does not grow afterwards: owner_ stores indices into it,
// and augment() and record() hold references and pointers to its elements.
class Placer {
 public:
  Placer(const Design& design, const FitOptions& options, Plan& plan)
      : design_(design), options_(options), plan_(plan), device_(layout_of(plan.device)) {}

  // The order matters. read_ must be full before the clock and the inputs are looked at, and the
  // items must all be listed before match() counts them. Earlier items also get the first pick of
  // the free pins.
  void run() {
    collect_read_signals();
    add_clock();
    add_register_enable();
    add_inputs();
    add_needs();
    match();
    record();
  }

 private:
  // Gathers the signals that the needs' logic, their output enables and the shared reset and
  // preset rows read. A source left out here would make its inputs look unused, and they would get
  // no pin the array can read.
  void collect_read_signals() {
    for (const Need& need : plan_.needs) {
      read_.insert(need.covers.support.begin(), need.covers.support.end());
      read_.insert(need.enable.support.begin(), need.enable.support.end());
    }
    read_.insert(plan_.reset.support.begin(), plan_.reset.support.end());
    read_.insert(plan_.preset.support.begin(), plan_.preset.support.end());
  }

  // ROLE ("clock", "output enable") has one pin, PIN.
  void add_fixed(int signal, int pin, const std::string& role) {
    const std::string& name = design_.signals[static_cast<std::size_t>(signal)].name;
    const PinRequest* r = request_for(options_, name);
    // A request for the very pin the role has is accepted and only marks the item as requested.
    if (r && r->pin != pin)
      throw Refusal(pin_file_name(options_) + " puts the " + role + " " + name + " on pin " +
                    std::to_string(r->pin) + "; the " + device_.name + "'s " + role + " is pin " +
                    std::to_string(pin));
    Item item;
    item.name = name;
    item.signal = signal;
    item.requested = r != nullptr;
    // With a single choice the item can never be moved by another's augmenting path.
    item.choices = {pin};
    items_.push_back(item);
  }

  void add_clock() {
    if (design_.clock < 0) return;
    bool read = read_.count(design_.clock) != 0;
    // Outside registered mode a clock that also feeds logic passes, and its one pin serves both
    // uses.
    if (read && plan_.mode == Mode::Registered)
      throw Refusal(design_.signals[static_cast<std::size_t>(design_.clock)].name +
                    " clocks the flip-flops and feeds logic; pin 1 is the clock alone in the " +
                    device_.name + "'s registered mode");
    add_fixed(design_.clock, kClockPin, "clock");
  }

  void add_register_enable() {
    if (plan_.enable_signal < 0) return;
    add_fixed(plan_.enable_signal, device_.enable_pin, "registered outputs' enable");
  }

  // These signals already have items from add_fixed; a second item would claim a second pin for
  // the same signal.
  bool special(int signal) const {
    return signal == design_.clock || signal == plan_.enable_signal;
  }

  void add_inputs() {
    for (std::size_t s = 0; s < design_.signals.size(); ++s) {
      const Signal& signal = design_.signals[s];
      int number = static_cast<int>(s);
      if (signal.kind != SignalKind::Input || special(number)) continue;
      const PinRequest* r = request_for(options_, signal.name);
      // An input that nothing reads must not compete for a pin with a column, so it leaves the
      // normal path here.
      if (!read_.count(number)) {
        add_unused(signal.name, r);
        continue;
      }
      Item item;
      item.name = signal.name;
      item.signal = number;
      item.requested = r != nullptr;
      if (r) {
        check_input_pin(signal.name, r->pin);
        item.choices = {r->pin};
      } else {
        for (int pin : input_preference(plan_)) {
          // The list may end up empty; augment() then fails and refuse_unplaced reports it.
          if (can_read(plan_, pin, design_.clock >= 0)) item.choices.push_back(pin);
        }
      }
      items_.push_back(item);
    }
  }

  // An input no logic reads keeps the pin the pin file gives it, which no
  // output may then drive.
  void add_unused(const std::string& name, const PinRequest* r) {
    // Without a request the input takes no pin at all and is just listed in the plan.
    if (!r) {
      plan_.unplaced.push_back(name);
      return;
    }
    bool clock_pin = r->pin == kClockPin && design_.clock >= 0;
    // In registered mode this pin is refused even when no signal is the enable, whereas the
    // clock's pin is refused only if the design has a clock. Whether the array can read the pin is
    // not asked, as nothing reads this input.
    bool enable_pin = r->pin == device_.enable_pin && plan_.mode == Mode::Registered;
    if (clock_pin || enable_pin)
      throw Refusal(pin_file_name(options_) + " puts " + name + " on pin " +
                    std::to_string(r->pin) + ", the " +
                    (clock_pin ? "clock's pin" : "registered outputs' enable") + " of " +
                    where_in(plan_));
    Item item;
    item.name = name;
    item.requested = true;
    item.choices = {r->pin};
    items_.push_back(item);
  }

  void check_input_pin(const std::string& name, int pin) {
    if (can_read(plan_, pin, design_.clock >= 0)) return;
    // The general reason comes first and a more exact one replaces it when the pin is the clock's
    // or the enable's.
    std::string why = "which " + where_in(plan_) + " cannot read";
    if (pin == kClockPin && design_.clock >= 0) why = "the clock's pin";
    if (pin == device_.enable_pin && plan_.mode == Mode::Registered)
      why = "the registered outputs' enable in registered mode";
    throw Refusal(pin_file_name(options_) + " puts the input " + name + " on pin " +
                  std::to_string(pin) + ", " + why);
  }

  void add_needs() {
    // Counted before any matching, so that the message names the real cause and not whichever need
    // happened to be left over.
    if (static_cast<int>(plan_.needs.size()) > device_.olmc_count)
      throw Refusal("the design needs " + std::to_string(plan_.needs.size()) +
                    " output cells (its outputs and registers); the " + device_.name + " has " +
                    std::to_string(device_.olmc_count));
    // On the GAL22V10 the biggest functions choose first; a V8 family's
    // OLMCs are alike, and its outputs keep the design's order.
    std::vector<int> order;
    for (std::size_t n = 0; n < plan_.needs.size(); ++n) order.push_back(static_cast<int>(n));
    // Needs of 8, 14 and 10 products, numbered 0 to 2, are added in the order 1, 2, 0. Equal ones
    // keep the design's order because the sort is stable.
    if (device_.family == Family::V10)
      std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return plan_.needs[static_cast<std::size_t>(a)].fewest_products() >
               plan_.needs[static_cast<std::size_t>(b)].fewest_products();
      });
    for (int n : order) add_need(n);
  }

  void add_need(int n) {
    const Need& need = plan_.needs[static_cast<std::size_t>(n)];
    // A need without an output is not looked up in the pin file, since its name is no port's bit.
    const PinRequest* r = need.output >= 0 ? request_for(options_, need.name) : nullptr;
    Item item;
    item.name = need.name;
    item.need = n;
    item.requested = r != nullptr;
    if (r) {
      check_need_pin(need, r->pin);
      item.choices = {r->pin};
    } else {
      for (int pin : olmc_pins_by_rows(device_, true)) {
        if (can_hold(plan_, need, pin)) item.choices.push_back(pin);
      }
      // No pins are taken yet at this point, so an empty list means the need fits no cell even of
      // an empty device.
      if (item.choices.empty()) refuse_need(need);
    }
    items_.push_back(item);
  }

  void check_need_pin(const Need& need, int pin) {
    // This test must come before olmc_rows, which needs an OLMC's pin.
    if (!is_olmc_pin(device_, pin))
      throw Refusal(pin_file_name(options_) + " puts the output " + need.name + " on pin " +
                    std::to_string(pin) + ", an input pin of the " + device_.name);
    int rows = olmc_rows(plan_, pin, need.reg >= 0);
    if (rows < need.fewest_products())
      throw Refusal(products_refusal(need, "pin " + std::to_string(pin) + " of " + where_in(plan_) +
                                               " has " + std::to_string(rows)));
    if (need.read_back && column_of_pin(device_, plan_.mode, pin) < 0)
      throw Refusal(pin_file_name(options_) + " puts " + need.name +
                    ", which the logic reads back, on pin " + std::to_string(pin) + ", which " +
                    where_in(plan_) + " cannot read back");
  }

  [[noreturn]] void refuse_need(const Need& need) {
    int most = 0;
    for (int i = 0; i < device_.olmc_count; ++i)
      most = std::max(most, product_rows(device_, plan_.mode, i, need.reg >= 0));
    // If some OLMC has rows enough, can_hold must have failed on the column for reading back, so
    // the refusal after this block can name that as the reason.
    if (need.fewest_products() > most) {
      std::string kind =
          plan_.mode == Mode::Registered ? (need.reg >= 0 ? "registered " : "combinational ") : "";
      std::string where = device_.family == Family::V10
                              ? "the GAL22V10's largest output has " + std::to_string(most)
                              : "the " + std::string(device_.name) + "'s " + kind +
                                    "outputs have " + std::to_string(most) + " in " +
                                    mode_name(plan_.mode) + " mode";
      throw Refusal(products_refusal(need, where));
    }
    throw Refusal(need.name + " is read back at its pin, which no output of " + where_in(plan_) +
                  " with enough rows can do");
  }

  // Kuhn's augmenting paths: each item takes its first free choice, else
  // one whose holder can move on.
  bool augment(int item, std::set<int>& seen) {
    Item& it = items_[static_cast<std::size_t>(item)];
    // Free pins are tried across the whole list before any holder is asked to move, so placed
    // items stay put where they can.
    for (int pin : it.choices) {
      if (!owner_.count(pin) && seen.insert(pin).second) return take(item, pin);
    }
    // Say A holds pin 3 and may also take 4, and B may take 3 alone: B asks A, A takes 4, then B
    // takes 3. SEEN lets a search try each pin once, which ends the recursion. Nothing moves when
    // a search fails, since take() runs only once a free pin is found.
    for (int pin : it.choices) {
      if (seen.insert(pin).second && augment(owner_[pin], seen)) return take(item, pin);
    }
    return false;
  }

  bool take(int item, int pin) {
    // The entry for the item's former pin is not erased: the caller that made it move takes that
    // pin next and overwrites the entry.
    owner_[pin] = item;
    items_[static_cast<std::size_t>(item)].pin = pin;
    return true;
  }

  // Inputs the array reads need pins with columns; the OLMCs that hold
  // needs take the pins without one first.
  void check_input_room() const {
    // An upper bound on the inputs that fit. With 18 readable pins, 2 OLMC pins the array cannot
    // read and 5 needs, at least 3 needs sit on readable pins, so 18 - 3 = 15 inputs have room.
    // Passing is no promise of a fit, as rows and read-back can narrow the choice further; match()
    // decides.
    int readers = 0, inputs = 0, olmcs_unread = 0;
    for (int pin = 1; pin <= device_.pins; ++pin) {
      bool reads = can_read(plan_, pin, design_.clock >= 0) &&
                   !(plan_.mode == Mode::Registered && pin == device_.enable_pin);
      readers += reads;
      olmcs_unread += is_olmc_pin(device_, pin) && !reads;
    }
    for (const Item& item : items_)
      inputs +=
          item.signal >= 0 && item.signal != design_.clock && item.signal != plan_.enable_signal;
    int needs = static_cast<int>(plan_.needs.size());
    // The max keeps spare unread OLMCs from adding room that inputs could not use.
    int room = readers - std::max(0, needs - olmcs_unread);
    if (inputs > room)
      throw Refusal("the design reads " + std::to_string(inputs) + " inputs; " + where_in(plan_) +
                    " has room for " + std::to_string(room) + " beside the " +
                    std::to_string(needs) + (needs == 1 ? " output cell" : " output cells") +
                    " it needs");
  }

  void match() {
    check_input_room();
    for (std::size_t i = 0; i < items_.size(); ++i) {
      // Each item's search starts with an empty set; pins marked for an earlier item would wrongly
      // be passed over.
      std::set<int> seen;
      // When no augmenting path exists, no other arrangement places this item together with those
      // before it, so the refusal does not depend on the order of the items.
      if (!augment(static_cast<int>(i), seen)) refuse_unplaced(items_[i]);
    }
  }

  // Called after the match has failed, so the tests here choose the message and not the outcome.
  // They go from the widest cause, too few pins in all, to the narrowest.
  [[noreturn]] void refuse_unplaced(const Item& item) {
    int inputs = 0, cells = static_cast<int>(plan_.needs.size());
    for (const Item& i : items_) inputs += i.need < 0;
    int usable = device_.pins - 2;
    if (plan_.mode == Mode::Registered) usable -= 2;
    if (inputs + cells > usable)
      throw Refusal("the design needs " + std::to_string(inputs + cells) + " pins (" +
                    std::to_string(inputs) + " inputs, " + std::to_string(cells) +
                    " outputs and registers); " + where_in(plan_) + " has " +
                    std::to_string(usable) + " for them");
    if (item.requested) {
      for (const Item& other : items_) {
        // Items not placed yet have pin 0, which equals no request, so this finds the one that
        // holds the pin. It must have it because augment() has already tried to move it.
        if (&other != &item && other.pin == item.choices.front())
          throw Refusal(pin_file_name(options_) + " puts " + item.name + " on pin " +
                        std::to_string(other.pin) + ", which " + other.name + " must have");
      }
    }
    if (item.need >= 0)
      throw Refusal(products_refusal(plan_.needs[static_cast<std::size_t>(item.need)],
                                     "no free output of " + where_in(plan_) + " has that many"));
    throw Refusal("no free pin of " + where_in(plan_) + " can read " + item.name +
                  " (the outputs take the pins it could have)");
  }

  void record() {
    // Reached only when every item has a pin. The pointers stay valid because items_ no longer
    // changes.
    std::vector<const Item*> chosen;
    for (const Item& item : items_) {
      if (item.need >= 0)
        plan_.needs[static_cast<std::size_t>(item.need)].pin = item.pin;
      else if (item.signal >= 0)
        plan_.signal_pin[item.signal] = item.pin;
      else
        plan_.unused_pins[item.name] = item.pin;
      // The chosen list, lines such as "rom_n 19" in pin order, leaves out what the pin file asked
      // for and the needs whose node_of is set.
      bool node = item.need >= 0 && plan_.needs[static_cast<std::size_t>(item.need)].node_of >= 0;
      if (!item.requested && !node) chosen.push_back(&item);
    }
    std::sort(chosen.begin(), chosen.end(),
              [](const Item* a, const Item* b) { return a->pin < b->pin; });
    for (const Item* item : chosen)
      plan_.chosen.push_back(item->name + " " + std::to_string(item->pin));
  }

  const Design& design_;
  const FitOptions& options_;
  Plan& plan_;
  const DeviceLayout& device_;
  std::set<int> read_;
  std::vector<Item> items_;
  std::map<int, int> owner_;  // pin -> item
};

std::set<std::string> port_bits(const Design& design) {
  std::set<std::string> bits;
  for (const PortNote& port : design.ports) {
    for (const std::string& bit : port_bit_names(port)) bits.insert(bit);
  }
  return bits;
}

}  // namespace

// Returns a pointer into options.pins, or null for no request; it lasts until that vector changes.
// The first match is enough because check_pin_file refuses one name on two pins.
const PinRequest* request_for(const FitOptions& options, const std::string& name) {
  for (const PinRequest& r : options.pins) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

// Changes OPTIONS as well as checking it. The remaining requests name port bits and pins that
// exist and carry signals, and no two of them conflict; the Placer relies on this.
void check_pin_file(const Design& design, FitOptions& options) {
  const DeviceLayout& device = layout_of(options.device);
  std::set<std::string> bits = port_bits(design);
  std::vector<PinRequest> kept;
  for (const PinRequest& r : options.pins) {
    // A request marked nowarn is dropped if its name is no port bit; otherwise it stays and is
    // checked like the rest.
    if (bits.count(r.name) || !r.nowarn) kept.push_back(r);
  }
  // Must come before the loop below, whose maps keep pointers into options.pins.
  options.pins = kept;
  std::map<int, const PinRequest*> on_pin;
  std::map<std::string, const PinRequest*> of_name;
  std::string file = pin_file_name(options);
  for (const PinRequest& r : options.pins) {
    std::string at = " (line " + std::to_string(r.line) + ")";
    if (!bits.count(r.name))
      throw Refusal(file + " names " + r.name + at + ", which is no port bit of " + design.module);
    if (r.pin < 1 || r.pin > device.pins)
      throw Refusal(file + " puts " + r.name + " on pin " + std::to_string(r.pin) + at + "; the " +
                    device.name + " has pins 1 to " + std::to_string(device.pins));
    if (r.pin == device.ground_pin || r.pin == device.power_pin)
      throw Refusal(file + " puts " + r.name + " on pin " + std::to_string(r.pin) + at + ", the " +
                    device.name + "'s " +
                    (r.pin == device.ground_pin ? "ground (GND)" : "power (VCC)"));
    auto same_pin = on_pin.find(r.pin);
    // A line repeated with the same name and pin passes both this test and the next; only a
    // conflict is refused.
    if (same_pin != on_pin.end() && same_pin->second->name != r.name)
      throw Refusal(file + " puts both " + same_pin->second->name + " and " + r.name + " on pin " +
                    std::to_string(r.pin) + at);
    auto same_name = of_name.find(r.name);
    if (same_name != of_name.end() && same_name->second->pin != r.pin)
      throw Refusal(file + " puts " + r.name + " on pins " +
                    std::to_string(same_name->second->pin) + " and " + std::to_string(r.pin) + at);
    on_pin[r.pin] = &r;
    of_name[r.name] = &r;
  }
}

// OPTIONS must have been through check_pin_file: add_unused, for one, takes a requested pin
// without testing its range or whether it is a power pin.
void place_pins(const Design& design, const FitOptions& options, Plan& plan) {
  Placer(design, options, plan).run();
}

}  // namespace galfit
