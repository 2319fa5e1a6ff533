/*
 * Answers questions about netlists by walking their modules, picking cells by the name of their
 * type and building lines of text. The registers question runs through StateReader, which gathers
 * clock pins and clock buffers cell by cell, traces them at the end of each module and writes the
 * clocks after the last one. The loads question also looks at the source, through a reader the
 * caller supplies, to compare how a signal is tested with the level that loads. The plls question
 * reduces each of two netlists to a list of settings and compares the lists.
 */
#include "netlist_questions.h"

#include <cctype>
#include <map>
#include <sstream>
#include <vector>

namespace flowdata {

namespace {

// A TEXT shorter than START compares as unequal, so no length check is needed.
bool starts_with(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool one_of(const std::string& text, std::initializer_list<const char*> words) {
  for (const char* word : words) {
    if (text == word) return true;
  }
  return false;
}

// yosys's fine-grained cells: $_DFFE_PN0P_ is a flip-flop whose clock
// edge is the letter after its kind (P rising, N falling).
std::string fine_kind(const std::string& type) {
  if (!starts_with(type, "$_")) return "";
  // The search starts at 2 to pass over the underscore of "$_". In $_DFFE_PN0P_ it finds the one
  // at 6, and the four characters from 2 are DFFE.
  std::size_t end = type.find('_', 2);
  return end == std::string::npos ? "" : type.substr(2, end - 2);
}

bool is_fine_flop(const std::string& type) {
  std::string kind = fine_kind(type);
  // The 3 covers "$_" and the underscore after the kind: for DFFE the edge is at 4 + 3 = 7, the P
  // of $_DFFE_PN0P_. The size is checked first, so a short type gives no edge and is no flip-flop.
  char edge = type.size() > kind.size() + 3 ? type[kind.size() + 3] : '\0';
  return one_of(kind,
                {"DFF", "DFFE", "SDFF", "SDFFE", "SDFFCE", "DFFSR", "DFFSRE", "ALDFF", "ALDFFE"}) &&
         (edge == 'N' || edge == 'P');
}

bool is_fine_latch(const std::string& type) {
  return one_of(fine_kind(type), {"DLATCH", "DLATCHSR", "SR"});
}

bool is_coarse_flop(const std::string& type) {
  return one_of(type, {"$dff", "$dffe", "$adff", "$adffe", "$sdff", "$sdffe", "$sdffce", "$dffsr",
                       "$dffsre", "$aldff", "$aldffe"});
}

bool is_coarse_latch(const std::string& type) {
  return one_of(type, {"$dlatch", "$adlatch", "$dlatchsr", "$sr"});
}

// The text of a cell's parameter as yosys wrote it, or "".
std::string parameter_text(const Cell& cell, const char* name) {
  // The digits are wanted as written, not as a number: callers look at the last one, the least
  // significant, to read a polarity.
  const JsonValue* value = cell.parameter(name);
  return value && value->is(JsonValue::Kind::String) ? value->text : "";
}

// The iCE40's cells that a clock passes through: each output with the
// input it follows.
struct Follows {
  // A cell type has one row for each output that carries a clock, so a reader must go through all
  // the rows and not stop at the first match.
  const char* type;
  const char* output;
  const char* input;
};
constexpr Follows kFollows[] = {
    {"SB_GB", "GLOBAL_BUFFER_OUTPUT", "USER_SIGNAL_TO_GLOBAL_BUFFER"},
    {"SB_GB_IO", "GLOBAL_BUFFER_OUTPUT", "PACKAGE_PIN"},
    {"SB_GB_IO", "D_IN_0", "PACKAGE_PIN"},
    {"SB_IO", "D_IN_0", "PACKAGE_PIN"},
    {"SB_PLL40_CORE", "PLLOUTCORE", "REFERENCECLK"},
    {"SB_PLL40_CORE", "PLLOUTGLOBAL", "REFERENCECLK"},
    {"SB_PLL40_2F_CORE", "PLLOUTCOREA", "REFERENCECLK"},
    {"SB_PLL40_2F_CORE", "PLLOUTGLOBALA", "REFERENCECLK"},
    {"SB_PLL40_2F_CORE", "PLLOUTCOREB", "REFERENCECLK"},
    {"SB_PLL40_2F_CORE", "PLLOUTGLOBALB", "REFERENCECLK"},
    {"SB_PLL40_PAD", "PLLOUTCORE", "PACKAGEPIN"},
    {"SB_PLL40_PAD", "PLLOUTGLOBAL", "PACKAGEPIN"},
    {"SB_PLL40_2_PAD", "PLLOUTCOREA", "PACKAGEPIN"},
    {"SB_PLL40_2_PAD", "PLLOUTGLOBALA", "PACKAGEPIN"},
    {"SB_PLL40_2_PAD", "PLLOUTCOREB", "PACKAGEPIN"},
    {"SB_PLL40_2_PAD", "PLLOUTGLOBALB", "PACKAGEPIN"},
    {"SB_PLL40_2F_PAD", "PLLOUTCOREA", "PACKAGEPIN"},
    {"SB_PLL40_2F_PAD", "PLLOUTGLOBALA", "PACKAGEPIN"},
    {"SB_PLL40_2F_PAD", "PLLOUTCOREB", "PACKAGEPIN"},
    {"SB_PLL40_2F_PAD", "PLLOUTGLOBALB", "PACKAGEPIN"},
};

// The block RAM's clocks, each with its edge.
struct RamClock {
  const char* port;
  const char* edge;
};
constexpr RamClock kRamClocks[] = {
    {"RCLK", "rising"}, {"RCLKN", "falling"}, {"WCLK", "rising"}, {"WCLKN", "falling"}};

// Reads what holds state in the modules of a netlist, cell by cell.
class StateReader {
 public:
  // Good for one call on an object, since the text and the clocks gathered are not cleared at the
  // end.
  std::string read(const Netlist& netlist) {
    for (const Module& module : netlist.modules) {
      if (module.box) continue;
      // Set before the cells are read, because the lines written for them name bits through it.
      module_ = &module;
      for (const Cell& cell : module.cells) read_cell(cell);
      // Waits until all the cells are read: a buffer may be listed after the flip-flop it clocks.
      trace_clocks();
    }
    write_clocks();
    return out_.str();
  }

 private:
  struct Clocked {
    Bit net;
    std::string edge;
  };
  // The order of the fields matters, as trace_clocks fills them by position. EDGE is "rising",
  // "falling" or, once nets or cells disagree, "both".
  struct Clock {
    std::string source, edge, net;
  };

  void each_bit(const Cell& cell, const char* port, const char* word) {
    // Writes a line for each bit, so a register of four bits in one cell gives four lines. A cell
    // without the port gives none.
    if (const std::vector<Bit>* bits = cell.connection(port)) {
      for (const Bit& bit : *bits) out_ << word << ' ' << module_->name_of(bit) << '\n';
    }
  }

  void clocked_by(const Cell& cell, const char* port, const std::string& edge) {
    const std::vector<Bit>* bits = cell.connection(port);
    // A clock is one bit wide, so the first bit stands for the port. Tracing is left for later,
    // when the buffers are known.
    if (bits && !bits->empty()) clocked_.push_back({(*bits)[0], edge});
  }

  void read_cell(const Cell& cell) {
    const std::string& type = cell.type;
    if (is_fine_flop(type)) {
      // is_fine_flop has already made sure that the letter is there and is P or N.
      clocked_by(cell, "C", type[fine_kind(type).size() + 3] == 'P' ? "rising" : "falling");
      each_bit(cell, "Q", "flop");
      // Such a flip-flop is listed twice on purpose, as a flop like the others and as a load.
      if (starts_with(type, "$_ALDFF")) each_bit(cell, "Q", "load");
    } else if (is_coarse_flop(type)) {
      std::string polarity = parameter_text(cell, "CLK_POLARITY");
      // Polarity is a row of binary digits with the least significant last, so "1" and "0001" both
      // mean rising. A parameter that is missing or ends in 0 gives falling.
      clocked_by(cell, "CLK", !polarity.empty() && polarity.back() == '1' ? "rising" : "falling");
      each_bit(cell, "Q", "flop");
      if (starts_with(type, "$aldff")) each_bit(cell, "Q", "load");
    } else if (is_fine_latch(type) || is_coarse_latch(type)) {
      each_bit(cell, "Q", "latch");
    } else if (type == "$_FF_" || type == "$ff") {
      each_bit(cell, "Q", "unclocked");
    } else if (starts_with(type, "SB_DFF")) {
      // SB_DFFNSR starts with SB_DFFN and is falling; SB_DFFSR does not and is rising. This branch
      // must stay ahead of the one for SB_, which would take these cells and write no flop lines.
      clocked_by(cell, "C", starts_with(type, "SB_DFFN") ? "falling" : "rising");
      each_bit(cell, "Q", "flop");
      out_ << "box " << type << ' ' << cell.name << '\n';
    } else if (starts_with(type, "SB_")) {
      // The ports decide, not the type: a cell that has RCLKN in place of RCLK is clocked on the
      // falling edge.
      for (const RamClock& clock : kRamClocks) {
        if (cell.connection(clock.port)) clocked_by(cell, clock.port, clock.edge);
      }
      for (const Follows& follows : kFollows) {
        if (type != follows.type) continue;
        const std::vector<Bit>* out = cell.connection(follows.output);
        const std::vector<Bit>* through = cell.connection(follows.input);
        // Recorded only where the output is a single net, the key, and the input has a bit to
        // follow. That input may be a constant, at which the trace then stops.
        if (out && out->size() == 1 && through && !through->empty() && (*out)[0].is_net())
          from_[(*out)[0].net] = (*through)[0];
      }
      out_ << "box " << type << ' ' << cell.name << '\n';
    } else if (!starts_with(type, "$") || starts_with(type, "$mem")) {
      // Reached by the memory cells and by types without a leading $, such as an instance of
      // another module. Other internal cells, $and for one, write nothing.
      out_ << "cell " << type << '\n';
    }
  }

  // Each clock net of the module traced back to its source.
  void trace_clocks() {
    for (const Clocked& clocked : clocked_) {
      Bit net = clocked.net;
      // With net 7 following 5 and 5 following 3, a clock on 7 is traced in two steps to 3. The
      // limit of 100 steps ends the walk where buffers form a ring and no source exists.
      for (int steps = 0; net.is_net() && from_.count(net.net) && steps < 100; ++steps)
        net = from_.at(net.net);
      std::string name = module_->name_of(clocked.net), source = module_->name_of(net);
      // A net that clocks many cells is kept once, under its name, and only its edge may still
      // change.
      auto seen = net_edge_.find(name);
      if (seen == net_edge_.end()) {
        nets_.push_back({source, clocked.edge, name});
        net_edge_[name] = nets_.size() - 1;
      } else if (nets_[seen->second].edge != clocked.edge) {
        nets_[seen->second].edge = "both";
      }
    }
    // The nets here are those of one module, and their numbers mean nothing in the next, so both
    // lists start afresh.
    clocked_.clear();
    from_.clear();
  }

  // One line a source, its edges those of all the nets it clocks.
  void write_clocks() {
    // Sources keep the order in which they were first seen, and the net shown is the first one
    // found for each. If clk clocks on the rising edge itself and on the falling edge through
    // clk_g, the line is "clock clk both clk".
    std::vector<Clock> sources;
    std::map<std::string, std::size_t> index;
    for (const Clock& net : nets_) {
      auto seen = index.find(net.source);
      if (seen == index.end()) {
        index[net.source] = sources.size();
        sources.push_back(net);
      } else if (sources[seen->second].edge != net.edge) {
        sources[seen->second].edge = "both";
      }
    }
    for (const Clock& clock : sources)
      out_ << "clock " << clock.source << ' ' << clock.edge << ' ' << clock.net << '\n';
  }

  const Module* module_ = nullptr;
  std::ostringstream out_;
  std::vector<Clocked> clocked_;
  // From the net a buffer or PLL drives to the bit it follows.
  std::map<long long, Bit> from_;
  std::vector<Clock> nets_;
  // Holds each net's place in nets_, by name, not its edge.
  std::map<std::string, std::size_t> net_edge_;
};

// How the first if of TEXT tests SIGNAL: "high" for if (signal), "low"
// for if (!signal), else "".
std::string tested_as(const std::string& text, const std::string& signal) {
  std::size_t at = 0;
  // When the loop breaks, AT is just past the opening parenthesis; when it runs out, AT is npos.
  for (; (at = text.find("if", at)) != std::string::npos; at += 2) {
    char before = at ? text[at - 1] : ' ';
    // Passes over an "if" that ends a longer word, as in diff. One that begins a word, as in
    // ifdef, fails the test for a parenthesis below.
    if (std::isalnum(static_cast<unsigned char>(before)) || before == '_' || before == '$')
      continue;
    std::size_t open = text.find_first_not_of(" \t", at + 2);
    if (open != std::string::npos && text[open] == '(') {
      at = open + 1;
      break;
    }
  }
  if (at == std::string::npos) return "";
  std::string condition;
  // Stops at the first closing parenthesis and drops blanks, so "rst_n == 1'b0" becomes
  // "rst_n==1'b0" and reads as low. A condition with parentheses of its own matches none of the
  // forms below and gives "".
  for (std::size_t k = at; k < text.size() && text[k] != ')'; ++k) {
    if (text[k] != ' ' && text[k] != '\t') condition += text[k];
  }
  if (condition == signal || condition == signal + "==1'b1" || condition == signal + "==1")
    return "high";
  if (condition == "!" + signal || condition == "~" + signal || condition == signal + "==1'b0" ||
      condition == signal + "==0")
    return "low";
  return "";
}

// Lines FIRST to LAST of TEXT, each after a blank.
std::string lines_of(const std::string& text, long first, long last) {
  std::string out;
  std::istringstream lines(text);
  long n = 0;
  for (std::string line; std::getline(lines, line);) {
    // Lines count from 1 and LAST is included: 3 and 5 give three lines. With 0 for both, as for a
    // cell without a source place, nothing is taken.
    if (++n > last) break;
    if (n >= first) out += " " + line;
  }
  return out;
}

// The name of the wire that holds the first bit of PORT of CELL.
std::string signal_name(const Module& module, const Cell& cell, const char* port) {
  const std::vector<Bit>* bits = cell.connection(port);
  if (!bits || bits->empty()) return "";
  const Wire* wire = module.wire_of((*bits)[0], nullptr);
  // Gives the wire's name without an index, count and not count[3], to suit comparison with an if
  // in the source. A constant or a net that no wire holds falls back to name_of.
  return wire ? wire->name : module.name_of((*bits)[0]);
}

long leading_number(const std::string& text) {
  long n = 0;
  for (char c : text) {
    // "12.3-18.6" gives 12, and text without a leading digit gives 0. The cap lets the number
    // reach 1000000009 at most, which fits a long of 32 bits.
    if (!std::isdigit(static_cast<unsigned char>(c)) || n > 100000000) break;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The PLL settings compared, each with the value the cell library gives
// it where a design leaves it out: every parameter the device's bits
// hold (EXTERNAL_DIVIDE_FACTOR, a note for the tools, is none of them),
// then BYPASS, which sends the input clock straight out, compared where
// it is tied to a constant on both sides.
struct Setting {
  const char* name;
  // In the form plls_of stores, with numbers in decimal, so that a setting left out equals the
  // same one written out.
  const char* otherwise;
};
constexpr Setting kPllSettings[] = {{"FEEDBACK_PATH", "SIMPLE"},
                                    {"DELAY_ADJUSTMENT_MODE_FEEDBACK", "FIXED"},
                                    {"DELAY_ADJUSTMENT_MODE_RELATIVE", "FIXED"},
                                    {"SHIFTREG_DIV_MODE", "0"},
                                    {"FDA_FEEDBACK", "0"},
                                    {"FDA_RELATIVE", "0"},
                                    {"PLLOUT_SELECT", "GENCLK"},
                                    {"PLLOUT_SELECT_PORTA", "GENCLK"},
                                    {"PLLOUT_SELECT_PORTB", "GENCLK"},
                                    {"DIVR", "0"},
                                    {"DIVF", "0"},
                                    {"DIVQ", "0"},
                                    {"FILTER_RANGE", "0"},
                                    {"ENABLE_ICEGATE", "0"},
                                    {"ENABLE_ICEGATE_PORTA", "0"},
                                    {"ENABLE_ICEGATE_PORTB", "0"},
                                    {"TEST_MODE", "0"},
                                    {"BYPASS", "0"}};

// A PLL's kind and settings; a setting driven by a signal, not a
// constant, is "" and compared with nothing.
struct Pll {
  std::string type;
  std::map<std::string, std::string> settings;
};

struct Plls {
  std::string names;
  std::vector<Pll> each;
};

// The constant on PORT of CELL, as a number, or "" where a signal drives
// it; OTHERWISE where nothing does.
std::string tied_to(const Cell& cell, const std::string& port, const std::string& otherwise) {
  const std::vector<Bit>* bits = cell.connection(port);
  if (!bits || bits->empty()) return otherwise;
  long long value = 0;
  // Bits are least significant first, so the walk goes from the last one down: 1, 1, 0 in the list
  // gives 0, 1, 3.
  for (std::size_t k = bits->size(); k-- > 0;) {
    const Bit& bit = (*bits)[k];
    // A bit of x or z gives "" too, so that such a port is compared with nothing.
    if (bit.is_net() || (bit.constant != '0' && bit.constant != '1')) return "";
    value = value * 2 + (bit.constant - '0');
  }
  return std::to_string(value);
}

Plls plls_of(const Netlist& netlist) {
  Plls plls;
  for (const Module& module : netlist.modules) {
    for (const Cell& cell : module.cells) {
      if (!starts_with(cell.type, "SB_PLL40_")) continue;
      plls.names += (plls.names.empty() ? "" : ", ") + cell.name;
      Pll pll;
      pll.type = cell.type;
      for (const Setting& setting : kPllSettings) {
        // A parameter goes before a port of the same name, and the default stands where the cell
        // has neither. Digits become decimal, "0111111" being "63", so the same value written with
        // more or fewer digits compares equal.
        const JsonValue* value = cell.parameter(setting.name);
        std::string text = setting.otherwise;
        if (value) {
          ParameterValue v = parameter_value(*value);
          text = v.is_number ? std::to_string(v.number) : v.text;
        } else if (cell.connection(setting.name)) {
          text = tied_to(cell, setting.name, setting.otherwise);
        }
        pll.settings[setting.name] = text;
      }
      plls.each.push_back(pll);
    }
  }
  return plls;
}

}  // namespace

std::string ports_answer(const Netlist& netlist) {
  const Module& top = top_module(netlist);
  std::ostringstream out;
  out << "top " << top.name << '\n';
  for (const Wire& port : top.ports) {
    std::string range = port.range();
    // The "-" for a plain bit keeps the number of words on the line the same for each port.
    out << "port " << port.direction << ' ' << port.name << ' ' << (range.empty() ? "-" : range)
        << '\n';
    // From the most significant bit down: for four bits K goes 3, 2, 1, 0. The test comes before
    // the decrement, so the unsigned K ends the loop properly and a port without bits gives no
    // line.
    for (std::size_t k = port.bits.size(); k-- > 0;)
      out << "bit " << port.direction << ' ' << port.bit_name(k) << '\n';
  }
  return out.str();
}

std::string registers_answer(const Netlist& netlist) { return StateReader().read(netlist); }

std::string loads_answer(const Netlist& netlist, const SourceReader& read_source) {
  std::ostringstream out;
  for (const Module& module : netlist.modules) {
    for (const Cell& cell : module.cells) {
      if (!starts_with(cell.type, "$aldff") && !starts_with(cell.type, "$_ALDFF")) continue;
      std::string q = signal_name(module, cell, "Q");
      std::string signal = signal_name(module, cell, "ALOAD");
      std::string polarity = parameter_text(cell, "ALOAD_POLARITY");
      bool low = !polarity.empty() && polarity.back() == '0';
      // src is FILE:LINE.COLUMN-LINE.COLUMN, the first of several where
      // yosys joins them with |.
      std::string src = cell.attribute("src");
      src = src.substr(0, src.find('|'));
      // The last colon is the one before the line number, so a path may hold colons itself. For
      // "src/top.v:12.3-18.6" FILE is src/top.v, FIRST is 12 and LAST is 18.
      std::size_t colon = src.rfind(':');
      std::string file = colon == std::string::npos ? "" : src.substr(0, colon);
      std::string span = colon == std::string::npos ? src : src.substr(colon + 1);
      long first = leading_number(span);
      std::size_t dash = span.find('-');
      // Without a dash the place is a single line.
      long last = dash == std::string::npos ? first : leading_number(span.substr(dash + 1));
      std::string where = file + ":" + std::to_string(first);
      std::string tested = tested_as(lines_of(read_source(file), first, last), signal);
      std::string meaning = "a flip-flop with an asynchronous load, which the iCE40 cannot build";
      std::string line;
      // The signal loads while low, yet the source tests it for high: edge and test disagree, and
      // the message says so. The next case is the reverse. Where they agree, or no test was
      // recognized, the value loaded is given as the cause.
      if (low && tested == "high")
        line = signal + " resets " + q + " on its falling edge but is tested high: " + meaning;
      else if (!low && tested == "low")
        line = signal + " resets " + q + " on its rising edge but is tested low: " + meaning;
      else
        line = signal + " sets " + q + " to a value that is not constant while " +
               (low ? "low" : "high") + ": " + meaning;
      out << where << ": warning: " << line << '\n';
    }
  }
  return out.str();
}

std::string plls_answer(const Netlist& source, const Netlist& design) {
  Plls gold = plls_of(source), gate = plls_of(design);
  std::string out;
  if (!gold.names.empty()) out += "plls " + gold.names + "\n";
  // PLLs are paired by their place in the lists, not by name, so with unequal counts there is
  // nothing to pair and the answer ends here.
  if (gold.each.size() != gate.each.size()) {
    return out + "differ " + std::to_string(gold.each.size()) + " PLLs in the source, " +
           std::to_string(gate.each.size()) + " in the design\n";
  }
  std::string differ;
  auto add = [&differ](const std::string& what) { differ += (differ.empty() ? "" : "; ") + what; };
  for (std::size_t n = 0; n < gold.each.size(); ++n) {
    // plls_of fills in each setting for each PLL, so the lookups below find them all and add none.
    // The references are not const because operator[] needs that.
    Pll &a = gold.each[n], &b = gate.each[n];
    if (a.type != b.type) add(a.type + " in the source, " + b.type + " in the design");
    for (const Setting& setting : kPllSettings) {
      const std::string &x = a.settings[setting.name], &y = b.settings[setting.name];
      // An empty setting is one that a signal drives or that has an undefined bit, and it says
      // nothing about a difference.
      if (x == y || x.empty() || y.empty()) continue;
      add(std::string(setting.name) + " " + x + " in the source, " + y + " in the design");
    }
  }
  // PLLs that agree leave the "plls" line alone, and two netlists without any give an empty
  // answer.
  if (!differ.empty()) out += "differ " + differ + "\n";
  return out;
}

std::string memories_answer(const Netlist& netlist) {
  long long count = 0, written = 0;
  for (const Module& module : netlist.modules) {
    for (const Cell& cell : module.cells) {
      if (!starts_with(cell.type, "$mem")) continue;
      ++count;
      const JsonValue* ports = cell.parameter("WR_PORTS");
      // Adds 1 or 0 for each cell: 1 for a write port that is a cell of its own, or for a memory
      // whose WR_PORTS is above 0. A WR_PORTS that does not read as a number counts as written.
      written +=
          starts_with(cell.type, "$memwr") ||
          (ports && (!parameter_value(*ports).is_number || parameter_value(*ports).number > 0));
    }
  }
  // Two numbers on one line: the memory cells found, then how many of them are written.
  return std::to_string(count) + " " + std::to_string(written) + "\n";
}

std::string kept_answer(const Netlist& netlist) {
  std::string list;
  int count = 0;
  for (const Module& module : netlist.modules) {
    if (!module.blackbox) continue;
    // The count is tested before it rises, so the first name gets no comma before it.
    list += (count++ ? ", " : "") + module.name;
  }
  // No such cell gives an empty answer, not a sentence about none.
  if (count == 0) return "";
  return count == 1 ? "the iCE40 cell " + list + " kept as it is\n"
                    : "the iCE40 cells " + list + " kept as they are\n";
}

}  // namespace flowdata
