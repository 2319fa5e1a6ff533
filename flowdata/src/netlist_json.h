// A netlist as yosys writes it in JSON (write_json), and the design
// nextpnr places and routes, which it writes the same way (--write): the
// modules with their ports in order, their named wires and their cells,
// every signal a list of bits, least significant first.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "json.h"
#include "netlist.h"

namespace flowdata {

using galfit::JsonValue;
using galfit::WireShape;

// A bit of a signal: a net, numbered from 2 on, or a constant (net 0 and
// the constant's character, '0', '1', 'x' or 'z').
struct Bit {
  long long net = 0;
  char constant = 'x';

  bool is_net() const { return net != 0; }
  bool operator==(const Bit& other) const {
    return net == other.net && (net != 0 || constant == other.constant);
  }
};

// A wire of a module: a port (its direction given) or a named net.
struct Wire {
  std::string name;
  std::string direction;  // input, output or inout; empty for a net that is no port
  std::size_t port = 0;   // the port's place in the module's order, from 1; 0 for a net
  std::vector<Bit> bits;
  WireShape shape;
  bool hidden = false;  // a name yosys or nextpnr made up

  // The Verilog name of bit K (0 the least significant): "q[3]", or the
  // name alone for a wire of one bit without a range.
  std::string bit_name(std::size_t k) const;
  // The range as Verilog declares it, "[1:8]", or "" for a plain bit.
  std::string range() const;
};

struct Cell {
  std::string name;
  std::string type;
  const JsonValue* parameters = nullptr;  // an object, or none
  const JsonValue* attributes = nullptr;
  std::vector<std::pair<std::string, std::vector<Bit>>> connections;

  // The bits on PORT, or none where the cell has no such port.
  const std::vector<Bit>* connection(const std::string& port) const;
  // The text of parameter NAME (yosys writes numbers as binary digits),
  // or nullptr.
  const JsonValue* parameter(const std::string& name) const;
  std::string attribute(const std::string& name) const;
};

struct Module {
  std::string name;
  bool box = false;         // a blackbox or whitebox: a cell library's declaration
  bool blackbox = false;    // a declaration alone, as yosys keeps a cell library's
  bool marked_top = false;  // its attribute top is set
  std::vector<Wire> ports;  // in their order
  std::vector<Wire> wires;  // the named nets, ports among them
  std::vector<Cell> cells;

  // The Verilog name of BIT in this module, as a message names it: the bit
  // of an input port, else of an inout, a named net, an output, a net
  // whose name yosys made up, the first port or name in that order; a
  // constant as its character.
  std::string name_of(const Bit& bit) const;
  // The wire that names BIT (see name_of), or nullptr for a constant or
  // a bit no wire holds; its position in the wire into AT.
  const Wire* wire_of(const Bit& bit, std::size_t* at) const;

 private:
  // The wires holding each net, by net: (wire, position) pairs.
  mutable std::unordered_map<long long, std::vector<std::pair<std::size_t, std::size_t>>> holders_;
  mutable bool indexed_ = false;
};

struct Netlist {
  std::shared_ptr<const JsonValue> document;  // what the cells' parameters point into
  std::vector<Module> modules;
};

// Reads a document of yosys's or nextpnr's JSON; throws galfit::Refusal
// on one that is not a netlist.
Netlist netlist_of(JsonValue document);

// The module of NETLIST that is no cell library's: the one marked top,
// else the only one; throws galfit::Refusal with the reason otherwise.
const Module& top_module(const Netlist& netlist);

// The value of a parameter or attribute: yosys writes a number as its
// binary digits (the bits of a Const), a string as it is, with a blank
// added where it would read as binary digits.  Numbers come back as
// their value; a string is unquoted as text.
struct ParameterValue {
  bool is_number = false;
  long long number = 0;
  std::string text;
};
ParameterValue parameter_value(const JsonValue& value);

}  // namespace flowdata
