/*
 * Fits a design to a GAL by trying the device's modes, and on the GAL22V10 the shared preset,
 * until one plan goes through. Each try turns outputs and registers into needs, gives them
 * functions, covers and polarities, settles enables and resets, sends oversized sums through
 * feedback and places the pins. The placed plan is then turned into rows, notes and messages. The
 * order matters, since each step reads what earlier ones left in the Plan: rows need pins, and
 * pins need the final covers. A Refusal inside a try ends that try alone.
 */
#include "fit.h"

#include <algorithm>
#include <iterator>

#include "feedback.h"
#include "fit_plan.h"
#include "place.h"
#include "refusal.h"

namespace galfit {

namespace {

// What can fix a polarity, worded to follow a register's name in a refusal, as in "r: its initial
// value and its asynchronous reset ask for opposite power-up values".
constexpr const char* kPowerUpFixes = "its initial value";
constexpr const char* kResetFixes = "its asynchronous reset";
constexpr const char* kPresetFixes = "the shared synchronous preset (SP)";

// The one product of F, for an output enable, AR or SP row.
bool single_product(const Function& f, Covers& covers) {
  covers = covers_of(f, Function::constant(false));
  // An empty cover passes too: the constant false needs no product, and single_row makes a false
  // row of it. COVERS is filled even on failure, so that callers can say how many products were
  // needed.
  return covers.as_is.size() <= 1;
}

// A register's flip-flop value Q is the register XOR qinv: fixed by its
// power-up value, its reset and the preset, or free.
struct RegisterPolarity {
  // -1 while nothing has fixed it, else 0 or 1.
  int qinv = -1;
  std::string fixed_by;
};

// The first demand is kept and later ones must agree with it: an initial value of one fixes qinv
// at 1, so a reset to 0 on the GAL22V10 is then refused.
void fix_polarity(RegisterPolarity& p, int qinv, const std::string& by, const Register& reg) {
  if (p.qinv >= 0 && p.qinv != qinv)
    throw Refusal(reg.name + ": " + p.fixed_by + " and " + by +
                  " ask for opposite power-up values; a GAL flip-flop powers up as its reset "
                  "leaves it");
  if (p.qinv < 0) {
    p.qinv = qinv;
    p.fixed_by = by;
  }
}

// Power-up and AR both leave Q at 0, where the register equals qinv, so each asks for a qinv equal
// to the value it gives the register. SP leaves Q at 1, so it asks for the opposite: a register
// that the shared condition clears must have qinv 1.
RegisterPolarity register_polarity(const Register& reg, const Plan& plan, bool use_preset) {
  RegisterPolarity p;
  if (reg.init != Init::None) fix_polarity(p, reg.init == Init::One, kPowerUpFixes, reg);
  if (layout_of(plan.device).family == Family::V10 && reg.async_reset)
    fix_polarity(p, reg.async_reset->value, kResetFixes, reg);
  if (use_preset) fix_polarity(p, !reg.sync_reset->value, kPresetFixes, reg);
  return p;
}

// Makes the synchronous set or reset a part of the sum, for when no SP row does it. With value 1
// the result is when | next, with value 0 it is ~when & next.
Function folded_next(const Register& reg) {
  if (!reg.sync_reset) return reg.next;
  const Control& c = *reg.sync_reset;
  return (c.when & Function::constant(c.value)) | (~c.when & reg.next);
}

// Whether every register shares one synchronous set or reset of one
// product, which the GAL22V10's SP row can make.
bool preset_possible(const Design& design) {
  if (design.registers.empty()) return false;
  const Register& first = design.registers.front();
  if (!first.sync_reset) return false;
  Covers covers;
  if (!single_product(first.sync_reset->when, covers)) return false;
  // Only the condition has to match, not the value: a register that is set and one that is cleared
  // can share the row, the cleared one being held inverted by register_polarity.
  for (const Register& reg : design.registers) {
    if (!reg.sync_reset || !(reg.sync_reset->when == first.sync_reset->when)) return false;
  }
  return true;
}

void check_device(const Design& design, DeviceKind kind) {
  if (design.outputs.empty()) throw Refusal(design.module + " has no outputs: nothing to fit");
  const DeviceLayout& device = layout_of(kind);
  // The GAL22V10's resets have their own checks in plan_shared_rows.
  if (device.family != Family::V8) return;
  for (const Register& reg : design.registers) {
    if (reg.async_reset)
      throw Refusal(reg.name + " has an asynchronous reset; the " + device.name +
                    " has none (the GAL22V10 has one for all its flip-flops)");
  }
}

// Whether a registered OLMC can show output OUT: a V8 family's registered
// pins are enabled by its enable pin low, all of them at once.
bool enable_fits_register(const Output& out, const Design& design, const Plan& plan) {
  if (layout_of(plan.device).family == Family::V10) return true;
  if (out.enable.is_constant()) return out.enable.constant_value();
  if (out.enable.support.size() != 1) return false;
  const Signal& s = design.signals[static_cast<std::size_t>(out.enable.support[0])];
  // The table has one variable here, so entry 1 is the enable with the input high. An enable true
  // there is active high, which a pin that enables when low cannot give.
  return s.kind == SignalKind::Input && !out.enable.table.get(1);
}

[[noreturn]] void refuse_register_enable(const Output& out, const Design& design,
                                         const DeviceLayout& device) {
  std::string what =
      out.enable.is_constant() ? "is never enabled" : "has an output enable of its own";
  if (out.enable.support.size() == 1 && !out.enable.is_constant()) {
    const Signal& s = design.signals[static_cast<std::size_t>(out.enable.support[0])];
    if (s.kind == SignalKind::Input && out.enable.table.get(1))
      what = "is enabled by " + s.name + " high";
  }
  throw Refusal(out.name + " is a registered output that " + what + "; the " + device.name +
                " enables its registered outputs all at once, by pin " +
                std::to_string(device.enable_pin) + " low");
}

// Makes a need for each output, then one for each register that no output took. The first output
// that shows a register gets its flip-flop; a second output of the same register gets none and is
// planned as combinational logic. At the end need_of_register has a need for each register, which
// column_of_signal counts on.
void attach_registers(const Design& design, Plan& plan) {
  plan.need_of_register.assign(design.registers.size(), -1);
  for (std::size_t o = 0; o < design.outputs.size(); ++o) {
    const Output& out = design.outputs[o];
    Need need;
    need.name = out.name;
    need.output = static_cast<int>(o);
    need.enable = out.enable;
    need.read_back = out.pin_signal >= 0;
    int r = out.register_index;
    if (r >= 0 && plan.need_of_register[static_cast<std::size_t>(r)] < 0) {
      if (!enable_fits_register(out, design, plan))
        refuse_register_enable(out, design, layout_of(plan.device));
      if (need.read_back)
        throw Refusal(out.name +
                      " is a registered tristate output that the logic reads back at its "
                      "pin; a GAL feeds back the flip-flop, not the pin");
      need.reg = r;
      need.port_inverted = out.inverted;
      plan.need_of_register[static_cast<std::size_t>(r)] = static_cast<int>(plan.needs.size());
    }
    plan.needs.push_back(need);
  }
  for (std::size_t r = 0; r < design.registers.size(); ++r) {
    if (plan.need_of_register[r] >= 0) continue;
    Need need;
    need.name = design.registers[r].name;
    need.reg = static_cast<int>(r);
    need.enable = Function::constant(false);  // no port shows it: its pin floats
    plan.need_of_register[r] = static_cast<int>(plan.needs.size());
    plan.needs.push_back(need);
  }
}

// A V8 family's flip-flop shows /Q at its pin: a pin showing the register
// itself holds qinv = 1, which is also its power-up value.
void set_v8_register_polarity(const Register& reg, Need& need, const RegisterPolarity& p,
                              const DeviceLayout& device) {
  // With no port to suit, either polarity will do, so a fixed one is taken as it is.
  if (need.output < 0) {
    need.qinv = p.qinv >= 0 ? p.qinv : 1;
    return;
  }
  // The pin is /Q. For an inverted port that is the register's complement, so Q is the register
  // and qinv is 0; for a plain port Q is the complement and qinv is 1.
  need.qinv = need.port_inverted ? 0 : 1;
  if (p.qinv >= 0 && p.qinv != need.qinv)
    throw Refusal(reg.name + " starts at " + std::to_string(p.qinv) + ", but the " + device.name +
                  "'s registered pin " + need.name + " starts " +
                  (need.qinv == 1 ? "high" : "low") + " at power-up: start it at " +
                  std::to_string(need.qinv) + " or give it no initial value");
}

void plan_register(const Design& design, Plan& plan, bool use_preset, Need& need) {
  const Register& reg = design.registers[static_cast<std::size_t>(need.reg)];
  RegisterPolarity p = register_polarity(reg, plan, use_preset);
  need.function = use_preset ? reg.next : folded_next(reg);
  // Where SP acts it overrides the sum, so those points are free for the cover. Without SP the
  // control is already folded into the function and nothing is free. USE_PRESET implies that
  // preset_possible held, so sync_reset is there.
  need.dont_care = use_preset ? reg.sync_reset->when : Function::constant(false);
  need.covers = covers_of(need.function, need.dont_care);
  const DeviceLayout& device = layout_of(plan.device);
  if (device.family == Family::V8) {
    set_v8_register_polarity(reg, need, p, device);
    return;
  }
  // The GAL22V10's sum is Q's next value: its polarity is qinv, fixed or
  // chosen for the fewer products.
  need.qinv = p.qinv >= 0 ? p.qinv : need.covers.inverted.size() < need.covers.as_is.size();
  // Only the cover that makes Q's next value may be used: the plain one for qinv 0, the inverted
  // one for qinv 1. With 4 products plain and 3 inverted a free polarity becomes 1; a tie gives 0.
  // V8 cells have returned above with these flags untouched, because their XOR gate can undo
  // either choice.
  need.may_as_is = need.qinv == 0;
  need.may_invert = need.qinv == 1;
  need.fixed_by = p.qinv >= 0 ? p.fixed_by : "";
}

void plan_combinational(const Design& design, Need& need) {
  const Output& out = design.outputs[static_cast<std::size_t>(need.output)];
  need.function = out.value;
  // While the output is disabled its sum does not reach the pin, so those points are free and may
  // make the cover smaller.
  need.dont_care = out.enable.is_constant() ? Function::constant(false) : ~out.enable;
  need.covers = covers_of(need.function, need.dont_care);
}

// Each output enable of more than one product is made through feedback,
// or refused.
void plan_enables(Plan& plan, const FitOptions& options) {
  // The size is asked anew at each pass, since enable_through_feedback may append a node to the
  // needs.
  for (std::size_t n = 0; n < plan.needs.size(); ++n) {
    // An appended node can move the vector and leave this reference dangling. It is used after
    // that call only when the call failed, and a failure has added no need.
    const Need& need = plan.needs[n];
    if (need.enable.is_constant()) continue;
    bool registered_v8 = need.reg >= 0 && layout_of(plan.device).family == Family::V8;
    // These are enabled by the shared pin, which attach_registers and plan_register_enable check.
    if (registered_v8) continue;
    Covers covers;
    if (single_product(need.enable, covers) ||
        enable_through_feedback(plan, options, static_cast<int>(n)))
      continue;
    throw Refusal("the output enable of " + need.name + " needs " +
                  std::to_string(covers.as_is.size()) +
                  " products; a GAL's output enable is one product");
  }
}

// A V8 family's registered pins share its enable pin: the design's own
// enable, or the pin held low.
void plan_register_enable(const Design& design, Plan& plan) {
  if (plan.mode != Mode::Registered) return;
  const DeviceLayout& device = layout_of(plan.device);
  std::string pin = "pin " + std::to_string(device.enable_pin);
  int signal = -2;  // -2: none seen yet; -1: always enabled
  std::string first;
  for (const Need& need : plan.needs) {
    if (need.reg < 0 || need.output < 0) continue;
    // attach_registers let through only an always-true enable or a single input that enables low,
    // so support[0] exists and the signal alone tells two enables apart. One output enabled by
    // signal 4 and another always enabled give 4 and -1, and are refused.
    int s = need.enable.is_constant() ? -1 : need.enable.support[0];
    if (signal != -2 && s != signal)
      throw Refusal(first + " and " + need.name + " have different output enables; the " +
                    device.name + "'s registered outputs share one, " + pin);
    signal = s;
    if (first.empty()) first = need.name;
  }
  // Both -1 and -2 end here as a pin held low: with no enable of the design's own, or no
  // registered port at all, the pin is still no input for the logic.
  plan.enable_signal = signal >= 0 ? signal : -1;
  plan.enable_held_low = signal < 0;
  if (plan.enable_signal < 0) return;
  const Signal& s = design.signals[static_cast<std::size_t>(plan.enable_signal)];
  // The supports are in ascending order, as the binary search requires. A registered need's own
  // enable is passed over, since it is this very signal and goes to the pin, not through the
  // array.
  for (const Need& need : plan.needs) {
    if (std::binary_search(need.covers.support.begin(), need.covers.support.end(),
                           plan.enable_signal) ||
        (need.reg < 0 && std::binary_search(need.enable.support.begin(), need.enable.support.end(),
                                            plan.enable_signal)))
      throw Refusal(s.name + " enables the registered outputs on " + pin +
                    " and is read by the logic of " + need.name + "; " + pin +
                    " feeds no logic in the " + device.name + "'s registered mode");
  }
}

void plan_shared_rows(const Design& design, Plan& plan, bool use_preset) {
  if (use_preset) plan.preset = design.registers.front().sync_reset->when;
  if (layout_of(plan.device).family != Family::V10) return;
  const Register* with = nullptr;
  const Register* without = nullptr;
  // Keeps the last register of each kind, enough to tell whether the two are mixed and to name one
  // of each in the refusal.
  for (const Register& reg : design.registers) (reg.async_reset ? with : without) = &reg;
  if (!with) return;
  if (without)
    throw Refusal(without->name + " has no asynchronous reset but " + with->name +
                  " has; the GAL22V10's one reset (AR) clears every flip-flop");
  // The values the resets give may differ, since register_polarity has matched each qinv to its
  // own; only the condition must be common.
  for (const Register& reg : design.registers) {
    if (!(reg.async_reset->when == with->async_reset->when))
      throw Refusal(with->name + " and " + reg.name +
                    " have different asynchronous resets; the GAL22V10's one reset (AR) clears "
                    "every flip-flop");
  }
  Covers covers;
  if (!single_product(with->async_reset->when, covers))
    throw Refusal("the asynchronous reset of " + with->name + " needs " +
                  std::to_string(covers.as_is.size()) +
                  " products; the GAL22V10's reset (AR) is one product");
  plan.reset = with->async_reset->when;
}

Plan make_plan(const Design& design, const FitOptions& options, Mode mode, bool use_preset) {
  Plan plan;
  plan.design = design;
  plan.device = options.device;
  plan.mode = mode;
  attach_registers(design, plan);
  for (Need& need : plan.needs) {
    if (need.reg >= 0)
      plan_register(design, plan, use_preset, need);
    else
      plan_combinational(design, need);
  }
  // Enables go before sums, because a node made for an enable has a sum of its own that may need
  // splitting in its turn.
  plan_enables(plan, options);
  // Takes the plan's design, not the caller's: feedback may have added signals there, and the
  // covers hold indexes into it.
  plan_register_enable(plan.design, plan);
  plan_shared_rows(design, plan, use_preset);
  // Sums through feedback take cells the pins may not leave them: where
  // they cannot be placed, the refusal tells of the sums as the design
  // has them.
  Plan as_designed = plan;
  sums_through_feedback(plan, options);
  try {
    place_pins(plan.design, options, plan);
  } catch (const Refusal&) {
    // Each sum made through feedback leaves a record in plan.through. An equal count means that no
    // sum was changed, so placing the copy would meet the same refusal.
    if (plan.through.size() == as_designed.through.size()) throw;
    // The copy still has the enables made through feedback. A Refusal thrown here is the one that
    // leaves make_plan.
    place_pins(as_designed.design, options, as_designed);
    return as_designed;
  }
  return plan;
}

// ---- The configuration the plan makes ---------------------------------------

struct ColumnOf {
  int column = -1;
  bool inverted = false;  // the true column carries the signal's complement
};

// Can be asked only once the pins are placed, as every branch goes from the signal to a pin and
// from there to its column.
ColumnOf column_of_signal(const Design& design, const Plan& plan, int signal) {
  const DeviceLayout& device = layout_of(plan.device);
  const Signal& s = design.signals[static_cast<std::size_t>(signal)];
  ColumnOf c;
  if (s.kind == SignalKind::Register) {
    const Need& need = plan.needs[static_cast<std::size_t>(
        plan.need_of_register[static_cast<std::size_t>(s.index)])];
    c.column = column_of_pin(device, plan.mode, need.pin);
    // With qinv 1 the /Q that the array reads is the register itself; with qinv 0 it is the
    // complement.
    c.inverted = need.qinv == 0;  // the array reads /Q
    return c;
  }
  int pin = 0;
  // at() throws for an input without a pin, so each input that a cover reads must have been
  // placed.
  if (s.kind == SignalKind::Input) pin = plan.signal_pin.at(signal);
  if (s.kind == SignalKind::Node) pin = plan.needs[static_cast<std::size_t>(s.index)].pin;
  for (const Need& need : plan.needs) {
    if (s.kind == SignalKind::Pin && need.output == s.index) pin = need.pin;
  }
  c.column = column_of_pin(device, plan.mode, pin);
  return c;
}

Row row_of(const Cube& cube, const std::vector<int>& support, const Design& design,
           const Plan& plan) {
  // Starts as the product of no literals, which is true; each literal then adds one column.
  Row row = kTrueRow;
  for (std::size_t v = 0; v < support.size(); ++v) {
    if (!((cube.care >> v) & 1)) continue;
    ColumnOf c = column_of_signal(design, plan, support[v]);
    if (c.column < 0)
      throw Refusal("internal error: a signal placed where the array cannot read it");
    bool value = (cube.value >> v) & 1;
    // A signal's complement is in the column after its true one. Asking for 1 from a register
    // whose true column 8 carries the complement takes column 9; asking for 0 takes column 8.
    int column = value != c.inverted ? c.column : c.column + 1;
    row |= Row{1} << column;
  }
  return row;
}

Row single_row(const Function& f, const Design& design, const Plan& plan,
               const DeviceLayout& device) {
  Covers covers = covers_of(f, Function::constant(false));
  // A row without literals would be true, so the constant false needs the false row named
  // outright.
  if (covers.as_is.empty()) return false_row(device);
  return row_of(covers.as_is.front(), covers.support, design, plan);
}

void configure_enable(const Need& need, const Design& design, const Plan& plan, OlmcConfig& olmc) {
  const DeviceLayout& device = layout_of(plan.device);
  // Asked before the constants: a register that no port shows has a constant false enable, yet in
  // this mode the shared pin enables its cell with the others.
  if (plan.mode == Mode::Registered && need.reg >= 0) {
    olmc.enable = Enable::Pin;
  } else if (need.enable.is_constant()) {
    olmc.enable = need.enable.constant_value() ? Enable::Always : Enable::Never;
  } else {
    olmc.enable = Enable::Row;
    olmc.enable_row = single_row(need.enable, design, plan, device);
  }
}

OlmcConfig configure_olmc(const Need& need, const Design& design, const Plan& plan) {
  const DeviceLayout& device = layout_of(plan.device);
  OlmcConfig olmc;
  olmc.registered = need.reg >= 0;
  bool inverted = need.takes_inverted();
  if (!olmc.registered)
    olmc.active_high = !inverted;
  else if (device.family == Family::V8)
    olmc.active_high = (need.qinv == 1) != inverted;  // the XOR gate before D
  else
    olmc.active_high = need.qinv == static_cast<int>(need.port_inverted);
  configure_enable(need, design, plan, olmc);
  int index = olmc_of_pin(device, need.pin);
  int rows = product_rows(device, plan.mode, index, olmc.registered);
  const Cover& cover = inverted ? need.covers.inverted : need.covers.as_is;
  for (const Cube& cube : cover)
    olmc.products.push_back(row_of(cube, need.covers.support, design, plan));
  // The cell's other rows are made false so that they add nothing to the sum. The cover must not
  // exceed the rows of the placed cell, since a resize to fewer would drop products.
  olmc.products.resize(static_cast<std::size_t>(rows), false_row(device));
  return olmc;
}

DeviceConfig configure(const Design& design, const Plan& plan) {
  const DeviceLayout& device = layout_of(plan.device);
  DeviceConfig config = DeviceConfig::blank(plan.device, plan.mode);
  for (const Need& need : plan.needs) {
    int index = olmc_of_pin(device, need.pin);
    // Cells that no need was placed on keep what blank gave them.
    config.olmcs[static_cast<std::size_t>(index)] = configure_olmc(need, design, plan);
  }
  if (device.family == Family::V10) {
    config.reset = single_row(plan.reset, design, plan, device);
    config.preset = single_row(plan.preset, design, plan, device);
  }
  config.signature = design.module.substr(0, kSignatureBytes);
  return config;
}

// ---- The notes and the messages ---------------------------------------------

DesignNotes notes_of(const Design& design, const Plan& plan) {
  const DeviceLayout& device = layout_of(plan.device);
  DesignNotes notes;
  notes.module = design.module;
  notes.ports = design.ports;
  // Filled from the general to the particular: a later entry for the same pin replaces an earlier
  // one, so the order of these steps counts.
  for (int pin = 1; pin <= device.pins; ++pin) notes.pins[pin] = "(unused)";
  notes.pins[device.ground_pin] = "(GND)";
  notes.pins[device.power_pin] = "(VCC)";
  if (plan.enable_held_low) notes.pins[device.enable_pin] = "(OE held low)";
  for (const auto& [signal, pin] : plan.signal_pin)
    notes.pins[pin] = design.signals[static_cast<std::size_t>(signal)].name;
  for (const auto& [name, pin] : plan.unused_pins) notes.pins[pin] = name;
  for (const Need& need : plan.needs) {
    if (need.output >= 0)
      notes.pins[need.pin] = need.name;
    else if (need.node_of >= 0)
      notes.pins[need.pin] = "(node of " + need.name + ")";
    else
      notes.pins[need.pin] = "(register " + need.name + ")";
  }
  for (const Need& need : plan.needs) {
    if (need.reg < 0) continue;
    RegisterNote reg;
    reg.name = design.registers[static_cast<std::size_t>(need.reg)].name;
    reg.pin = need.pin;
    // A V8 pin shows /Q, which is the register's complement when qinv is 0. On the GAL22V10 the
    // output polarity has made up for qinv, so only the port's own inversion is left.
    reg.inverted = device.family == Family::V8 ? need.qinv == 0 : need.port_inverted;
    // Q powers up at 0 and the register is Q XOR qinv, so it starts at qinv.
    reg.start = need.qinv;
    notes.registers.push_back(reg);
  }
  return notes;
}

void count_products(const DeviceConfig& config, FitResult& result) {
  const DeviceLayout& device = config.layout();
  for (int i = 0; i < device.olmc_count; ++i) {
    const OlmcConfig& olmc = config.olmcs[static_cast<std::size_t>(i)];
    result.products_available += static_cast<int>(olmc.products.size());
    // Adds 1 for a row that is not false. The rows that configure_olmc filled up therefore count
    // as available but not as used.
    for (Row row : olmc.products) result.products_used += !row_is_false(row);
  }
}

std::vector<std::string> messages_of(const Design& design, const Plan& plan,
                                     const FitOptions& options, const FitResult& result) {
  std::vector<std::string> lines;
  const DeviceLayout& device = layout_of(plan.device);
  std::string where = device.name;
  if (device.family == Family::V8) where += std::string(" in ") + mode_name(plan.mode) + " mode";
  lines.push_back(design.module + " fits the " + where + ": " + std::to_string(plan.needs.size()) +
                  " of " + std::to_string(layout_of(plan.device).olmc_count) + " output cells, " +
                  std::to_string(result.products_used) + " of " +
                  std::to_string(result.products_available) + " products");
  if (!plan.chosen.empty()) {
    std::string line = options.pin_file.empty()
                           ? "pins chosen:"
                           : "pins chosen for what " + options.pin_file + " leaves out:";
    for (std::size_t i = 0; i < plan.chosen.size(); ++i) line += (i ? ", " : " ") + plan.chosen[i];
    lines.push_back(line);
  }
  if (!plan.unplaced.empty()) {
    std::string line = "read by no logic, without a pin:";
    for (std::size_t i = 0; i < plan.unplaced.size(); ++i)
      line += (i ? ", " : " ") + plan.unplaced[i];
    lines.push_back(line);
  }
  for (const std::string& line : through_messages(plan)) lines.push_back(line);
  // A V8 family's registered cells are enabled together: one whose
  // register no port shows drives its pin all the same.
  std::vector<const Need*> buried;
  for (const Need& need : plan.needs) {
    if (need.reg >= 0 && need.output < 0 && device.family == Family::V8) buried.push_back(&need);
  }
  if (!buried.empty()) {
    std::string names, pins;
    for (std::size_t i = 0; i < buried.size(); ++i) {
      // Joins the names as "a", "a and b" or "a, b and c"; the pins get the same gaps, so the two
      // lists run in step.
      const char* gap = i == 0 ? "" : i + 1 == buried.size() ? " and " : ", ";
      names += gap + buried[i]->name;
      pins += gap + std::to_string(buried[i]->pin);
    }
    bool one = buried.size() == 1;
    lines.push_back(std::string(one ? "the register " : "the registers ") + names +
                    ", which no port shows, " + (one ? "drives pin " : "drive pins ") + pins +
                    " as every registered pin of the " + device.name + " does while pin " +
                    std::to_string(device.enable_pin) + " is low: leave " + (one ? "it" : "them") +
                    " unconnected");
  }
  if (plan.enable_held_low)
    lines.push_back("pin " + std::to_string(device.enable_pin) +
                    " enables the registered outputs: hold it low");
  return lines;
}

// The order counts, as fit_design takes the first mode that fits and tells the first one's
// refusal.
std::vector<Mode> modes_to_try(const Design& design, DeviceKind device) {
  if (layout_of(device).family == Family::V10) return {Mode::Only};
  if (!design.registers.empty()) return {Mode::Registered};
  for (const Output& out : design.outputs) {
    bool always = out.enable.is_constant() && out.enable.constant_value();
    // One output that can be disabled, or whose pin the logic reads, rules simple mode out for the
    // whole device.
    if (!always || out.pin_signal >= 0) return {Mode::Complex};
  }
  return {Mode::Simple, Mode::Complex};
}

}  // namespace

Covers covers_of(const Function& f, const Function& dont_care) {
  Covers c;
  // Both tables are made over the union of the supports, so that a point has the same number in
  // each and they can be combined.
  std::set_union(f.support.begin(), f.support.end(), dont_care.support.begin(),
                 dont_care.support.end(), std::back_inserter(c.support));
  TruthTable on = table_over(f, c.support);
  TruthTable dc = table_over(dont_care, c.support);
  c.as_is = smallest_cover(on & ~dc, dc);
  // Covers the points where F is false, for a cell that inverts its sum. For a | b the plain cover
  // has two products and this one has the single product /a & /b.
  c.inverted = smallest_cover(~on & ~dc, dc);
  return c;
}

int fewest_products(const Covers& covers, const Need& need) {
  // One more than both covers together, so it is above either size and stands only if both
  // polarities are barred.
  std::size_t n = covers.as_is.size() + covers.inverted.size() + 1;
  if (need.may_as_is) n = std::min(n, covers.as_is.size());
  if (need.may_invert) n = std::min(n, covers.inverted.size());
  return static_cast<int>(n);
}

// The member's name hides the free function, so the call has to be qualified.
int Need::fewest_products() const { return galfit::fewest_products(covers, *this); }

// Chooses the cover whose size fewest_products gives, so that the rows budgeted are those
// configure_olmc fills. On a tie, such as 3 and 3, the plain cover is taken.
bool Need::takes_inverted() const {
  if (!may_as_is) return true;
  if (!may_invert) return false;
  return covers.inverted.size() < covers.as_is.size();
}

FitResult fit_design(const Design& design, const FitOptions& given) {
  FitOptions options = given;
  check_device(design, options.device);
  check_pin_file(design, options);
  std::vector<bool> presets = {false};
  if (layout_of(options.device).family == Family::V10 && preset_possible(design))
    presets = {true, false};
  // Without SP the fit is the more general: its refusal is the one told.
  // Of the modes, the first one tried (the V8 family's rule) is told.
  std::string first_refusal;
  for (Mode mode : modes_to_try(design, options.device)) {
    std::string refusal_of_mode;
    for (bool use_preset : presets) {
      try {
        Plan plan = make_plan(design, options, mode, use_preset);
        FitResult result;
        // The plan's own design is used from here on, because covers made through feedback may
        // read signals that the caller's design does not have.
        result.config = configure(plan.design, plan);
        result.notes = notes_of(plan.design, plan);
        count_products(result.config, result);
        result.messages = messages_of(plan.design, plan, options, result);
        return result;
      } catch (const Refusal& refusal) {
        // Overwritten by each failure in this mode, so with both presets tried the one left is
        // from the try without SP.
        refusal_of_mode = refusal.what();
      }
    }
    // Later modes leave the text alone: when simple and complex mode both fail, simple mode's
    // refusal is thrown.
    if (first_refusal.empty()) first_refusal = refusal_of_mode;
  }
  throw Refusal(first_refusal);
}

}  // namespace galfit
