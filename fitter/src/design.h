// A design as the fitter sees it: the signals its functions read (input
// pins, registers, pins read back), its registers and its output pins,
// each a function collapsed to those signals.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "logic.h"
#include "notes.h"

namespace galfit {

enum class SignalKind {
  Input,     // an input port bit
  Register,  // a flip-flop's output
  Pin,       // an output's pin that the logic reads back
  Node,      // the pin of a node, an output cell the fitter adds
};

struct Signal {
  std::string name;
  SignalKind kind = SignalKind::Input;
  int index = -1;  // the register's index, the output's for a pin, the node's cell
};

// A function of the signals in SUPPORT (ascending signal numbers, each
// one it depends on): variable i of TABLE is signal SUPPORT[i].
struct Function {
  std::vector<int> support;
  TruthTable table;

  static Function constant(bool value);
  static Function of_signal(int signal, bool inverted = false);
  // Drops the variables the table does not depend on.
  static Function reduced(std::vector<int> support, TruthTable table);

  bool is_constant() const { return support.empty(); }
  bool constant_value() const { return table.is_one(); }
  bool operator==(const Function& other) const {
    return support == other.support && table == other.table;
  }
};

Function operator~(const Function& f);
Function operator&(const Function& a, const Function& b);
Function operator|(const Function& a, const Function& b);
// F's table over SUPPORT, a superset of its own.
TruthTable table_over(const Function& f, const std::vector<int>& support);

enum class Init { None, Zero, One };

// When WHEN holds, the register takes VALUE.
struct Control {
  Function when;
  bool value = false;
};

struct Register {
  std::string name;
  int signal = -1;
  Function next;  // D
  Init init = Init::None;
  std::optional<Control> async_reset;
  std::optional<Control> sync_reset;  // yosys's own reading of a synchronous set or reset
};

struct Output {
  std::string name;         // the port bit
  Function value;           // what the pin shows when driven
  Function enable;          // constant 1: always driven
  int register_index = -1;  // the value is this register ...
  bool inverted = false;    // ... or its complement
  int pin_signal = -1;      // the logic reads the pin back as this signal
};

struct Design {
  std::string module;
  std::vector<PortNote> ports;
  std::vector<Signal> signals;
  std::vector<Register> registers;
  std::vector<Output> outputs;
  int clock = -1;  // the input signal that clocks every register
};

}  // namespace galfit
