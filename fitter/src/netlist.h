// The netlist as the front end's yosys run writes it (write_json): one
// flattened module of yosys's gate cells, flip-flops and tristate buffers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "json.h"

namespace galfit {

// A net is a bit number as yosys gives it (2 and up); the constants have
// numbers of their own.
using NetId = int;
constexpr NetId kNet0 = 0;
constexpr NetId kNet1 = 1;
constexpr NetId kNetX = -1;
constexpr NetId kNetZ = -2;

enum class PortDirection { Input, Output, Inout };

// How a wire's bits are numbered in the source: bit 0 is the lowest
// index of a [7:0] wire and the highest of a [0:7] one.
struct WireShape {
  int width = 1;
  int offset = 0;
  bool upto = false;

  bool is_vector() const { return width > 1 || offset != 0 || upto; }
  int index_of(int bit) const { return upto ? offset + width - 1 - bit : offset + bit; }
  // The declared range, "[7:0]" or "[1:8]"; empty for a plain one-bit wire.
  std::string range() const;
  // "name[3]" for a vector's bit, "name" for a plain wire.
  std::string bit_name(const std::string& name, int bit) const;
};

struct Port {
  std::string name;
  PortDirection direction = PortDirection::Input;
  WireShape shape;
  std::vector<NetId> bits;
};

struct Cell {
  std::string name;
  std::string type;
  std::vector<std::pair<std::string, std::vector<NetId>>> connections;
  std::vector<std::pair<std::string, std::string>> text_parameters;  // those that are text

  // The one net on pin PIN, or kNetX when the cell has no such pin.
  NetId net(const std::string& pin) const;
};

struct NetName {
  std::string name;
  WireShape shape;
  std::vector<NetId> bits;
  bool hidden = false;
  std::string init;  // yosys's init attribute, most significant bit first
};

struct Netlist {
  std::string module;
  std::vector<Port> ports;
  std::vector<Cell> cells;
  std::vector<NetName> names;
};

// The design's top module from yosys's JSON; throws Refusal when the
// document holds none.
Netlist read_netlist(const JsonValue& document);

const char* direction_word(PortDirection direction);

}  // namespace galfit
