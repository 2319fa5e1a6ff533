/*
 * Turns a gate-level netlist into a Design: numbered signals, registers with next-state and reset
 * functions, and outputs with value and enable functions. Extractor first records what the cells
 * are and which nets they drive, then numbers the nets that count as signals: input bits,
 * flip-flop outputs and the tristate pins that logic reads. Those signals are the leaves where
 * function_of stops as it walks back through the gates to work out a truth table, so they must all
 * be numbered before the first function is asked for. The passes share driver_, info_ and signal_,
 * which fixes their order. A netlist that cannot be expressed this way ends the run with a thrown
 * Refusal.
 */
#include "extract.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>

#include "refusal.h"

namespace galfit {

namespace {

using Tables = const TruthTable*;

// yosys's gate cells: their inputs and what they compute.
struct GateKind {
  const char* type;
  // Unused places are null, and the loops over a gate's inputs stop at the first null or after
  // four. The order here is the order of the tables that compute gets: for a mux x[2] is S, which
  // picks B when it is 1.
  const char* inputs[4];
  TruthTable (*compute)(Tables in);
};

constexpr GateKind kGates[] = {
    {"$_BUF_", {"A"}, [](Tables x) { return x[0]; }},
    {"$_NOT_", {"A"}, [](Tables x) { return ~x[0]; }},
    {"$_AND_", {"A", "B"}, [](Tables x) { return x[0] & x[1]; }},
    {"$_NAND_", {"A", "B"}, [](Tables x) { return ~(x[0] & x[1]); }},
    {"$_OR_", {"A", "B"}, [](Tables x) { return x[0] | x[1]; }},
    {"$_NOR_", {"A", "B"}, [](Tables x) { return ~(x[0] | x[1]); }},
    {"$_XOR_", {"A", "B"}, [](Tables x) { return x[0] ^ x[1]; }},
    {"$_XNOR_", {"A", "B"}, [](Tables x) { return ~(x[0] ^ x[1]); }},
    {"$_ANDNOT_", {"A", "B"}, [](Tables x) { return x[0] & ~x[1]; }},
    {"$_ORNOT_", {"A", "B"}, [](Tables x) { return x[0] | ~x[1]; }},
    {"$_MUX_", {"A", "B", "S"}, [](Tables x) { return (x[0] & ~x[2]) | (x[1] & x[2]); }},
    {"$_NMUX_", {"A", "B", "S"}, [](Tables x) { return ~((x[0] & ~x[2]) | (x[1] & x[2])); }},
    {"$_AOI3_", {"A", "B", "C"}, [](Tables x) { return ~((x[0] & x[1]) | x[2]); }},
    {"$_OAI3_", {"A", "B", "C"}, [](Tables x) { return ~((x[0] | x[1]) & x[2]); }},
    {"$_AOI4_", {"A", "B", "C", "D"}, [](Tables x) { return ~((x[0] & x[1]) | (x[2] & x[3])); }},
    {"$_OAI4_", {"A", "B", "C", "D"}, [](Tables x) { return ~((x[0] | x[1]) & (x[2] | x[3])); }},
};

// Kept out of kGates because a truth table has no value for a floating output; add_output splits
// the cell into a value (A) and an enable (E).
constexpr const char* kTristate = "$_TBUF_";

// Cells that cannot be built, by the start of their type, and what to
// tell the user.
struct Unbuildable {
  // Matched in table order, first match wins, and only after gates, tristates and supported
  // flip-flops have been ruled out.
  const char* prefix;
  const char* what;
};
constexpr Unbuildable kUnbuildable[] = {
    {"$_DLATCH", "is a latch; a GAL has none: clock it with a flip-flop"},
    {"$dlatch", "is a latch; a GAL has none: clock it with a flip-flop"},
    {"$_SR_", "is a set-reset latch; a GAL has none"},
    {"$sr", "is a set-reset latch; a GAL has none"},
    {"$mem", "is a memory; a GAL holds none: write it as registers"},
    {"$_DFFSR", "has both an asynchronous set and reset; a GAL flip-flop has at most a reset"},
    {"$dffsr", "has both an asynchronous set and reset; a GAL flip-flop has at most a reset"},
    {"$_ALDFF", "has an asynchronous load; a GAL flip-flop has none"},
    {"$aldff", "has an asynchronous load; a GAL flip-flop has none"},
    {"$_FF_", "is a flip-flop without a clock; a GAL's flip-flops take pin 1's clock"},
    {"$ff", "is a flip-flop without a clock; a GAL's flip-flops take pin 1's clock"},
};

// Cells that change nothing a device does.
constexpr const char* kIgnored[] = {"$scopeinfo"};

bool starts_with(const std::string& text, const char* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// The match is on the whole type, unlike the prefixes of kUnbuildable; null tells classify to try
// the other roles.
const GateKind* gate_kind(const std::string& type) {
  for (const GateKind& g : kGates) {
    if (type == g.type) return &g;
  }
  return nullptr;
}

// A flip-flop cell as dfflegalize leaves it: $_DFF_P_, $_DFF_PN0_ (reset
// on R low to 0), $_SDFF_PP1_ (synchronous, R high sets to 1).
struct FlipFlopKind {
  bool rising = true;
  bool has_reset = false;
  bool synchronous = false;
  bool reset_active_high = true;
  bool reset_value = false;
};

// Leaves HIGH as it was when the letter is neither P nor N.
bool polarity(char c, bool& high) {
  if (c != 'P' && c != 'N') return false;
  high = c == 'P';
  return true;
}

// Takes the letters between the prefix and the closing underscore: one is the clock edge, three
// are clock edge, reset level and reset value. $_SDFF_PP1_ gives "PP1": rising, reset while R is
// high, to 1. KIND may be partly filled in when this returns false, so it is of use only after
// true.
bool flip_flop_kind(const std::string& type, FlipFlopKind& kind) {
  std::string letters;
  // The underscore after DFF matters: it keeps types such as $_DFFE_PP_ and $_DFFSR_PPP_ from
  // being read as plain flip-flops with the wrong letters.
  if (starts_with(type, "$_DFF_")) {
    letters = type.substr(6);
  } else if (starts_with(type, "$_SDFF_")) {
    letters = type.substr(7);
    kind.synchronous = true;
  } else {
    return false;
  }
  if (letters.empty() || letters.back() != '_') return false;
  letters.pop_back();
  // A synchronous type must have a reset, so a single letter is accepted for $_DFF_ alone.
  if (letters.size() == 1 && !kind.synchronous) return polarity(letters[0], kind.rising);
  if (letters.size() != 3 || (letters[2] != '0' && letters[2] != '1')) return false;
  kind.has_reset = true;
  kind.reset_value = letters[2] == '1';
  return polarity(letters[0], kind.rising) && polarity(letters[1], kind.reset_active_high);
}

// A port's bits as its declaration lists them, the left index first.
std::vector<std::size_t> declared_order(const Port& port) {
  std::vector<std::size_t> order;
  // The index is tested before it is decremented, so the unsigned counter stops at 0 without
  // wrapping: four bits give 3, 2, 1, 0, and an empty port gives nothing.
  for (std::size_t b = port.bits.size(); b-- > 0;) order.push_back(b);
  return order;
}

// Drops the one leading backslash of an escaped name and turns blanks into underscores; other odd
// characters stay, and is_plain_name judges them for the module's name.
std::string plain(std::string name) {
  if (!name.empty() && name[0] == '\\') name.erase(0, 1);
  for (char& c : name) {
    if (c == ' ' || c == '\t') c = '_';
  }
  return name;
}

class Extractor {
 public:
  explicit Extractor(const Netlist& netlist) : n_(netlist) {}

  // Inputs are found by having no driver, so index_cells comes first. Registers and read-back pins
  // become signals before add_outputs and fill_registers, whose functions may read them. The
  // Design is moved out at the end, so an Extractor runs once.
  Design run() {
    d_.module = plain(n_.module);
    check_ports();
    index_cells();
    add_inputs();
    add_registers();
    add_read_back_pins();
    add_outputs();
    fill_registers();
    check_clock();
    return std::move(d_);
  }

 private:
  enum class Role { Gate, FlipFlop, Tristate };
  struct CellInfo {
    // Has no default; each path on which classify returns sets it. The gate pointer is non-null
    // for Role::Gate alone, and flip_flop means something for Role::FlipFlop alone.
    Role role;
    const GateKind* gate = nullptr;
    FlipFlopKind flip_flop;
  };

  void check_ports() {
    if (!is_plain_name(d_.module))
      throw Refusal("the design's name " + d_.module + " is not a plain Verilog name");
    for (const Port& port : n_.ports) {
      if (!is_plain_name(port.name))
        throw Refusal("the port " + port.name + " has no plain Verilog name");
      d_.ports.push_back({port.name, port.direction, port.shape});
    }
  }

  // Each cell's kind, and which cell drives each net.
  void index_cells() {
    for (std::size_t i = 0; i < n_.cells.size(); ++i) {
      const Cell& cell = n_.cells[i];
      if (std::find(std::begin(kIgnored), std::end(kIgnored), cell.type) != std::end(kIgnored))
        continue;
      CellInfo info = classify(cell);
      info_[i] = info;
      const char* output = info.role == Role::FlipFlop ? "Q" : "Y";
      // Net ids below 2 are constants throughout this class; real nets start at 2.
      NetId net = cell.net(output);
      if (net < 2) continue;  // drives a constant: nothing reads it
      // emplace keeps the first driver when the net already has one, which is how the message can
      // name both cells. Two tristate cells on one net are refused here too.
      if (!driver_.emplace(net, i).second)
        throw Refusal(name_of(net) + " has two drivers (cells " + plain(cell.name) + " and " +
                      plain(n_.cells[driver_[net]].name) + ")");
      // Collects the nets that cells read, a tristate's A and E and a flip-flop's C, D and R
      // included. add_read_back_pins uses this to tell which tristate pins need a signal.
      for (const auto& [pin, bits] : cell.connections) {
        if (pin == output) continue;
        for (NetId bit : bits) read_.insert(bit);
      }
    }
  }

  CellInfo classify(const Cell& cell) {
    CellInfo info;
    if ((info.gate = gate_kind(cell.type))) {
      info.role = Role::Gate;
      return info;
    }
    if (cell.type == kTristate) {
      info.role = Role::Tristate;
      return info;
    }
    if (flip_flop_kind(cell.type, info.flip_flop)) {
      info.role = Role::FlipFlop;
      return info;
    }
    std::string subject = subject_of(cell);
    for (const Unbuildable& u : kUnbuildable) {
      if (starts_with(cell.type, u.prefix)) throw Refusal(subject + " " + u.what);
    }
    // Comes after the table so that its more helpful messages win. A flip-flop with an enable,
    // such as $_DFFE_PP_, ends here.
    if (starts_with(cell.type, "$"))
      throw Refusal(subject + " is a cell of type " + cell.type +
                    ", which the fitter cannot build");
    throw Refusal("cell " + plain(cell.name) + " is a " + plain(cell.type) +
                  ", a primitive of another device or a module not in the netlist; a GAL takes "
                  "plain logic and flip-flops");
  }

  // What a refusal of CELL names: the memory it belongs to, the signal it
  // makes, else the cell.
  std::string subject_of(const Cell& cell) {
    for (const auto& [name, value] : cell.text_parameters) {
      if (name == "MEMID") return plain(value);
    }
    for (const char* pin : {"Q", "Y"}) {
      NetId net = cell.net(pin);
      if (net >= 2) return name_of(net);
    }
    return plain(cell.name);
  }

  void add_inputs() {
    for (const Port& port : n_.ports) {
      if (port.direction == PortDirection::Output) continue;
      for (std::size_t b : declared_order(port)) {
        NetId net = port.bits[b];
        // A net with a driver is no input, even on an inout port: its tristate pin is handled
        // later. A net already numbered keeps the name of the first port bit that has it.
        if (net < 2 || driver_.count(net) || signal_.count(net)) continue;
        add_signal(net, port.shape.bit_name(port.name, static_cast<int>(b)), SignalKind::Input, -1);
      }
    }
  }

  void add_registers() {
    // info_ is ordered by cell index, so registers come out in the netlist's cell order.
    // register_cells_ grows in step with d_.registers: entry r of one belongs to entry r of the
    // other.
    for (const auto& [i, info] : info_) {
      if (info.role != Role::FlipFlop) continue;
      const Cell& cell = n_.cells[i];
      NetId q = cell.net("Q");
      // Without a signal or a register the cell is left out of the Design, and its edge, data and
      // clock are not checked.
      if (q < 2) continue;  // its output goes nowhere
      Register reg;
      reg.name = name_of(q);
      reg.init = init_of(q);
      // The index is the register's place before it is pushed: with two registers already there,
      // the third gets 2.
      reg.signal =
          add_signal(q, reg.name, SignalKind::Register, static_cast<int>(d_.registers.size()));
      register_cells_.push_back(i);
      d_.registers.push_back(reg);
    }
  }

  // A tristate port bit that logic reads is read at its pin.
  void add_read_back_pins() {
    for (const Port& port : n_.ports) {
      if (port.direction == PortDirection::Input) continue;
      for (std::size_t b = 0; b < port.bits.size(); ++b) {
        NetId net = port.bits[b];
        // Only nets that some cell reads get a signal; a tristate output that is merely driven
        // needs none. The signal's index stays -1 until add_output knows the output's number.
        if (net < 2 || !read_.count(net) || signal_.count(net)) continue;
        auto driver = driver_.find(net);
        if (driver == driver_.end() || info_[driver->second].role != Role::Tristate) continue;
        add_signal(net, port.shape.bit_name(port.name, static_cast<int>(b)), SignalKind::Pin, -1);
      }
    }
  }

  void add_outputs() {
    std::set<NetId> tristates_on_ports;
    for (const Port& port : n_.ports) {
      if (port.direction == PortDirection::Input) continue;
      for (std::size_t b : declared_order(port)) {
        NetId net = port.bits[b];
        std::string name = port.shape.bit_name(port.name, static_cast<int>(b));
        auto driver = driver_.find(net);
        bool tristate = driver != driver_.end() && info_[driver->second].role == Role::Tristate;
        // An inout bit nothing drives is an input only.
        if (port.direction == PortDirection::Inout && !tristate && signal_.count(net)) continue;
        // Remembers the tristate nets that reach a port, so that the loop below can refuse those
        // that do not.
        if (tristate) tristates_on_ports.insert(net);
        add_output(name, net, tristate ? &n_.cells[driver->second] : nullptr);
      }
    }
    for (const auto& [net, cell] : driver_) {
      if (info_[cell].role == Role::Tristate && !tristates_on_ports.count(net))
        throw Refusal(name_of(net) +
                      " is a tristate signal inside the design; a GAL can float "
                      "only its output pins");
    }
  }

  void add_output(const std::string& name, NetId net, const Cell* tristate) {
    Output out;
    out.name = name;
    // For a tristate cell the value is what it passes when enabled; the net itself stands for the
    // pin, which may be floating or driven from outside.
    NetId value = tristate ? tristate->net("A") : net;
    // A bit tied to no value floats: yosys's RTLIL writer puts an output
    // that floats for good (1'bz) down as 1'x, and a bit the design leaves
    // open is best left undriven too.
    out.enable = tristate ? function_of(tristate->net("E"), name + "'s output enable")
                          : Function::constant(net != kNetZ && net != kNetX);
    out.value = function_of(value, name);
    auto pin = signal_.find(net);
    // The signal was numbered before this output existed, so the two are linked here: the output
    // gets the signal's number and the signal the place the output is about to take.
    if (pin != signal_.end() && d_.signals[pin->second].kind == SignalKind::Pin) {
      out.pin_signal = pin->second;
      d_.signals[pin->second].index = static_cast<int>(d_.outputs.size());
      // binary_search needs an ascending support; function_of lists the signal numbers from a
      // std::set, which is in that order.
      if (std::binary_search(out.value.support.begin(), out.value.support.end(), pin->second) ||
          std::binary_search(out.enable.support.begin(), out.enable.support.end(), pin->second))
        throw Refusal(name + " is driven by logic that reads its own pin: a loop");
    }
    find_register(value, out);
    d_.outputs.push_back(std::move(out));
  }

  // Whether the value is a register or its complement, through buffers
  // and inverters.
  void find_register(NetId net, Output& out) {
    bool inverted = false;
    // Bounds the walk: a register behind up to 63 buffers and inverters is found, and behind a
    // longer chain the output is treated as ordinary logic.
    for (int steps = 0; steps < 64; ++steps) {
      auto signal = signal_.find(net);
      if (signal != signal_.end()) {
        const Signal& s = d_.signals[signal->second];
        if (s.kind == SignalKind::Register) {
          out.register_index = s.index;
          out.inverted = inverted;
        }
        return;
      }
      auto driver = driver_.find(net);
      if (driver == driver_.end()) return;
      const Cell& cell = n_.cells[driver->second];
      if (cell.type != "$_NOT_" && cell.type != "$_BUF_") return;
      inverted ^= cell.type == "$_NOT_";
      net = cell.net("A");
    }
  }

  // Runs once all registers are numbered, since the D logic of one may read any other, or itself,
  // as a counter bit does.
  void fill_registers() {
    for (std::size_t r = 0; r < d_.registers.size(); ++r) {
      Register& reg = d_.registers[r];
      const Cell& cell = n_.cells[register_cells_[r]];
      const FlipFlopKind& kind = info_[register_cells_[r]].flip_flop;
      if (!kind.rising)
        throw Refusal(reg.name +
                      " is clocked on the falling edge; a GAL clocks on the rising edge of pin 1");
      reg.next = function_of(cell.net("D"), reg.name);
      if (!kind.has_reset) continue;
      Function when = function_of(cell.net("R"), reg.name + "'s reset");
      // The condition is stored as true when the reset acts: for $_DFF_PN0_, R low resets, so the
      // function is inverted.
      Control control{kind.reset_active_high ? when : ~when, kind.reset_value};
      // A reset that can never act is dropped, so it takes no reset of the device: R tied to 1 on
      // an active-low reset gives constant 0. One that always acts is kept.
      if (control.when.is_constant() && !control.when.constant_value()) continue;
      if (kind.synchronous)
        reg.sync_reset = control;
      else
        reg.async_reset = control;
    }
  }

  // Compares net ids, not functions: a clock that passes through even a single buffer is another
  // net and is refused. A design without registers leaves d_.clock as it was.
  void check_clock() {
    NetId clock = kNetX;
    std::string first;
    for (std::size_t r = 0; r < d_.registers.size(); ++r) {
      NetId c = n_.cells[register_cells_[r]].net("C");
      const std::string& name = d_.registers[r].name;
      if (clock != kNetX && c != clock)
        throw Refusal(first + " and " + name + " have two clocks, " + name_of(clock) + " and " +
                      name_of(c) + "; a GAL has one, on pin 1");
      clock = c;
      if (first.empty()) first = name;
    }
    if (clock == kNetX) return;
    auto signal = signal_.find(clock);
    if (clock < 2)
      throw Refusal("the clock of " + first + " is a constant; a GAL's clock is pin 1");
    if (signal == signal_.end() || d_.signals[signal->second].kind != SignalKind::Input)
      throw Refusal("the clock of " + first + " is " + name_of(clock) +
                    ", which is made by logic, not an input; a GAL's clock is pin 1 itself");
    d_.clock = signal->second;
  }

  // The number returned is the signal's place in d_.signals and the identity that function
  // supports use. INDEX is the register's place for a register and -1 for an input.
  int add_signal(NetId net, const std::string& name, SignalKind kind, int index) {
    int number = static_cast<int>(d_.signals.size());
    d_.signals.push_back({name, kind, index});
    // From here on the net is a leaf: function_of reads it as a variable and looks no further
    // back.
    signal_[net] = number;
    return number;
  }

  Init init_of(NetId net) {
    for (const NetName& wire : n_.names) {
      auto at = std::find(wire.bits.begin(), wire.bits.end(), net);
      if (at == wire.bits.end() || wire.init.size() != wire.bits.size()) continue;
      // The init string is written most significant bit first while bits are listed from the
      // least: of four bits, bit 0 has its value at init[3]. An x there moves the search on to the
      // net's next name; the first 0 or 1 found wins.
      char c = wire.init[wire.bits.size() - 1 - static_cast<std::size_t>(at - wire.bits.begin())];
      if (c == '0' || c == '1') return c == '1' ? Init::One : Init::Zero;
    }
    return Init::None;
  }

  // A port bit's name for a net, else a visible wire's, else any.
  std::string name_of(NetId net) {
    for (const Port& port : n_.ports) {
      auto at = std::find(port.bits.begin(), port.bits.end(), net);
      if (at != port.bits.end())
        return port.shape.bit_name(port.name, static_cast<int>(at - port.bits.begin()));
    }
    std::string hidden;
    for (const NetName& wire : n_.names) {
      auto at = std::find(wire.bits.begin(), wire.bits.end(), net);
      if (at == wire.bits.end()) continue;
      std::string name =
          plain(wire.shape.bit_name(wire.name, static_cast<int>(at - wire.bits.begin())));
      // A visible name is taken at once; the first hidden one is kept as a fallback, and a net
      // with no name at all is called by its number, as in "net 17".
      if (!wire.hidden) return name;
      if (hidden.empty()) hidden = name;
    }
    return hidden.empty() ? "net " + std::to_string(net) : hidden;
  }

  // The function of NET over the signals it reads.
  Function function_of(NetId net, const std::string& what) {
    std::set<int> support;
    std::unordered_map<NetId, int> uses;
    // The support is gathered before any table is made, because a truth table doubles in size with
    // each variable and the count has to be checked first.
    collect_support(net, support, uses, what);
    std::vector<int> signals(support.begin(), support.end());
    if (static_cast<int>(signals.size()) > kMaxVariables)
      throw Refusal(what + " reads " + std::to_string(signals.size()) +
                    " signals; a GAL's array reads 22 at most");
    std::map<int, int> variable;
    // Variables follow the ascending signal numbers: signals 2, 5 and 9 become variables 0, 1 and
    // 2.
    for (std::size_t i = 0; i < signals.size(); ++i) variable[signals[i]] = static_cast<int>(i);
    TruthTable table = evaluate(net, variable, static_cast<int>(signals.size()), uses);
    return Function::reduced(signals, table);
  }

  // The gate driving NET, or nullptr for a signal, a constant or a net
  // nothing drives.
  const Cell* gate_driving(NetId net, const std::string& what) {
    // Signals are tested before drivers because flip-flop outputs and read-back pins have a driver
    // too. Stopping at them is what lets a register feed its own D without counting as a loop.
    if (net < 2 || signal_.count(net)) return nullptr;
    auto driver = driver_.find(net);
    if (driver == driver_.end()) return nullptr;
    // Flip-flop outputs are signals by now, so what is left here is a tristate net that no port
    // carries as a readable pin.
    if (info_[driver->second].role != Role::Gate)
      throw Refusal(what + " reads " + name_of(net) + ", a tristate signal inside the design");
    return &n_.cells[driver->second];
  }

  const GateKind& kind_of(const Cell& cell) {
    // The cell's index comes from its address, so CELL must be the element of n_.cells itself, not
    // a copy, and its role must be Gate.
    return *info_[static_cast<std::size_t>(&cell - n_.cells.data())].gate;
  }

  // The signals the logic of ROOT reads, and how many gates of that logic
  // read each net.  Depth first, with a stack of its own: a chain of gates
  // as long as the netlist's never reaches the program's stack.
  void collect_support(NetId root, std::set<int>& support, std::unordered_map<NetId, int>& uses,
                       const std::string& what) {
    struct Step {
      NetId net;
      const Cell* gate;
      int next_input;
    };
    // Absent means not yet visited and false means finished. Meeting a finished net again is just
    // shared logic; meeting one still true closes a loop.
    std::unordered_map<NetId, bool> on_path;  // true while its inputs are being read
    std::vector<Step> stack;
    auto visit = [&](NetId net) {
      auto signal = signal_.find(net);
      if (net >= 2 && signal != signal_.end()) support.insert(signal->second);
      auto state = on_path.find(net);
      if (state != on_path.end()) {
        if (state->second)
          throw Refusal("the logic of " + what + " is a loop through " + name_of(net) +
                        " (a latch made of gates?); a GAL cannot build it");
        return;
      }
      const Cell* gate = gate_driving(net, what);
      if (!gate) return;
      on_path[net] = true;
      stack.push_back({net, gate, 0});
    };
    visit(root);
    while (!stack.empty()) {
      Step& step = stack.back();
      const GateKind& kind = kind_of(*step.gate);
      if (step.next_input < 4 && kind.inputs[step.next_input]) {
        // next_input moves on before visit is called, because visit may push onto the stack and
        // leave the step reference dangling; the loop then starts again from the new top.
        NetId input = step.gate->net(kind.inputs[step.next_input++]);
        // Counts input pins, not gates: an XOR with the same net on A and B adds two, matching the
        // two decrements in evaluate. The count rises even when the net was visited before.
        ++uses[input];
        visit(input);
        continue;
      }
      on_path[step.net] = false;
      stack.pop_back();
    }
  }

  // The table of ROOT, each gate's worked out once its inputs' are, with a
  // stack of its own; a gate's table goes once every gate that reads it
  // has read it (USES, from collect_support).  Undriven nets and x read
  // as 0.
  TruthTable evaluate(NetId root, const std::map<int, int>& variable, int n,
                      std::unordered_map<NetId, int>& uses) {
    std::unordered_map<NetId, TruthTable> done;
    auto leaf = [&](NetId net, TruthTable& table) {
      if (net < 2) {
        table = TruthTable(n, net == kNet1);
        return true;
      }
      auto signal = signal_.find(net);
      if (signal != signal_.end()) {
        table = TruthTable::variable(n, variable.at(signal->second));
        return true;
      }
      if (driver_.find(net) == driver_.end()) {
        table = TruthTable(n, false);
        return true;
      }
      return false;
    };
    TruthTable result;
    if (leaf(root, result)) return result;
    std::vector<NetId> stack = {root};
    while (!stack.empty()) {
      NetId net = stack.back();
      // A net can be on the stack twice when two pins wait for it; the second time its table is
      // already there.
      if (done.count(net)) {
        stack.pop_back();
        continue;
      }
      const Cell& cell = n_.cells[driver_.at(net)];
      const GateKind& gate = kind_of(cell);
      bool ready = true;
      for (int k = 0; k < 4 && gate.inputs[k]; ++k) {
        NetId input = cell.net(gate.inputs[k]);
        TruthTable table;
        if (done.count(input) || leaf(input, table)) continue;
        // The gate stays below its inputs on the stack and is looked at again once they are done.
        stack.push_back(input);
        ready = false;
      }
      if (!ready) continue;
      TruthTable in[4];
      for (int k = 0; k < 4 && gate.inputs[k]; ++k) {
        NetId input = cell.net(gate.inputs[k]);
        auto found = done.find(input);
        if (found != done.end())
          in[k] = found->second;
        else
          leaf(input, in[k]);
      }
      // A separate pass after the copying: with one net on both pins, erasing it while reading the
      // first would leave nothing for the second. The root is read by no gate of its own logic, so
      // its table lasts to the end.
      for (int k = 0; k < 4 && gate.inputs[k]; ++k) {
        NetId input = cell.net(gate.inputs[k]);
        if (done.count(input) && --uses[input] == 0) done.erase(input);
      }
      done.emplace(net, gate.compute(in));
      stack.pop_back();
    }
    return done.at(root);
  }

  // A reference, so the netlist must outlive the Extractor and its cells must not move meanwhile.
  const Netlist& n_;
  Design d_;
  // Keyed by place in n_.cells; ignored cells have no entry.
  std::map<std::size_t, CellInfo> info_;
  std::unordered_map<NetId, std::size_t> driver_;
  std::set<NetId> read_;
  std::unordered_map<NetId, int> signal_;
  std::vector<std::size_t> register_cells_;
};

}  // namespace

// The Extractor lives for this one expression. A Refusal passes through to the caller, so a Design
// is returned whole or not at all.
Design extract_design(const Netlist& netlist) { return Extractor(netlist).run(); }

}  // namespace galfit
