// The fitter's working records, shared by its steps: what each output
// cell (OLMC) must hold, and where each signal goes.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "design.h"
#include "fit.h"

namespace galfit {

// A function's sums of products as it is and inverted, over SUPPORT.
struct Covers {
  std::vector<int> support;
  Cover as_is;
  Cover inverted;
};

// The sums of products of F, as it is and inverted, where DONT_CARE may
// be either: the smallest covers there are (see smallest_cover).
Covers covers_of(const Function& f, const Function& dont_care);

// What one OLMC must hold: an output pin, a register no output shows, or
// a node, which makes a part of another need's function for it to read back.
struct Need {
  std::string name;
  int output = -1;               // the design's output, or -1 for a buried register or a node
  int reg = -1;                  // the register it holds, or -1: combinational
  bool port_inverted = false;    // the pin shows the register's complement
  int node_of = -1;              // a node's: the need it makes a part of ...
  bool node_for_enable = false;  // ... its output enable's, not its sum's
  // What its sum makes (a register's next value), and where it may be either.
  Function function;
  Function dont_care = Function::constant(false);
  Covers covers;
  bool may_as_is = true;
  bool may_invert = true;
  std::string fixed_by;  // why only one polarity is allowed
  Function enable = Function::constant(true);
  bool read_back = false;  // the logic reads its pin
  int qinv = 0;            // the flip-flop holds the register XOR this
  int pin = 0;

  int fewest_products() const;
  // Whether the sum taken is the function's complement.
  bool takes_inverted() const;
};

// A function made through signals the array reads back: the need's sum
// or its output enable, through other needs' pins (outputs or nodes).
struct Through {
  int need = -1;
  bool enable = false;
  std::vector<int> via;
};

struct Plan {
  Design design;  // the design, with the feedback signals the fit adds
  DeviceKind device = DeviceKind::Gal16V8;
  Mode mode = Mode::Simple;
  std::vector<Need> needs;
  std::vector<int> need_of_register;            // -1: none yet
  Function reset = Function::constant(false);   // AR
  Function preset = Function::constant(false);  // SP
  int enable_signal = -1;                       // the GAL16V8's pin 11 input, or -1
  bool enable_held_low = false;
  std::map<int, int> signal_pin;           // input signals placed on pins
  std::map<std::string, int> unused_pins;  // unused inputs the pin file places
  std::vector<std::string> chosen;         // "name pin" for each pin the fitter chose
  std::vector<std::string> unplaced;       // unused inputs without a pin
  std::vector<Through> through;
};

// The pin file's line for NAME, or nullptr.
const PinRequest* request_for(const FitOptions& options, const std::string& name);

// The fewest products of COVERS in the polarities NEED may take.
int fewest_products(const Covers& covers, const Need& need);

}  // namespace galfit
