/*
 * Turns yosys's JSON document into a Netlist: it picks the top module, then copies that module's
 * ports, cells and net names. Every bit goes through read_bit, which yields a net number or one of
 * the constants' numbers, and input that breaks the expected form ends in a Refusal thrown by
 * malformed. The WireShape methods turn bit positions back into the indexes of the source, for
 * ranges and bit names. The direction table serves both reading and writing of direction words.
 */
#include "netlist.h"

#include "refusal.h"

namespace galfit {

namespace {

struct ConstantBit {
  const char* text;
  NetId net;
};
constexpr ConstantBit kConstantBits[] = {{"0", kNet0}, {"1", kNet1}, {"x", kNetX}, {"z", kNetZ}};

struct DirectionName {
  const char* text;
  PortDirection direction;
};
constexpr DirectionName kDirections[] = {{"input", PortDirection::Input},
                                         {"output", PortDirection::Output},
                                         {"inout", PortDirection::Inout}};

[[noreturn]] void malformed(const std::string& what) {
  throw Refusal("the front end's netlist is malformed: " + what);
}

// For members the netlist must have; a missing one is refused. Optional members go through find()
// or number_or instead. The result refers into OBJECT.
const JsonValue& member(const JsonValue& object, const std::string& name) {
  const JsonValue* value = object.find(name);
  if (!value) malformed("no \"" + name + "\"");
  return *value;
}

NetId read_bit(const JsonValue& bit) {
  // Numbers 0 and 1 are refused because they would pass for kNet0 and kNet1; constants have to
  // arrive as strings. The upper bound keeps the value within an int.
  if (bit.is(JsonValue::Kind::Number) && bit.number >= 2 && bit.number < (1 << 30))
    return static_cast<NetId>(bit.number);
  if (bit.is(JsonValue::Kind::String)) {
    for (const ConstantBit& c : kConstantBits) {
      if (bit.text == c.text) return c.net;
    }
  }
  malformed("a bit that is neither a net nor 0, 1, x or z");
}

std::vector<NetId> read_bits(const JsonValue& bits) {
  if (!bits.is(JsonValue::Kind::Array)) malformed("bits that are not a list");
  std::vector<NetId> nets;
  for (const JsonValue& bit : bits.items) nets.push_back(read_bit(bit));
  return nets;
}

long long number_or(const JsonValue& object, const std::string& name, long long otherwise) {
  const JsonValue* value = object.find(name);
  return value && value->is(JsonValue::Kind::Number) ? value->number : otherwise;
}

WireShape read_shape(const JsonValue& wire, std::size_t width) {
  WireShape shape;
  shape.width = static_cast<int>(width);
  long long offset = number_or(wire, "offset", 0);
  // The limit of 1048576 either way makes the cast to int exact and leaves room for the sums in
  // index_of.
  if (offset < -(1 << 20) || offset > (1 << 20)) malformed("a wire's offset out of range");
  shape.offset = static_cast<int>(offset);
  shape.upto = number_or(wire, "upto", 0) != 0;
  return shape;
}

PortDirection read_direction(const JsonValue& port) {
  const JsonValue& direction = member(port, "direction");
  for (const DirectionName& d : kDirections) {
    if (direction.text == d.text) return d.direction;
  }
  malformed("a port direction \"" + direction.text + "\"");
}

// yosys writes attribute values as strings of binary digits (or text).
bool attribute_set(const JsonValue& object, const std::string& name) {
  const JsonValue* attributes = object.find("attributes");
  const JsonValue* value = attributes ? attributes->find(name) : nullptr;
  if (!value) return false;
  if (value->is(JsonValue::Kind::Number)) return value->number != 0;
  // One '1' anywhere sets the attribute: "0001" is set, "0000" is not. A missing attribute counts
  // as not set.
  return value->text.find('1') != std::string::npos;
}

std::string attribute_text(const JsonValue& object, const std::string& name) {
  const JsonValue* attributes = object.find("attributes");
  const JsonValue* value = attributes ? attributes->find(name) : nullptr;
  return value && value->is(JsonValue::Kind::String) ? value->text : "";
}

// A module marked top wins at once; failing that, the one module that is not a blackbox is taken.
// NAME is overwritten at each candidate, so it fits the result only when there is exactly one, and
// any other count throws.
const JsonValue& top_module(const JsonValue& modules, std::string& name) {
  const JsonValue* only = nullptr;
  int candidates = 0;
  for (const auto& [module_name, module] : modules.members) {
    if (attribute_set(module, "top")) {
      name = module_name;
      return module;
    }
    if (!attribute_set(module, "blackbox")) {
      only = &module;
      name = module_name;
      ++candidates;
    }
  }
  if (candidates != 1) throw Refusal("the netlist has no single top module");
  return *only;
}

void read_ports(const JsonValue& module, Netlist& netlist) {
  for (const auto& [name, port] : member(module, "ports").members) {
    Port p;
    p.name = name;
    p.direction = read_direction(port);
    p.bits = read_bits(member(port, "bits"));
    // The width comes from the number of bits, so the bits must be read before the shape.
    p.shape = read_shape(port, p.bits.size());
    netlist.ports.push_back(std::move(p));
  }
}

void read_cells(const JsonValue& module, Netlist& netlist) {
  const JsonValue* cells = module.find("cells");
  // A module without cells is accepted and leaves the list empty, unlike one without ports.
  if (!cells) return;
  for (const auto& [name, cell] : cells->members) {
    Cell c;
    c.name = name;
    c.type = member(cell, "type").text;
    const JsonValue* parameters = cell.find("parameters");
    if (parameters) {
      for (const auto& [name, value] : parameters->members) {
        if (value.is(JsonValue::Kind::String)) c.text_parameters.emplace_back(name, value.text);
      }
    }
    const JsonValue* connections = cell.find("connections");
    if (connections) {
      for (const auto& [pin, bits] : connections->members)
        c.connections.emplace_back(pin, read_bits(bits));
    }
    netlist.cells.push_back(std::move(c));
  }
}

void read_names(const JsonValue& module, Netlist& netlist) {
  const JsonValue* names = module.find("netnames");
  if (!names) return;
  for (const auto& [name, wire] : names->members) {
    NetName n;
    n.name = name;
    n.bits = read_bits(member(wire, "bits"));
    n.shape = read_shape(wire, n.bits.size());
    n.hidden = number_or(wire, "hide_name", 0) != 0;
    n.init = attribute_text(wire, "init");
    netlist.names.push_back(std::move(n));
  }
}

}  // namespace

std::string WireShape::range() const {
  if (!is_vector()) return "";
  // The highest bit is written first. Width 5 at offset 11 gives index_of(4) = 15 and index_of(0)
  // = 11, so [15:11]; width 8 at offset 1 with upto gives 1 + 8 - 1 - 7 = 1 and 8, so [1:8].
  int first = index_of(width - 1);
  int last = index_of(0);
  return "[" + std::to_string(first) + ":" + std::to_string(last) + "]";
}

// A one-bit wire with an offset is a vector too: at offset 3 its bit is name[3].
std::string WireShape::bit_name(const std::string& name, int bit) const {
  if (!is_vector()) return name;
  return name + "[" + std::to_string(index_of(bit)) + "]";
}

NetId Cell::net(const std::string& pin) const {
  for (const auto& [name, bits] : connections) {
    // A pin that carries no bit or several also gives kNetX, so the caller cannot tell this from a
    // missing pin.
    if (name == pin) return bits.size() == 1 ? bits[0] : kNetX;
  }
  return kNetX;
}

Netlist read_netlist(const JsonValue& document) {
  Netlist netlist;
  const JsonValue& module = top_module(member(document, "modules"), netlist.module);
  read_ports(module, netlist);
  read_cells(module, netlist);
  read_names(module, netlist);
  return netlist;
}

// The text is a string literal, so the pointer stays valid. parse_direction in the notes reader
// compares against these same words.
const char* direction_word(PortDirection direction) {
  for (const DirectionName& d : kDirections) {
    if (d.direction == direction) return d.text;
  }
  return "input";
}

}  // namespace galfit
