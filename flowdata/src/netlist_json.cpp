/*
 * Turns a parsed JSON document into modules, wires and cells, and finds the name a net goes by.
 * netlist_of reads each module, which reads its ports, wires and cells in turn, and a value of the
 * wrong shape ends the reading with a Refusal thrown by malformed. Cells keep pointers into the
 * document instead of copies of their parameters, so the document must live as long as they do.
 * Naming comes later: the first call of wire_of for a net indexes the module's wires, and name_of
 * builds on it.
 */
#include "netlist_json.h"

#include <algorithm>

#include "refusal.h"

namespace flowdata {

using galfit::Refusal;

namespace {

// No netlist comes near these; they keep a hostile file's numbers in range.
constexpr long long kMaxNet = 1LL << 40;
// Bounds both offset and width, so each fits an int. Their highest sum for a bit, 2^30 + (2^30 -
// 1), is 2^31 - 1 and still fits 32 bits.
constexpr long long kMaxOffset = 1LL << 30;

[[noreturn]] void malformed(const std::string& what) {
  throw Refusal("the JSON is not a netlist as yosys writes it: " + what);
}

// An absent member gives nullptr and one of another kind is refused, so a caller that gets a
// pointer may use its members without a further check.
const JsonValue* object_member(const JsonValue& object, const std::string& name) {
  const JsonValue* value = object.find(name);
  if (value && !value->is(JsonValue::Kind::Object)) malformed("\"" + name + "\" is not an object");
  return value;
}

// Net numbers 0 and 1 are refused. Net 0 has to stay free, since a Bit with net 0 is a constant.
Bit read_bit(const JsonValue& value) {
  Bit bit;
  if (value.is(JsonValue::Kind::Number) && value.number >= 2 && value.number < kMaxNet) {
    bit.net = value.number;
    return bit;
  }
  // The length is checked first, so a text such as "01" is refused and not read as its first
  // character.
  if (value.is(JsonValue::Kind::String) && value.text.size() == 1 &&
      std::string("01xz").find(value.text[0]) != std::string::npos) {
    bit.constant = value.text[0];
    return bit;
  }
  malformed("a bit that is neither a net nor 0, 1, x or z");
}

std::vector<Bit> read_bits(const JsonValue& value) {
  if (!value.is(JsonValue::Kind::Array)) malformed("bits that are not a list");
  std::vector<Bit> bits;
  bits.reserve(value.items.size());
  for (const JsonValue& item : value.items) bits.push_back(read_bit(item));
  return bits;
}

long long number_or(const JsonValue& object, const char* name, long long otherwise) {
  const JsonValue* value = object.find(name);
  if (!value) return otherwise;
  if (!value->is(JsonValue::Kind::Number))
    malformed(std::string("\"") + name + "\" is not a number");
  return value->number;
}

Wire read_wire(const std::string& name, const JsonValue& value) {
  if (!value.is(JsonValue::Kind::Object)) malformed("the wire " + name + " is not an object");
  const JsonValue* bits = value.find("bits");
  if (!bits) malformed("the wire " + name + " has no bits");
  Wire wire;
  wire.name = name;
  wire.bits = read_bits(*bits);
  long long offset = number_or(value, "offset", 0);
  // Must come before the casts to int below, which could otherwise change the value.
  if (offset < -kMaxOffset || offset > kMaxOffset || wire.bits.size() > kMaxOffset)
    malformed("the wire " + name + " is out of range");
  wire.shape.width = static_cast<int>(wire.bits.size());
  wire.shape.offset = static_cast<int>(offset);
  wire.shape.upto = number_or(value, "upto", 0) != 0;
  wire.hidden = number_or(value, "hide_name", 0) != 0;
  const JsonValue* direction = value.find("direction");
  if (direction) {
    if (!direction->is(JsonValue::Kind::String) ||
        (direction->text != "input" && direction->text != "output" && direction->text != "inout"))
      malformed("the port " + name + " has no direction input, output or inout");
    wire.direction = direction->text;
  }
  return wire;
}

Cell read_cell(const std::string& name, const JsonValue& value) {
  if (!value.is(JsonValue::Kind::Object)) malformed("the cell " + name + " is not an object");
  const JsonValue* type = value.find("type");
  if (!type || !type->is(JsonValue::Kind::String)) malformed("the cell " + name + " has no type");
  Cell cell;
  cell.name = name;
  cell.type = type->text;
  // These point into VALUE, not to copies, so the cell is good only while the document VALUE
  // belongs to exists.
  cell.parameters = object_member(value, "parameters");
  cell.attributes = object_member(value, "attributes");
  if (const JsonValue* connections = object_member(value, "connections")) {
    for (const auto& [port, bits] : connections->members)
      cell.connections.emplace_back(port, read_bits(bits));
  }
  return cell;
}

// An attribute that yosys sets to 1: present with a value that is not 0.
bool attribute_set(const JsonValue* attributes, const char* name) {
  const JsonValue* value = attributes ? attributes->find(name) : nullptr;
  if (!value) return false;
  ParameterValue v = parameter_value(*value);
  // Thirty-one 0 digits and a 1 read as the number 1, which is set; a row of 0 digits is not. A
  // value that does not read as a number counts as set by being there.
  return !v.is_number || v.number != 0;
}

Module read_module(const std::string& name, const JsonValue& value) {
  if (!value.is(JsonValue::Kind::Object)) malformed("the module " + name + " is not an object");
  Module module;
  module.name = name;
  const JsonValue* attributes = object_member(value, "attributes");
  // A cell library's module: yosys marks the declarations it keeps.
  module.blackbox = attribute_set(attributes, "blackbox");
  // Here the attribute's presence is enough, whatever its value, while blackbox above needs one
  // that is not 0.
  module.box = attributes && (attributes->find("blackbox") || attributes->find("whitebox") ||
                              attributes->find("lib_whitebox"));
  module.marked_top = attribute_set(attributes, "top");
  if (const JsonValue* ports = object_member(value, "ports")) {
    for (const auto& [port, details] : ports->members) {
      module.ports.push_back(read_wire(port, details));
      // read_wire accepts a wire without a direction because the named nets below have none; for a
      // port it is required.
      if (module.ports.back().direction.empty())
        malformed("the port " + port + " has no direction");
    }
  }
  if (const JsonValue* nets = object_member(value, "netnames")) {
    for (const auto& [net, details] : nets->members)
      module.wires.push_back(read_wire(net, details));
  }
  // Carries direction and place over from the port of the same name. The place is counted from 1,
  // so that 0 can mean no port. rank and the choice in wire_of depend on both.
  for (Wire& wire : module.wires) {
    for (std::size_t k = 0; k < module.ports.size(); ++k) {
      if (module.ports[k].name != wire.name) continue;
      wire.direction = module.ports[k].direction;
      wire.port = k + 1;
    }
  }
  if (const JsonValue* cells = object_member(value, "cells")) {
    for (const auto& [cell, details] : cells->members)
      module.cells.push_back(read_cell(cell, details));
  }
  return module;
}

// How a wire ranks as the name of a bit it holds, lowest first: an input
// names what it drives; a register that drives an output is known by its
// own name, as the source declares it, before the output's.
int rank(const Wire& wire) {
  // Tested before the direction, so a made-up name comes last even where the wire is a port.
  if (wire.hidden || (!wire.name.empty() && wire.name[0] == '$')) return 4;
  if (wire.direction == "input") return 0;
  if (wire.direction == "inout") return 1;
  return wire.direction == "output" ? 3 : 2;
}

}  // namespace

std::string Wire::bit_name(std::size_t k) const {
  return shape.bit_name(name, static_cast<int>(k));
}

std::string Wire::range() const {
  // Only a single bit at offset 0 is plain. A single bit declared at another offset keeps its
  // range, as its index is part of its name.
  return shape.width == 1 && shape.offset == 0 ? "" : shape.range();
}

// A port that is there with no bits gives a pointer to an empty list, not nullptr, so callers
// check for both.
const std::vector<Bit>* Cell::connection(const std::string& port) const {
  for (const auto& [name, bits] : connections) {
    if (name == port) return &bits;
  }
  return nullptr;
}

const JsonValue* Cell::parameter(const std::string& name) const {
  return parameters ? parameters->find(name) : nullptr;
}

std::string Cell::attribute(const std::string& name) const {
  const JsonValue* value = attributes ? attributes->find(name) : nullptr;
  return value && value->is(JsonValue::Kind::String) ? value->text : "";
}

const Wire* Module::wire_of(const Bit& bit, std::size_t* at) const {
  if (!bit.is_net()) return nullptr;
  // The index is built once, on the first call for a net, and is not renewed: the wires must be
  // complete by then and stay unchanged. As a const method fills it, two threads must not make
  // that first call together.
  if (!indexed_) {
    for (std::size_t w = 0; w < wires.size(); ++w) {
      for (std::size_t k = 0; k < wires[w].bits.size(); ++k) {
        if (wires[w].bits[k].is_net()) holders_[wires[w].bits[k].net].emplace_back(w, k);
      }
    }
    indexed_ = true;
  }
  auto found = holders_.find(bit.net);
  if (found == holders_.end()) return nullptr;
  const std::pair<std::size_t, std::size_t>* best = nullptr;
  for (const auto& holder : found->second) {
    const Wire& wire = wires[holder.first];
    if (!best) {
      best = &holder;
      continue;
    }
    const Wire& chosen = wires[best->first];
    // Lower rank wins, then the earlier port, then the name that sorts first. For a net held by
    // output q and register count, ranks 3 and 2 give count. Two named nets both have port 0, so
    // their names decide.
    if (rank(wire) != rank(chosen) ? rank(wire) < rank(chosen)
        : wire.port != chosen.port ? wire.port < chosen.port
                                   : wire.name < chosen.name)
      best = &holder;
  }
  if (at) *at = best->second;
  // Points into wires, so it holds only while that vector is unchanged.
  return &wires[best->first];
}

std::string Module::name_of(const Bit& bit) const {
  if (!bit.is_net()) return std::string(1, bit.constant);
  std::size_t at = 0;
  const Wire* wire = wire_of(bit, &at);
  // A net no wire names is known by its number alone.
  return wire ? wire->bit_name(at) : "$" + std::to_string(bit.net);
}

Netlist netlist_of(JsonValue document) {
  Netlist netlist;
  // The document is moved to its final place before any module is read, because the cells take
  // addresses inside it. Copies of the Netlist share it, and their pointers stay good.
  netlist.document = std::make_shared<const JsonValue>(std::move(document));
  if (!netlist.document->is(JsonValue::Kind::Object)) malformed("it is not an object");
  const JsonValue* modules = object_member(*netlist.document, "modules");
  if (!modules) malformed("it has no modules");
  for (const auto& [name, module] : modules->members)
    netlist.modules.push_back(read_module(name, module));
  return netlist;
}

const Module& top_module(const Netlist& netlist) {
  const Module* marked = nullptr;
  const Module* found = nullptr;
  int count = 0;
  for (const Module& module : netlist.modules) {
    // Boxes count for nothing here: a design of one module beside a whole cell library is still a
    // design of one module.
    if (module.box) continue;
    if (module.marked_top) marked = &module;
    found = &module;
    ++count;
  }
  // A mark settles it however many modules there are. Without one, FOUND is the answer only when
  // COUNT is 1, since it is merely the last module seen.
  if (marked) return *marked;
  if (count == 1) return *found;
  throw Refusal(count ? "holds more than one module; give a flat netlist, as lgc writes"
                      : "holds no module");
}

ParameterValue parameter_value(const JsonValue& value) {
  ParameterValue result;
  if (value.is(JsonValue::Kind::Number)) {
    result.is_number = true;
    result.number = value.number;
    return result;
  }
  const std::string& text = value.text;
  bool binary = !text.empty() && text.find_first_not_of("01") == std::string::npos;
  // 62 digits make at most 2^62 - 1, which a long long holds. Longer rows of digits come back as
  // text.
  if (binary && text.size() <= 62) {
    result.is_number = true;
    // The most significant digit comes first: "0101" goes 0, 1, 2, 5.
    for (char c : text) result.number = result.number * 2 + (c - '0');
    return result;
  }
  // "0101 " fails the binary test because of its blank. It comes back as the text "0101", not as
  // the number 5.
  result.text = text;
  // The blank yosys adds to a string that would read as binary digits.
  if (!text.empty() && text.back() == ' ' && text.find_first_not_of("01xz ") == std::string::npos)
    result.text.pop_back();
  return result;
}

}  // namespace flowdata
