// The notes (N fields) that name a fit's design in its fuse map: the
// module, its ports as declared, the port bit on each pin and each
// register's pin and power-up value.  A reader rebuilds the design's
// names from them; a map without them names its pins pN.
//
//   N MODULE decoder*
//   N PORT input [15:11] a*
//   N PORT output rom_n*
//   N PIN 2 a[15]*
//   N PIN 10 (GND)*
//   N REGISTER count[3] ON PIN 16 STARTS 0*
#pragma once

#include <map>
#include <string>
#include <vector>

#include "netlist.h"

namespace galfit {

struct PortNote {
  std::string name;
  PortDirection direction = PortDirection::Input;
  WireShape shape;
};

struct RegisterNote {
  std::string name;
  int pin = 0;
  bool inverted = false;  // the pin shows its complement
  int start = 0;          // its value at power-up
};

struct DesignNotes {
  std::string module;  // empty: the map has no name notes
  std::vector<PortNote> ports;
  std::map<int, std::string> pins;  // a port bit's name, or a role in parentheses
  std::vector<RegisterNote> registers;

  bool present() const { return !module.empty(); }
  // The port bit on PIN, or "" for none.
  std::string port_bit_on(int pin) const;
};

std::vector<std::string> write_notes(const DesignNotes& notes);
// Reads the notes it knows and skips any other.
DesignNotes read_notes(const std::vector<std::string>& notes);

// Whether NAME is a plain Verilog identifier.
bool is_plain_name(const std::string& name);
// The names of PORT's bits, in bit order.
std::vector<std::string> port_bit_names(const PortNote& port);

}  // namespace galfit
