/*
 * Builds a Verilog module out of a jedutil equation listing. verilog_of_jedutil hands the text to
 * a Converter, whose run has parse sort it into named equations and the shared preset and reset
 * terms, then writes the ports, a wire for each pin and the logic of each listed cell. Literals
 * come from the listing, while the fuse map decides which rows hold no literal and so are
 * constantly true. The notes supply the names and say which pins the module may drive.
 */
#include "jedutil_reading.h"

#include <cctype>
#include <map>
#include <stdexcept>
#include <sstream>
#include <vector>

namespace galfit_test {

namespace {

// An equation as jedutil prints it: "/o19 = a & b +" and its indented
// continuation lines; "rf17 := ..." for a register; "o19.oe = ...".
struct Equation {
  bool negated = false;
  bool registered = false;
  std::string text;  // the right-hand side, its lines joined
};

struct Listing {
  std::map<std::string, Equation> equations;  // by "o19", "rf17", "o19.oe"
  std::string preset, reset;
};

// "/o19 = ..." or "rf17 := ..." or "o19.oe = ...": the equation's start.
bool equation_start(const std::string& line, std::string& name, Equation& e) {
  // Index of the name's first letter, 1 after a slash, so it doubles as the negation flag below:
  // "/o19 = a" gives the name o19 and negated true.
  std::size_t at = line[0] == '/' ? 1 : 0;
  std::size_t space = line.find(' ', at);
  if (space == std::string::npos || !std::isalpha(static_cast<unsigned char>(line[at])))
    return false;
  name = line.substr(at, space - at);
  std::string rest = line.substr(space + 1);
  bool registered = rest.rfind(":=", 0) == 0;
  if (!registered && rest.rfind("=", 0) != 0) return false;
  e.negated = at == 1;
  e.registered = registered;
  // One past the equals sign, which is 2 for ":=" and 1 for "=". A line with nothing after the
  // sign gives empty text, which cell_text takes as never enabled for an .oe equation.
  std::size_t text = rest.find('=') + 1;
  e.text = text < rest.size() ? rest.substr(text) : "";
  return true;
}

Listing parse(const std::string& listing) {
  Listing l;
  std::istringstream in(listing);
  std::string section;
  Equation* current = nullptr;
  std::string* shared = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line == "Equations:") section = "equations";
    // The comma keeps both assignments under the if, so shared is set whenever section is preset
    // or reset and can be dereferenced below.
    if (line == "Synchronous Preset:") section = "preset", shared = &l.preset;
    if (line == "Asynchronous Reset:") section = "reset", shared = &l.reset;
    std::string name;
    Equation e;
    if (section == "equations" && !line.empty() && line[0] != ' ' &&
        equation_start(line, name, e)) {
      // The pointer stays good while later equations are added, because a std::map does not move
      // its elements. A name listed twice keeps its last equation.
      current = &(l.equations[name] = e);
    } else if (section == "equations" && current && !line.empty() && line[0] == ' ') {
      current->text += " " + line;
    } else if ((section == "preset" || section == "reset") && !line.empty() && line.back() != ':') {
      *shared += " " + line;
    } else {
      // A heading or blank line ends the equation, so a later indented line is not joined to it.
      current = nullptr;
    }
  }
  return l;
}

// The tests' own tables of the devices' cells and control fuses.
struct Cell {
  int pin;
  int first_row;
  // Includes the output-enable row where the cell has one: the GAL22V10's pin 23 has rows 1 to 9,
  // with row 1 the enable and 2 to 9 the sum.
  int rows;
};

struct OwnDevice {
  const char* name;  // as jedutil names it
  int pins;
  int columns;
  std::vector<Cell> cells;
  bool big;  // the GAL22V10: AR and SP rows, S0 and S1, a flip-flop shows Q
  // Fuse numbers. ac1 starts a run of one fuse per cell and ptd a run of one per row; syn and ac0
  // are single fuses. They are 0, and not read, for the GAL22V10 and the PALs.
  int ac1, ptd, syn, ac0;
  int enable_pin;           // what jedutil calls OE
  bool pal = false;         // no control fuse: its cells are as its type makes them
  unsigned registered = 0;  // a PAL's: bit i for cell i
};

// The order matters: a cell's place in the list picks its AC1 fuse and its bit in a PAL's
// registered mask.
const std::vector<Cell> k16Cells = {{19, 0, 8},  {18, 8, 8},  {17, 16, 8}, {16, 24, 8},
                                    {15, 32, 8}, {14, 40, 8}, {13, 48, 8}, {12, 56, 8}};
const std::vector<Cell> k20Cells = {{22, 0, 8},  {21, 8, 8},  {20, 16, 8}, {19, 24, 8},
                                    {18, 32, 8}, {17, 40, 8}, {16, 48, 8}, {15, 56, 8}};
// Rows 0 and 131 belong to no cell: run reads them as the shared reset and preset rows.
const std::vector<Cell> k22Cells = {{23, 1, 9},    {22, 10, 11}, {21, 21, 13}, {20, 34, 15},
                                    {19, 49, 17},  {18, 66, 17}, {17, 83, 15}, {16, 98, 13},
                                    {15, 111, 11}, {14, 122, 9}};

// In the mask, 0x3C sets bits 2 to 5, which are pins 17 down to 14 in k16Cells and 20 down to 17
// in k20Cells.
OwnDevice pal(const char* name, bool wide, unsigned registered) {
  return {
      name,           wide ? 24 : 20, wide ? 40 : 32, wide ? k20Cells : k16Cells, false, 0, 0, 0, 0,
      wide ? 13 : 11, true,           registered};
}

// Control fuses: AC1, PTD, SYN, AC0; the registered outputs' enable pin.
const OwnDevice kOwnDevices[] = {
    {"GAL16V8", 20, 32, k16Cells, false, 2120, 2128, 2192, 2193, 11},
    {"GAL20V8", 24, 40, k20Cells, false, 2632, 2640, 2704, 2705, 13},
    {"GAL22V10", 24, 44, k22Cells, true, 0, 0, 0, 0, 0},
    // Registered: PAL16R4 pins 14 to 17, R6 13 to 18; PAL20R4 17 to 20,
    // R6 16 to 21.
    pal("PAL16L8", false, 0x00),
    pal("PAL16R4", false, 0x3C),
    pal("PAL16R6", false, 0x7E),
    pal("PAL16R8", false, 0xFF),
    pal("PAL20L8", true, 0x00),
    pal("PAL20R4", true, 0x3C),
    pal("PAL20R6", true, 0x7E),
    pal("PAL20R8", true, 0xFF),
};

// Returns a reference into the static table, so the Converter can keep it. Names must match
// exactly, case included.
const OwnDevice& own_device(const std::string& name) {
  for (const OwnDevice& d : kOwnDevices) {
    if (name == d.name) return d;
  }
  throw std::invalid_argument("no such device " + name);
}

class Converter {
 public:
  Converter(const OwnJedec& map, const OwnNotes& notes, const std::string& device)
      : map_(map), notes_(notes), device_(own_device(device)), big_(device_.big) {}

  std::string run(const std::string& text) {
    Listing listing = parse(text);
    std::ostringstream v;
    v << "module " << notes_.module << " (";
    for (std::size_t i = 0; i < notes_.port_names.size(); ++i)
      v << (i ? ", " : "") << notes_.port_names[i];
    v << ");\n";
    for (const std::string& port : notes_.ports) v << "  " << port << ";\n";
    int pins = device_.pins;
    // A pin with no port bit is held low, unless a cell drives it (a node).
    for (int pin = 1; pin <= pins; ++pin) {
      auto bit = notes_.pin_bits.find(pin);
      // Only an "o" equation counts. A registered cell with no port bit gets no assign in
      // cell_text, so its pin wire is held low here, and its feedback is read from the flip-flop
      // instead.
      bool driven = listing.equations.count("o" + std::to_string(pin)) != 0;
      v << "  wire p" << pin;
      if (bit != notes_.pin_bits.end())
        v << " = " << bit->second;
      else if (!driven)
        v << " = 1'b0";
      v << ";\n";
    }
    std::string ar = shared_row(listing.reset, 0), sp = shared_row(listing.preset, 131);
    if (big_) v << "  wire ar = " << ar << ";\n  wire sp = " << sp << ";\n";
    for (const Cell& cell : device_.cells) {
      for (const char* kind : {"rf", "o"}) {
        auto found = listing.equations.find(kind + std::to_string(cell.pin));
        if (found != listing.equations.end()) cell_text(v, cell, found->second, listing);
      }
    }
    v << "endmodule\n";
    return v.str();
  }

 private:
  // Throws std::out_of_range when the map is shorter than the device needs.
  int fuse(int index) const { return map_.fuses.at(static_cast<std::size_t>(index)); }

  // A row that connects nothing is always true (and enabled, on a V8).
  bool row_true(int row) const {
    // A 0 is a connected literal, so one 0 makes the row depend on an input. On a V8 the row's PTD
    // fuse must be 1 as well: row 3 of a GAL16V8 needs fuses 96 to 127 and fuse 2131 all at 1.
    int width = device_.columns;
    for (int c = 0; c < width; ++c) {
      if (!fuse(row * width + c)) return false;
    }
    return big_ || device_.pal || fuse(device_.ptd + row);
  }

  std::string shared_row(const std::string& listed, int row) const {
    if (!big_) return "1'b0";
    // Checked before the listing, which leaves out a row without literals; otherwise a constant 1
    // would be taken for a constant 0.
    if (row_true(row)) return "1'b1";
    return listed.empty() ? "1'b0" : expression(listed);
  }

  // A V8's mode from SYN and AC0; which of a cell's rows are its sum.
  bool cell_has_oe_row(const Cell& cell) const {
    if (big_) return true;
    // The index comes from the address, so the cell must be an element of device_.cells and not a
    // copy.
    int index = static_cast<int>(&cell - device_.cells.data());
    if (device_.pal) return !((device_.registered >> index) & 1);
    bool syn = fuse(device_.syn), ac0 = fuse(device_.ac0), ac1 = fuse(device_.ac1 + index);
    if (syn && !ac0) return false;  // simple
    if (syn && ac0) return true;    // complex
    return ac1;                     // registered: a combinational cell
  }

  // One true row makes the whole sum 1, whatever the listing shows. The enable row is skipped,
  // since it is no part of the sum: with an enable, pin 18 of a GAL16V8 is checked from row 9 to
  // row 15.
  bool any_sum_row_true(const Cell& cell) const {
    int first = cell.first_row + (cell_has_oe_row(cell) ? 1 : 0);
    for (int row = first; row < cell.first_row + cell.rows; ++row) {
      if (row_true(row)) return true;
    }
    return false;
  }

  // Maps one listed name to a Verilog operand: "/i2" becomes "~(p2)", and "rf17" becomes "~q17" on
  // a GAL22V10 but "s17" elsewhere, where the register already holds the pin's level.
  std::string literal(std::string name) const {
    bool negated = name[0] == '/';
    if (negated) name = name.substr(1);
    std::string value;
    if (name == "vcc")
      value = "1'b1";
    else if (name == "gnd")
      value = "1'b0";
    else if (name == "OE")
      value = "~p" + std::to_string(device_.enable_pin);
    else if (name.rfind("rf", 0) == 0)
      value = big_ ? "~q" + name.substr(2) : "s" + name.substr(2);  // the flip-flop's /Q
    else
      value = "p" + name.substr(1);  // iN, oN: the pin's level
    return negated ? "~(" + value + ")" : value;
  }

  // Splits at each plus, then into words, so "/i2 & i3 + o19" becomes "(~(p2) & p3) | (p19)".
  // Empty products, as after a trailing plus, are dropped, and a sum with no product is 0.
  std::string expression(const std::string& text) const {
    std::istringstream products(text);
    std::string sum;
    for (std::string product; std::getline(products, product, '+');) {
      std::istringstream literals(product);
      std::string term;
      for (std::string word; literals >> word;) {
        if (word == "&") continue;
        term += (term.empty() ? "" : " & ") + literal(word);
      }
      if (!term.empty()) sum += (sum.empty() ? "" : " | ") + ("(" + term + ")");
    }
    return sum.empty() ? "1'b0" : sum;
  }

  void cell_text(std::ostringstream& v, const Cell& cell, const Equation& e,
                 const Listing& listing) const {
    std::string n = std::to_string(cell.pin);
    std::string sum = any_sum_row_true(cell) ? "1'b1" : expression(e.text);
    std::string value;
    // Reset acts at once and wins over preset, which waits for the clock on pin 1.
    if (e.registered && big_) {
      v << "  reg q" << n << " = 1'b0;\n"
        << "  always @(posedge p1 or posedge ar) if (ar) q" << n << " <= 1'b0; else if (sp) q" << n
        << " <= 1'b1; else q" << n << " <= " << sum << ";\n";
      // Polarity is applied after the flip-flop, so reset and preset act on q itself: after a
      // reset, a negated output reads 1.
      value = e.negated ? "~q" + n : "q" + n;
    } else if (e.registered) {
      // A V8's pin shows /Q, high at power-up.
      v << "  reg s" << n << " = 1'b1;\n"
        << "  always @(posedge p1) s" << n << " <= " << (e.negated ? "~(" + sum + ")" : sum)
        << ";\n";
      // No inversion here: s is the pin's level, and the polarity went into its next state.
      value = "s" + n;
    } else {
      value = e.negated ? "~(" + sum + ")" : "(" + sum + ")";
    }
    // A registered cell's enable is listed under its "rf" name. With no such equation the output
    // is always on.
    auto oe = listing.equations.find((e.registered ? "rf" : "o") + n + ".oe");
    std::string enable = "1'b1";
    if (oe != listing.equations.end())
      enable = oe->second.text.empty() ? "1'b0" : expression(oe->second.text);
    // An enable row without literals overrides the listing. A registered V8 or PAL cell keeps its
    // listed enable, because its first row is one of its products.
    if (cell_has_oe_row(cell) && row_true(cell.first_row) && !(e.registered && !big_))
      enable = "1'b1";
    // An unnamed combinational cell drives its pin wire and a named one its port bit. A bit of an
    // input port is left undriven, so the cell does not fight the value coming in.
    auto bit = notes_.pin_bits.find(cell.pin);
    if (bit == notes_.pin_bits.end() && !e.registered)
      v << "  assign p" << n << " = " << enable << " ? " << value << " : 1'bz;\n";
    else if (bit != notes_.pin_bits.end() && !is_input(bit->second))
      v << "  assign " << bit->second << " = " << enable << " ? " << value << " : 1'bz;\n";
  }

  // Whether BIT belongs to a port the notes declare an input.
  bool is_input(const std::string& bit) const {
    // Drops the index, so "a[3]" looks up port a; a name without a bracket is kept whole. ports
    // and port_names run in parallel.
    std::string base = bit.substr(0, bit.find('['));
    for (std::size_t i = 0; i < notes_.ports.size(); ++i) {
      if (notes_.port_names[i] == base) return notes_.ports[i].rfind("input", 0) == 0;
    }
    return false;
  }

  // The map and notes are held by reference and must outlive the Converter.
  const OwnJedec& map_;
  const OwnNotes& notes_;
  // Must stay declared before big_, which is initialised from it.
  const OwnDevice& device_;
  bool big_;
};

}  // namespace

// Throws std::invalid_argument for a device that is not in kOwnDevices.
std::string verilog_of_jedutil(const std::string& listing, const OwnJedec& map,
                               const OwnNotes& notes, const std::string& device) {
  return Converter(map, notes, device).run(listing);
}

}  // namespace galfit_test
