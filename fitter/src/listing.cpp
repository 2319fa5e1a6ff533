/*
 * Writes a device configuration as readable equations. Lister appends each section to out_, and
 * run fixes their order: title, legend, pin drawing, a block for each listed output and, for the
 * V10 family, the two shared rows. Drawing and equations take their names from the same names_,
 * whose flip flags decide with the configuration where a "!" is printed. Since out_ is never
 * cleared, listing_text makes a new Lister for each call.
 */
#include "listing.h"

#include <algorithm>
#include <cstdio>

#include "names.h"

namespace galfit {

namespace {

constexpr const char* kLegend =
    "! is NOT, * is AND, + is OR; := is a register's value after the clock.";
constexpr const char* kNotch = "\\/";

// Text already as wide as WIDTH or wider is returned whole, never cut.
std::string padded_left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string number(int value, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%*d", width, value);
  return text;
}

class Lister {
 public:
  Lister(const DeviceConfig& config, const DesignNotes& notes)
      : config_(config),
        notes_(notes),
        device_(config.layout()),
        names_(pin_names(config, notes)) {}

  std::string run(const std::string& source) {
    title(source);
    out_ += std::string(kLegend) + "\n\n";
    drawing();
    // Outputs come in pin order, not in the order of the olmcs array. The test for a negative
    // index must come first, because listed uses the value as an index.
    for (int pin = 1; pin <= device_.pins; ++pin) {
      int olmc = olmc_of_pin(device_, pin);
      if (olmc >= 0 && listed(olmc)) output(olmc);
    }
    shared_rows();
    return out_;
  }

 private:
  void title(const std::string& path) {
    std::string source = printable(path);
    std::string where = device_.name;
    if (device_.family == Family::V8)
      where += std::string(", ") + mode_name(config_.mode) + " mode";
    if (notes_.present())
      out_ += "Equations of " + notes_.module + " in a " + where + ", from " + source + "\n";
    else
      out_ += "Equations of the fuse map " + source + ": " + where + "\n";
  }

  // What the drawing writes beside a pin.
  std::string label(int pin) const {
    // The supply pins come before any name. After them a design name wins over the role in the
    // notes, and an empty result makes drawing leave out the pin's lead.
    if (pin == device_.ground_pin) return "GND";
    if (pin == device_.power_pin) return "VCC";
    std::size_t p = static_cast<std::size_t>(pin);
    if (!names_.name[p].empty()) return names_.name[p];
    auto role = notes_.pins.find(pin);
    if (role != notes_.pins.end() && role->second != "(unused)") return role->second;
    return "";
  }

  // A DIP outline: pins 1 to N/2 down the left, the rest up the right.
  void drawing() {
    // Each row must fill these 16 columns: 3 for the left number, 10 spaces, 2 for the right
    // number and 1 space. A change to one width needs a change to the others.
    constexpr std::size_t kBody = 16;  // between the outline's sides
    int half = device_.pins / 2;
    std::size_t left = 0;
    for (int pin = 1; pin <= half; ++pin) left = std::max(left, label(pin).size());
    // Two columns more than the longest left label, matching the "  " or " -" before each row's
    // side, so that the corners stand above the sides.
    std::string margin(left + 2, ' ');
    std::string name = device_.name;
    // Two bars of 7 and the two-character notch make up the 16 columns.
    std::string bar((kBody - 2) / 2, '-');
    // Centres the name over the 18 columns of the outline: 8 characters get 5 spaces. The
    // subtraction is unsigned, so a name must not be longer than 18.
    out_ += margin + std::string((kBody + 2 - name.size()) / 2, ' ') + name + "\n";
    out_ += margin + "+" + bar + kNotch + bar + "+\n";
    for (int row = 1; row <= half; ++row) {
      // Pins facing each other add up to pins + 1: with 24 pins, row 1 has 1 and 24, row 12 has 12
      // and 13.
      int right_pin = device_.pins + 1 - row;
      std::string l = label(row);
      std::string r = label(right_pin);
      out_ += padded_left(l, left) + (l.empty() ? "  |" : " -|") + number(row, 3) +
              std::string(kBody - 6, ' ') + number(right_pin, 2) + " |" +
              (r.empty() ? "" : "- " + r) + "\n";
    }
    out_ += margin + "+" + std::string(kBody, '-') + "+\n\n";
  }

  // An output is left out only when it is never enabled, has no register and all its products are
  // false.
  bool listed(int olmc) const {
    const OlmcConfig& o = config_.olmcs[static_cast<std::size_t>(olmc)];
    if (o.enable != Enable::Never || o.registered) return true;
    for (Row row : o.products) {
      if (!row_is_false(row)) return true;
    }
    return false;
  }

  std::string literal_text(const PinLiteral& literal) const {
    std::size_t p = static_cast<std::size_t>(literal.pin);
    std::string name = names_.name[p].empty() ? "p" + std::to_string(literal.pin) : names_.name[p];
    // The two flags cancel: a complemented literal of a flipped pin prints without "!", and a true
    // literal of a flipped pin prints with it.
    bool complement = literal.complement != names_.flip[p];
    return (complement ? "!" : "") + name;
  }

  std::string product_text(Row row) const {
    std::vector<PinLiteral> literals = literals_of_row(config_, row);
    // A product without literals has nothing to make it false, so it is the constant 1.
    if (literals.empty()) return "1";
    // Sorted by pin for a steady reading order; being stable, the sort keeps two literals of one
    // pin as literals_of_row gave them.
    std::stable_sort(literals.begin(), literals.end(),
                     [](const PinLiteral& a, const PinLiteral& b) { return a.pin < b.pin; });
    std::string text;
    for (const PinLiteral& l : literals) text += (text.empty() ? "" : " * ") + literal_text(l);
    return text;
  }

  std::string sum_text(const std::vector<Row>& rows, std::size_t indent) const {
    std::string text;
    for (Row row : rows) {
      if (row_is_false(row)) continue;
      text += (text.empty() ? "" : "\n" + std::string(indent, ' ') + "+ ") + product_text(row);
    }
    // With every row false the sum is the constant 0.
    return text.empty() ? "0" : text;
  }

  std::string enable_text(const OlmcConfig& o) const {
    switch (o.enable) {
      case Enable::Always: return "always enabled";
      case Enable::Never: return "never enabled";
      case Enable::Pin: return "enabled by pin " + std::to_string(device_.enable_pin) + " low";
      case Enable::Row: return "enabled by its OE product";
    }
    return "";
  }

  void output(int olmc) {
    const OlmcConfig& o = config_.olmcs[static_cast<std::size_t>(olmc)];
    int pin = device_.olmcs[olmc].pin;
    std::size_t p = static_cast<std::size_t>(pin);
    std::string name = names_.name[p].empty() ? "p" + std::to_string(pin) : names_.name[p];
    int used = 0;
    // Adds 1 for each row that is not false, the same test by which sum_text chooses the rows it
    // prints.
    for (Row row : o.products) used += !row_is_false(row);
    out_ += "pin " + std::to_string(pin) + " " + name + ": " +
            (o.registered ? "registered" : "combinational") + ", active " +
            (o.active_high ? "high" : "low") + ", " + enable_text(o) + ", " + std::to_string(used) +
            " of " + std::to_string(o.products.size()) + " products\n";
    // Reads as (!active_high) != flip: an active-low output gets a "!" unless its name is flipped,
    // and then the two inversions cancel.
    bool complement = !o.active_high != names_.flip[p];
    std::string left =
        "  " + std::string(complement ? "!" : "") + name + (o.registered ? " := " : " = ");
    // The indent is two less than the left side, leaving room for "+ " so that products line up.
    // After "  q = ", 6 characters, the plus follows 4 spaces and its product starts in the same
    // column as the first.
    out_ += left + sum_text(o.products, left.size() - 2) + "\n";
    if (o.enable == Enable::Row) out_ += "  " + name + ".oe = " + product_text(o.enable_row) + "\n";
    out_ += "\n";
  }

  void shared_rows() {
    if (device_.family != Family::V10) return;
    out_ += "AR, the asynchronous reset of every flip-flop: " + row_or_never(config_.reset) + "\n";
    out_ += "SP, the synchronous preset of every flip-flop: " + row_or_never(config_.preset) + "\n";
  }

  // product_text does not test for a false row itself, so that is done here first.
  std::string row_or_never(Row row) const {
    return row_is_false(row) ? "0 (never)" : product_text(row);
  }

  const DeviceConfig& config_;
  const DesignNotes& notes_;
  const DeviceLayout& device_;
  PinNames names_;
  std::string out_;
};

}  // namespace

std::string listing_text(const DeviceConfig& config, const DesignNotes& notes,
                         const std::string& source) {
  return Lister(config, notes).run(source);
}

}  // namespace galfit
