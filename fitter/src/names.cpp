#include "names.h"

namespace galfit {

PinNames pin_names(const DeviceConfig& config, const DesignNotes& notes) {
  const DeviceLayout& device = config.layout();
  std::size_t size = static_cast<std::size_t>(device.pins + 1);
  PinNames names{std::vector<std::string>(size), std::vector<bool>(size), std::vector<bool>(size)};
  for (int pin = 1; pin <= device.pins; ++pin) {
    if (pin == device.ground_pin || pin == device.power_pin) continue;
    std::size_t p = static_cast<std::size_t>(pin);
    if (!notes.present()) {
      names.name[p] = "p" + std::to_string(pin);
      continue;
    }
    names.name[p] = notes.port_bit_on(pin);
    names.port[p] = !names.name[p].empty();
  }
  // A register no port shows goes by its own name.
  for (const RegisterNote& reg : notes.registers) {
    std::size_t p = static_cast<std::size_t>(reg.pin);
    if (reg.pin < 1 || reg.pin > device.pins || names.port[p]) continue;
    names.name[p] = reg.name;
    names.flip[p] = reg.inverted;
  }
  return names;
}

PinLiteral literal_of_column(const DeviceConfig& config, int column) {
  ColumnSignal signal = column_signal(config, column);
  PinLiteral literal{signal.pin, (column & 1) != 0};
  // The array reads a registered OLMC's /Q: a V8 family shows /Q at the
  // pin, the GAL22V10 shows Q when its output is active high.
  if (signal.olmc >= 0 && config.layout().family == Family::V10 &&
      config.olmcs[static_cast<std::size_t>(signal.olmc)].active_high)
    literal.complement = !literal.complement;
  return literal;
}

std::vector<PinLiteral> literals_of_row(const DeviceConfig& config, Row row) {
  std::vector<PinLiteral> literals;
  for (int c = 0; c < config.layout().columns; ++c) {
    if ((row >> c) & 1) literals.push_back(literal_of_column(config, c));
  }
  return literals;
}

std::string printable(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) c = '?';
  }
  return text;
}

}  // namespace galfit
