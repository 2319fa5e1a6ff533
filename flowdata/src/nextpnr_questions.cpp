/*
 * Turns the JSON that nextpnr-ice40 writes into short lines of text, and edits yosys's JSON on its
 * way to nextpnr. The answers drawn from the report go through small checked lookups, which throw
 * a Refusal where an entry is missing or of the wrong kind; the placement answer walks a typed
 * Netlist instead. The two editing functions take the document by value, change that copy and
 * return it, and json_text makes text of such a document again. Nothing is kept between calls, so
 * they may be made in any order.
 */
#include "nextpnr_questions.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "refusal.h"

namespace flowdata {

using galfit::Refusal;

namespace {

[[noreturn]] void malformed(const std::string& what) {
  throw Refusal("the JSON is not a report as nextpnr-ice40 writes it: " + what);
}

// The kind is tested before the lookup, so a document that is a list or a bare value is refused
// instead of searched. The reference returned points into the argument, which must outlive it.
const JsonValue& object_in(const JsonValue& object, const char* name) {
  const JsonValue* value = object.is(JsonValue::Kind::Object) ? object.find(name) : nullptr;
  if (!value || !value->is(JsonValue::Kind::Object))
    malformed(std::string("no object \"") + name + "\"");
  return *value;
}

// A missing figure is refused, never read as zero. The value comes from the real field, so
// fractions such as a delay of 0.65 survive.
double number_in(const JsonValue& object, const char* name) {
  const JsonValue* value = object.find(name);
  if (!value || !value->is(JsonValue::Kind::Number))
    malformed(std::string("no number \"") + name + "\"");
  return value->real;
}

// Used and available of the cells of TYPE; none of a type the device lacks.
std::pair<long long, long long> cells_of(const JsonValue& utilisation, const char* type) {
  const JsonValue* cells = utilisation.find(type);
  // Only a type missing altogether counts as 0 of 0; a type that is listed but lacks one of its
  // two figures is still refused.
  if (!cells) return {0, 0};
  if (!cells->is(JsonValue::Kind::Object)) malformed(std::string("the cells ") + type);
  return {static_cast<long long>(number_in(*cells, "used")),
          static_cast<long long>(number_in(*cells, "available"))};
}

// nextpnr's figures are floats, printed as its log prints them.
std::string two_places(double value) {
  char text[64];
  // Narrowing to float first can change the last digit: 1.115 as a double lies just below the tie
  // and prints 1.11, but as a float it lies just above and prints 1.12.
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(static_cast<float>(value)));
  return text;
}

// The design's name of a clock net nextpnr named clk$SB_IO_IN_$glb_clk
// (through an I/O cell and a global buffer) or clk_$glb_clk.
std::string design_clock(std::string name) {
  // Everything from the marker on is cut, so clk$SB_IO_IN_$glb_clk becomes clk at this step and
  // the suffix test below finds nothing left to remove. That test is for clk_$glb_clk, whose clock
  // did not come through an I/O cell.
  std::size_t io = name.find("$SB_IO_IN");
  if (io != std::string::npos) name.erase(io);
  const std::string global = "_$glb_clk";
  if (name.size() >= global.size() &&
      name.compare(name.size() - global.size(), global.size(), global) == 0)
    name.erase(name.size() - global.size());
  return name;
}

// A placement's site "X12/Y8/lc6" as its three numbers' words: "12", "8", "6".
std::vector<std::string> site_words(const std::string& bel) {
  // An empty site gives no parts at all, and the padding below then makes three empty words.
  // Callers index the first three words without looking at the size, so the padding has to stay.
  std::vector<std::string> words;
  std::istringstream parts(bel);
  for (std::string part; std::getline(parts, part, '/');) {
    // The minus sign is among the characters sought so that a negative coordinate keeps its sign.
    // A part with no digit in it is kept whole.
    std::size_t digits = part.find_first_of("0123456789-");
    words.push_back(digits == std::string::npos ? part : part.substr(digits));
  }
  while (words.size() < 3) words.push_back("");
  return words;
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void write_string(std::string& out, const std::string& text) {
  out += '"';
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  out += '"';
}

// Recurses through lists and objects, keeping members in the order they are stored, so an edited
// document differs from its input only in layout and in what was edited.
void write_value(std::string& out, const JsonValue& value) {
  switch (value.kind) {
    case JsonValue::Kind::Null: out += "null"; break;
    case JsonValue::Kind::Bool: out += value.boolean ? "true" : "false"; break;
    case JsonValue::Kind::Number: out += std::to_string(value.number); break;
    case JsonValue::Kind::String: write_string(out, value.text); break;
    case JsonValue::Kind::Array:
      out += '[';
      for (std::size_t k = 0; k < value.items.size(); ++k) {
        if (k) out += ", ";
        write_value(out, value.items[k]);
      }
      out += ']';
      break;
    case JsonValue::Kind::Object:
      out += "{\n";
      for (std::size_t k = 0; k < value.members.size(); ++k) {
        if (k) out += ",\n";
        write_string(out, value.members[k].first);
        out += ": ";
        write_value(out, value.members[k].second);
      }
      out += "\n}";
      break;
  }
}

}  // namespace

std::string used_answer(const JsonValue& report) {
  // The utilisation object itself must be there, though any cell type inside it may be absent.
  const JsonValue& utilisation = object_in(report, "utilization");
  auto logic = cells_of(utilisation, "ICESTORM_LC");
  auto io = cells_of(utilisation, "SB_IO");
  auto ram = cells_of(utilisation, "ICESTORM_RAM");
  return std::to_string(logic.first) + " " + std::to_string(logic.second) + " " +
         std::to_string(io.first) + " " + std::to_string(ram.first) + " " +
         std::to_string(ram.second) + "\n";
}

std::string fmax_answer(const JsonValue& report) {
  std::string out;
  for (const auto& [net, clock] : object_in(report, "fmax").members) {
    if (!clock.is(JsonValue::Kind::Object)) malformed("the clock " + net);
    double achieved = number_in(clock, "achieved"), target = number_in(clock, "constraint");
    // Both sides are compared as floats, and the test is strict: a clock that just meets its
    // target, 12 against 12, is reported as "clk 12.00 FAIL 12.00".
    out += design_clock(net) + " " + two_places(achieved) + " " +
           (static_cast<float>(target) < static_cast<float>(achieved) ? "PASS" : "FAIL") + " " +
           two_places(target) + "\n";
  }
  return out;
}

std::string untimed_path_answer(const JsonValue& report) {
  const JsonValue* paths =
      report.is(JsonValue::Kind::Object) ? report.find("critical_paths") : nullptr;
  // Absent paths mean an empty answer, unlike an absent utilisation or fmax object, which is
  // refused.
  if (!paths) return "";
  if (!paths->is(JsonValue::Kind::Array)) malformed("critical paths that are not a list");
  std::string out;
  for (const JsonValue& path : paths->items) {
    const JsonValue* from = path.find("from");
    const JsonValue* to = path.find("to");
    const JsonValue* segments = path.find("path");
    // Both ends must be <async>; a path that starts or ends at a clock is passed over before its
    // segments are looked at.
    if (!from || !to || from->text != "<async>" || to->text != "<async>") continue;
    if (!segments || !segments->is(JsonValue::Kind::Array))
      malformed("a path without its segments");
    // nextpnr counts delays in whole picoseconds and shows them in ns.
    long long picoseconds = 0;
    // Each delay is rounded to whole picoseconds before it is added, so no floating error builds
    // up along a long path: 1.2 and 0.7 ns add as 1200 + 700 = 1900 and print as "1.90 ns".
    for (const JsonValue& segment : segments->items)
      picoseconds += std::llround(number_in(segment, "delay") * 1000);
    out = two_places(picoseconds * 0.001) + " ns\n";
  }
  return out;
}

// Works in two passes over each module. The cells come first, giving the box lines and the $sb_io
// lines at once and noting flip-flops and pads by the number of their net; the wires then supply
// the names for what was noted.
std::string placed_answer(const Netlist& routed) {
  std::ostringstream out;
  for (const Module& module : routed.modules) {
    // Declared inside the loop, so a net number is matched only against wires of its own module.
    std::map<long long, std::string> flop_at, pad_at;
    for (const Cell& cell : module.cells) {
      std::string bel = cell.attribute("NEXTPNR_BEL");
      std::vector<std::string> at = site_words(bel);
      const std::vector<Bit>* pad = cell.connection("PACKAGE_PIN");
      const std::vector<Bit>* o = cell.connection("O");
      const JsonValue* dff = cell.parameter("DFF_ENABLE");
      bool flop = dff && parameter_value(*dff).is_number && parameter_value(*dff).number == 1;
      // This name test comes before the type tests, so a cell so named gets its line here and is
      // not noted as a pad as well, which would list it twice. The 6 is the length of $sb_io:
      // led$sb_io gives led.
      if (ends_with(cell.name, "$sb_io")) {
        out << "io " << cell.name.substr(0, cell.name.size() - 6) << ' ' << bel << '\n';
      } else if (cell.type == "SB_IO" && pad && !pad->empty() && (*pad)[0].is_net()) {
        pad_at[(*pad)[0].net] = bel;
      } else if (cell.type == "ICESTORM_LC" && flop && o && !o->empty() && (*o)[0].is_net()) {
        flop_at[(*o)[0].net] = at[0] + " " + at[1] + " " + at[2];
      } else if (cell.type == "ICESTORM_PLL" || cell.type == "ICESTORM_RAM") {
        std::string name = cell.name;
        if (ends_with(name, "_PLL") || ends_with(name, "_RAM")) name.erase(name.size() - 4);
        out << "box " << cell.type << ' ' << name << ' ' << at[0] << ' ' << at[1] << '\n';
      }
    }
    for (const Wire& net : module.wires) {
      if (net.bits.size() != 1 || !net.bits[0].is_net()) continue;
      long long bit = net.bits[0].net;
      auto flop = flop_at.find(bit);
      // A name with $ leaves the entry in the map, so another wire on the same net with a plain
      // name can still claim the flip-flop.
      if (flop != flop_at.end() && net.name.find('$') == std::string::npos) {
        out << "flop " << flop->second << ' ' << net.name << '\n';
        // Erasing after the first name gives each flip-flop one line even where several wires name
        // its net.
        flop_at.erase(flop);
      }
      auto pad = pad_at.find(bit);
      if (pad != pad_at.end()) {
        out << "io " << net.name << ' ' << pad->second << '\n';
        pad_at.erase(pad);
      }
    }
  }
  return out.str();
}

JsonValue without_offsets(JsonValue document, const std::set<std::string>& given) {
  JsonValue* modules = nullptr;
  for (auto& [name, value] : document.members) {
    if (name == "modules") modules = &value;
  }
  if (!modules) return document;
  for (auto& [module_name, module] : modules->members) {
    for (auto& [part, entries] : module.members) {
      if (part != "ports" && part != "cells" && part != "netnames") continue;
      for (auto& [name, entry] : entries.members) {
        if (!given.count(name)) continue;
        auto& fields = entry.members;
        for (auto field = fields.begin(); field != fields.end();) {
          // Erasing returns the iterator to the next field, so the loop must step on only when
          // nothing was erased, or it would skip a field.
          field = field->first == "offset" ? fields.erase(field) : field + 1;
        }
      }
    }
  }
  return document;
}

JsonValue without_prefix(JsonValue document, const std::string& prefix) {
  // The dot belongs to the match: with the prefix u, u.count[0] is renamed but u2.count[0] is not.
  const std::string start = prefix + ".";
  for (auto& [name, value] : document.members) {
    if (name != "modules") continue;
    for (auto& [module_name, module] : value.members) {
      for (auto& [part, entries] : module.members) {
        if (part != "cells" && part != "netnames") continue;
        // Names outside the instance are gathered before any renaming, so one that stands later in
        // the list still blocks a clash. The set is made anew for cells and for netnames, so a
        // cell and a net may end with the same name.
        std::set<std::string> taken;
        for (const auto& entry : entries.members) {
          if (entry.first.compare(0, start.size(), start) != 0) taken.insert(entry.first);
        }
        for (auto& entry : entries.members) {
          if (entry.first.compare(0, start.size(), start) != 0) continue;
          std::string bare = entry.first.substr(start.size());
          // The insert both tests and claims the name: u.count[0] becomes count[0] unless that is
          // taken, in which case it keeps its prefix. Of two entries that shorten to the same
          // name, the first gets it.
          if (!bare.empty() && taken.insert(bare).second) entry.first = bare;
        }
      }
    }
  }
  return document;
}

std::string json_text(const JsonValue& value) {
  std::string out;
  write_value(out, value);
  return out + "\n";
}

}  // namespace flowdata
