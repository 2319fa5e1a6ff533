/*
 * Writes a Verilog module that behaves as a decoded fuse map does: rows of the AND array become
 * product terms, and output cells become sums, flip-flops and tri-state drives. pins_in_loops()
 * and pin_names() do their analysis while a Modeller is constructed. Its run() then appends text
 * to out_ in a fixed order: header, ports, pin levels and registers, shared rows, cells. The order
 * matters, as shared_rows() sets the flags that flip_flop_text() reads. level_read() ties the
 * steps together: it decides which pins get a wire in pins(), and so which wires olmc() may have
 * to drive.
 */
#include "model.h"

#include <algorithm>
#include <cctype>

#include "names.h"

namespace galfit {

namespace {

// The wire for the level read at a pin, kept apart from the port there: pin 19 may have a port p19
// while the array reads pin19.
std::string pin_wire(int pin) { return "pin" + std::to_string(pin); }
std::string flip_flop(int pin) { return "q" + std::to_string(pin); }

// Whether a row that can be true uses this pin's signal or its complement. A negative column means
// that the pin does not feed the array in this mode.
bool column_read(const DeviceConfig& config, int pin) {
  const DeviceLayout& device = config.layout();
  int column = column_of_pin(device, config.mode, pin);
  if (column < 0) return false;
  // Two adjacent columns carry a signal and its complement, so column 4 gives the mask 0x30, which
  // is columns 4 and 5.
  Row mask = Row{3} << column;
  // A false row may have column bits set, yet product() writes it as a constant 0, so it does not
  // count as reading anything.
  auto reads = [mask](Row row) { return !row_is_false(row) && (row & mask); };
  for (const OlmcConfig& o : config.olmcs) {
    // The enable row counts only where the cell is enabled by a row; in the other cases
    // enable_text() ignores it.
    if (o.enable == Enable::Row && reads(o.enable_row)) return true;
    if (std::any_of(o.products.begin(), o.products.end(), reads)) return true;
  }
  return device.family == Family::V10 && (reads(config.reset) || reads(config.preset));
}

// The combinational cells that drive their pins, each with the cells
// whose pins its sum or enable reads back: a cell that reaches itself is
// in a loop of logic.  A flip-flop's /Q breaks a loop; a cell that never
// drives its pin reads the world outside.
std::vector<int> pins_in_loops(const DeviceConfig& config) {
  const DeviceLayout& device = config.layout();
  auto live = [&config](int i) {
    const OlmcConfig& o = config.olmcs[static_cast<std::size_t>(i)];
    return !o.registered && o.enable != Enable::Never;
  };
  std::vector<std::vector<int>> reads(static_cast<std::size_t>(device.olmc_count));
  for (int i = 0; i < device.olmc_count; ++i) {
    if (!live(i)) continue;
    const OlmcConfig& o = config.olmcs[static_cast<std::size_t>(i)];
    // A copy, because the enable row is added to it: a cell whose enable depends on its own pin is
    // in a loop as well.
    std::vector<Row> rows = o.products;
    if (o.enable == Enable::Row) rows.push_back(o.enable_row);
    for (int j = 0; j < device.olmc_count; ++j) {
      int column = column_of_pin(device, config.mode, device.olmcs[j].pin);
      if (!live(j) || column < 0) continue;
      Row mask = Row{3} << column;
      if (std::any_of(rows.begin(), rows.end(),
                      [mask](Row row) { return !row_is_false(row) && (row & mask); }))
        reads[static_cast<std::size_t>(i)].push_back(j);
    }
  }
  std::vector<int> pins;
  for (int i = 0; i < device.olmc_count; ++i) {
    std::vector<bool> seen(reads.size(), false);
    // The search starts from what cell i reads and not from i itself, so reaching i proves a path
    // back. If 0 reads 1 and 1 reads 0, the search from 0 pops 1, pushes 0, pops 0 and reports a
    // loop.
    std::vector<int> stack = reads[static_cast<std::size_t>(i)];
    bool loop = false;
    while (!stack.empty() && !loop) {
      int j = stack.back();
      stack.pop_back();
      loop = j == i;
      // Needed for an end to the search when cell i reads a loop that it is not part of: if 2
      // reads 0, and 0 and 1 read each other, the stack would otherwise never empty.
      if (seen[static_cast<std::size_t>(j)]) continue;
      seen[static_cast<std::size_t>(j)] = true;
      for (int k : reads[static_cast<std::size_t>(j)]) stack.push_back(k);
    }
    if (loop) pins.push_back(device.olmcs[i].pin);
  }
  // Cells need not be numbered in pin order, and the header lists the pins ascending.
  std::sort(pins.begin(), pins.end());
  return pins;
}

// Holds references to the configuration and the notes, so both must outlive it. As run() appends
// to out_ without clearing it, one object writes one model.
class Modeller {
 public:
  Modeller(const DeviceConfig& config, const DesignNotes& notes, PortNames names)
      : config_(config),
        notes_(notes),
        by_pin_(names == PortNames::ByPin),
        device_(config.layout()),
        names_(pin_names(config, notes)),
        loops_(pins_in_loops(config)) {}

  std::string run(const std::string& source, const std::string& tool) {
    header(source, tool);
    ports();
    pins();
    shared_rows();
    for (int i = 0; i < device_.olmc_count; ++i) olmc(i);
    out_ += "endmodule\n";
    return out_;
  }

 private:
  // A pin without an output cell gives a negative index, which must be ruled out before
  // olmc_drives() is asked.
  bool drives(int pin) const {
    int olmc = olmc_of_pin(device_, pin);
    return olmc >= 0 && olmc_drives(config_, olmc);
  }

  bool power(int pin) const { return pin == device_.ground_pin || pin == device_.power_pin; }

  // The one test for whose names the ports carry. The module name, the declarations and port_of()
  // must agree on it, or the assigns would name ports that were never declared.
  bool design_ports() const { return notes_.present() && !by_pin_; }

  std::string module_name() const {
    if (design_ports()) return notes_.module;
    std::string name = device_.name;
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
  }

  void header(const std::string& source, const std::string& tool) {
    // The source name lands in a // comment, which a line break in it would end early; hence
    // printable().
    out_ += "// Verilog model of the " + std::string(device_.name) + " fuse map " +
            printable(source) + ", written by " + tool + ".\n";
    out_ += "// The AND array, the output cells and their flip-flops as the device has them;\n";
    out_ += device_.family == Family::Pal
                ? "// every flip-flop takes pin 1's rising edge and powers up undefined, as a\n"
                  "// bipolar PAL's do.\n"
                : "// every flip-flop powers up cleared (Q = 0) and takes pin 1's rising edge.\n";
    if (device_.family == Family::V8)
      out_ += std::string("// ") + mode_name(config_.mode) + " mode.\n";
    if (!loops_.empty()) {
      std::string pins;
      // Pins 15, 16 and 17 come out as "15, 16 and 17": nothing goes before the first, " and "
      // before the last, and a comma before those between.
      for (std::size_t i = 0; i < loops_.size(); ++i)
        pins += (i ? (i + 1 == loops_.size() ? " and " : ", ") : "") + std::to_string(loops_[i]);
      out_ += std::string("// A loop: ") + (loops_.size() == 1 ? "pin " : "pins ") + pins +
              (loops_.size() == 1 ? " reads its" : " read their") +
              " own logic back through the array (a latch made of gates?).\n";
      if (by_pin_)
        out_ += "// Each is cut where the array reads it back: that level is the input pN_back.\n";
    }
  }

  // Loops are cut only in a model with ports by pin. With the design's ports the feedback stays
  // closed inside the module.
  bool cut(int pin) const {
    return by_pin_ && std::find(loops_.begin(), loops_.end(), pin) != loops_.end();
  }

  // The design's ports from the notes, else pN for every pin but power.
  void ports() {
    std::vector<std::string> names;
    std::string declarations;
    if (design_ports()) {
      for (const PortNote& port : notes_.ports) {
        names.push_back(port.name);
        std::string range = port.shape.range();
        declarations += "  " + std::string(direction_word(port.direction)) +
                        (range.empty() ? "" : " " + range) + " " + port.name + ";\n";
      }
    } else {
      for (int pin = 1; pin <= device_.pins; ++pin) {
        if (power(pin)) continue;
        std::string name = "p" + std::to_string(pin);
        names.push_back(name);
        // A pin the array reads back while it may float is both; a
        // registered one's flip-flop feeds the array, not the pin.
        std::string direction = by_pin_ && socket_output_pin(device_.pins, pin) ? "inout"
                                : !drives(pin)                                  ? "input"
                                : floats(pin) && level_read(pin)                ? "inout"
                                                                                : "output";
        declarations += "  " + direction + " " + name + ";\n";
        // The loop's feedback becomes an input of its own: the cell still drives pN, while the
        // array reads pN_back.
        if (cut(pin)) {
          names.push_back(name + "_back");
          declarations += "  input " + name + "_back;\n";
        }
      }
    }
    // The header lists bare names and the directions follow in the body, so each name pushed above
    // needs its declaration too.
    out_ += "module " + module_name() + " (";
    for (std::size_t i = 0; i < names.size(); ++i) out_ += (i ? ", " : "") + names[i];
    out_ += ");\n" + declarations + "\n";
  }

  // Call it only for a pin with an output cell: for another pin the index is negative and the cast
  // would turn it into a huge one.
  bool floats(int pin) const {
    const OlmcConfig& o = config_.olmcs[static_cast<std::size_t>(olmc_of_pin(device_, pin))];
    return o.enable != Enable::Always;
  }

  // The port bit on PIN, or "" for none.
  std::string port_of(int pin) const {
    if (!design_ports()) return power(pin) ? "" : "p" + std::to_string(pin);
    // A pin can have a name without being a port. The name then serves only as a label in
    // comments, and no port is reported.
    return names_.port[static_cast<std::size_t>(pin)] ? names_.name[static_cast<std::size_t>(pin)]
                                                      : "";
  }

  // Whether anything reads PIN's level: the array, the clock, pin 11.
  bool level_read(int pin) const {
    bool clocked = false, enabled_by_pin = false;
    for (const OlmcConfig& o : config_.olmcs) {
      clocked = clocked || o.registered;
      enabled_by_pin = enabled_by_pin || o.enable == Enable::Pin;
    }
    // Pin 1 is a clock only if some cell is registered. In a wholly combinational map it falls
    // through to the array test like any other input.
    if (pin == kClockPin && clocked) return true;
    if (pin == device_.enable_pin && enabled_by_pin) return true;
    int olmc = olmc_of_pin(device_, pin);
    // A registered cell feeds its flip-flop back to the array, so the array's use of its column
    // says nothing about the level at the pin.
    if (olmc >= 0 && config_.olmcs[static_cast<std::size_t>(olmc)].registered)
      return false;  // reads /Q
    return column_read(config_, pin);
  }

  // The level of each pin read: an input port, an output's own port, or a
  // tie low for a pin the design has no port on.  Then the flip-flops.
  void pins() {
    out_ += "  // The levels of the pins that the array, the clock or the enable read.\n";
    for (int pin = 1; pin <= device_.pins; ++pin) {
      if (power(pin) || !level_read(pin)) continue;
      std::string port = port_of(pin);
      int olmc = olmc_of_pin(device_, pin);
      bool driven_here = olmc >= 0 && olmc_drives(config_, olmc);
      // The order is the rule: a cut pin reads its _back input even though it has a port. A driven
      // pin without a port gets a bare wire, which olmc() assigns later; an undriven one is tied
      // low, so that it does not float.
      std::string level = cut(pin)        ? port + "_back"
                          : !port.empty() ? port
                          : driven_here   ? ""
                                          : "1'b0";
      out_ += "  wire " + pin_wire(pin) + (level.empty() ? "" : " = " + level) + ";\n";
    }
    bool any = false;
    for (int i = 0; i < device_.olmc_count; ++i) {
      if (!config_.olmcs[static_cast<std::size_t>(i)].registered) continue;
      bool undefined = device_.family == Family::Pal;
      // The heading is written just before the first register, so a map without flip-flops has
      // none.
      if (!any)
        out_ += undefined ? "\n  // The flip-flops, undefined at power-up.\n"
                          : "\n  // The flip-flops, cleared at power-up.\n";
      any = true;
      out_ += "  reg " + flip_flop(device_.olmcs[i].pin) + (undefined ? "" : " = 1'b0") + ";\n";
    }
    out_ += "\n";
  }

  // The array's signal on COLUMN: a pin's level or a flip-flop's /Q.
  std::string column_text(int column) const {
    // A signal with a cell index is that cell's flip-flop, fed back inverted; without one it is a
    // pin's level.
    ColumnSignal signal = column_signal(config_, column);
    std::string value = signal.olmc >= 0 ? "~" + flip_flop(signal.pin) : pin_wire(signal.pin);
    if (!(column & 1)) return value;
    // An odd column is the complement of the one before it. Complementing ~q19 strips the tilde,
    // which gives q19 and not ~~q19.
    return value[0] == '~' ? value.substr(1) : "~" + value;
  }

  // A set bit puts that column into the product. Bits 0 and 3 give the signal of column 0 ANDed
  // with that of column 3, which is a complement. A row with no bits set is an empty AND, hence
  // 1'b1, so false rows have to be caught first.
  std::string product(Row row) const {
    if (row_is_false(row)) return "1'b0";
    std::string text;
    for (int c = 0; c < device_.columns; ++c) {
      if ((row >> c) & 1) text += (text.empty() ? "" : " & ") + column_text(c);
    }
    return text.empty() ? "1'b1" : text;
  }

  // False rows add nothing to an OR and are left out; if none remain, the sum is 1'b0. A product
  // gets parentheses only if it holds a space, that is, more than one term.
  std::string sum(const std::vector<Row>& rows) const {
    std::string text;
    for (Row row : rows) {
      if (row_is_false(row)) continue;
      std::string p = product(row);
      text += (text.empty() ? "" : "\n      | ") +
              (p.find(' ') == std::string::npos ? p : "(" + p + ")");
    }
    return text.empty() ? "1'b0" : text;
  }

  void shared_rows() {
    if (device_.family != Family::V10) return;
    // Must run before any cell is written: flip_flop_text() names ar and sp only where these flags
    // are set, and the wires are declared only then. A row that is always false counts as absent.
    has_reset_ = !row_is_false(config_.reset);
    has_preset_ = !row_is_false(config_.preset);
    if (!has_reset_ && !has_preset_) return;
    out_ += "  // AR resets every flip-flop at once; SP presets them at the clock.\n";
    if (has_reset_) out_ += "  wire ar = " + product(config_.reset) + ";\n";
    if (has_preset_) out_ += "  wire sp = " + product(config_.preset) + ";\n";
    out_ += "\n";
  }

  std::string enable_text(const OlmcConfig& o) const {
    switch (o.enable) {
      case Enable::Always: return "1'b1";
      case Enable::Never: return "1'b0";
      // The enable pin is active low, hence the inversion.
      case Enable::Pin: return "~" + pin_wire(device_.enable_pin);
      case Enable::Row: return product(o.enable_row);
    }
    return "1'b0";
  }

  void olmc(int index) {
    const OlmcConfig& o = config_.olmcs[static_cast<std::size_t>(index)];
    int pin = device_.olmcs[index].pin;
    if (!o.registered && o.enable == Enable::Never) return;  // an input, or unused
    std::string n = std::to_string(pin);
    std::string label = names_.name[static_cast<std::size_t>(pin)];
    out_ += "  // Pin " + n + (label.empty() ? "" : " (" + label + ")") + ": " +
            (o.registered ? "registered" : "combinational") + ", active " +
            (o.active_high ? "high" : "low") + ".\n";
    // Declared for registered and combinational cells alike: the first clock it into the
    // flip-flop, the others drive the pin from it.
    out_ += "  wire sum" + n + " = " + sum(o.products) + ";\n";
    std::string value;
    if (o.registered) {
      flip_flop_text(o, pin);
      // Outside the GAL22V10 family the pin shows /Q whatever the polarity, which was already
      // applied before D. With the GAL22V10 the polarity is chosen here, after the flip-flop: Q
      // for active high, /Q for active low.
      value =
          device_.family != Family::V10 || !o.active_high ? "~" + flip_flop(pin) : flip_flop(pin);
    } else {
      value = o.active_high ? "sum" + n : "~sum" + n;
    }
    // The sum and the flip-flop are already written at this point, since the array may still read
    // /Q; only the drive is left out.
    if (o.enable == Enable::Never) {  // a buried register: its pin floats
      out_ += "\n";
      return;
    }
    std::string drive = "oe" + n + " ? " + value + " : 1'bz";
    out_ += "  wire oe" + n + " = " + enable_text(o) + ";\n";
    std::string port = port_of(pin);
    // These three cases mirror pins(): a port is driven directly; without a port, the bare wire
    // declared there gets its only driver here; and if nothing reads the level, the drive has
    // nowhere to go.
    if (!port.empty())
      out_ += "  assign " + port + " = " + drive + ";\n\n";
    else if (level_read(pin))
      out_ += "  assign " + pin_wire(pin) + " = " + drive + ";\n\n";
    else
      out_ += "\n";
  }

  // A V8 family's XOR sits before D; the GAL22V10's flip-flop takes the
  // sum, AR and SP.
  void flip_flop_text(const OlmcConfig& o, int pin) {
    std::string n = std::to_string(pin);
    std::string q = flip_flop(pin);
    if (device_.family != Family::V10) {
      // Active high stores the inverted sum because the pin shows /Q: a sum of 1 clocks 0 into q,
      // and the pin reads 1.
      out_ += "  always @(posedge " + pin_wire(kClockPin) + ") " + q +
              " <= " + (o.active_high ? "~" : "") + "sum" + n + ";\n";
      return;
    }
    // Listing ar in the sensitivity makes the reset act without a clock edge. sp is left out of
    // the list, so it takes effect only at the clock.
    out_ +=
        "  always @(posedge " + pin_wire(kClockPin) + (has_reset_ ? " or posedge ar" : "") + ")\n";
    std::string indent = "    ";
    // Reset is tested ahead of preset, so it wins when both are true. Each branch ends in "else "
    // and the next piece continues that line; with both rows present the text is an if, else if,
    // else chain.
    if (has_reset_) {
      out_ += indent + "if (ar) " + q + " <= 1'b0;\n" + indent + "else ";
    } else {
      out_ += indent;
    }
    if (has_preset_) out_ += "if (sp) " + q + " <= 1'b1;\n" + indent + "else ";
    out_ += q + " <= sum" + n + ";\n";
  }

  const DeviceConfig& config_;
  const DesignNotes& notes_;
  bool by_pin_;
  const DeviceLayout& device_;
  // Indexed by pin number, not by cell.
  PinNames names_;
  std::vector<int> loops_;
  // Both stay false for families without shared rows, where shared_rows() returns before setting
  // them.
  bool has_reset_ = false;
  bool has_preset_ = false;
  std::string out_;
};

}  // namespace

// A fresh Modeller for each call, so nothing carries over from one model to the next.
std::string model_text(const DeviceConfig& config, const DesignNotes& notes,
                       const std::string& source, const std::string& tool, PortNames names) {
  return Modeller(config, notes, names).run(source, tool);
}

}  // namespace galfit
