/*
 * Translates between a DeviceConfig and a device's flat fuse map, in both directions. encode_fuses
 * and decode_fuses choose the V8, PAL or GAL22V10 routines by the layout's family; these share
 * write_cell and read_cell, so both directions place a cell's enable row and products alike. In
 * the map an intact fuse is false, while a Row has a set bit for it, so set_row and read_row
 * invert on the way. The remaining functions make an unused configuration or answer questions
 * about rows and columns.
 */
#include "config.h"

#include "refusal.h"

namespace galfit {

namespace {

bool fuse(const std::vector<bool>& fuses, int index) {
  return fuses[static_cast<std::size_t>(index)];
}

// With 32 columns, VALUE 0b101 in row 2 makes fuses 64 and 66 false (intact) and the other 30 of
// fuses 64 to 95 true.
void set_row(std::vector<bool>& fuses, const DeviceLayout& device, int row, Row value) {
  for (int c = 0; c < device.columns; ++c)
    fuses[static_cast<std::size_t>(row * device.columns + c)] = !((value >> c) & 1);
}

Row read_row(const std::vector<bool>& fuses, const DeviceLayout& device, int row) {
  Row value = 0;
  for (int c = 0; c < device.columns; ++c) {
    // Row{1} keeps the shift 64 bits wide; a plain int would be too narrow for columns 32 and up.
    if (!fuse(fuses, row * device.columns + c)) value |= Row{1} << c;
  }
  return value;
}

// The V8 family's mode fuses, SYN and AC0, a mode.
struct ModeFuses {
  Mode mode;
  bool syn;
  bool ac0;
};
// The encoder and the decoder both use this table. The fourth pair, both fuses false, is absent,
// and decode_v8_mode refuses it.
constexpr ModeFuses kV8Modes[] = {
    {Mode::Simple, true, false}, {Mode::Complex, true, true}, {Mode::Registered, false, true}};

// Whether a V8 family OLMC has its first row as an output enable.
bool has_enable_row(Mode mode, bool registered) {
  return mode == Mode::Complex || (mode == Mode::Registered && !registered);
}

// Each byte goes out with its highest bit first: 'A' (0x41) becomes 0 1 0 0 0 0 0 1. A short
// signature is filled up with zero bytes.
void write_signature(std::vector<bool>& fuses, const DeviceLayout& device,
                     const std::string& signature) {
  for (int b = 0; b < kSignatureBytes; ++b) {
    unsigned byte =
        b < static_cast<int>(signature.size()) ? static_cast<unsigned char>(signature[b]) : 0;
    for (int bit = 0; bit < 8; ++bit)
      fuses[static_cast<std::size_t>(device.signature_fuse + 8 * b + bit)] =
          (byte >> (7 - bit)) & 1;
  }
}

// Empty for a device without a signature or a map that ends before it, as a GAL22V10's of 5828
// fuses does. Otherwise zero bytes are kept, so a short signature comes back padded.
std::string read_signature(const std::vector<bool>& fuses, const DeviceLayout& device) {
  std::string signature;
  if (device.signature_fuse < 0 ||
      device.signature_fuse + 8 * kSignatureBytes > static_cast<int>(fuses.size()))
    return signature;
  for (int b = 0; b < kSignatureBytes; ++b) {
    unsigned byte = 0;
    for (int bit = 0; bit < 8; ++bit)
      byte = (byte << 1) | fuse(fuses, device.signature_fuse + 8 * b + bit);
    signature += static_cast<char>(byte);
  }
  return signature;
}

Enable enable_of_row(Row row) {
  if (row == kTrueRow) return Enable::Always;
  return row_is_false(row) ? Enable::Never : Enable::Row;
}

// An OLMC's rows, its output enable row first where it has one (as
// ENABLE_ROW says), then its products, false where it has fewer.
void write_cell(std::vector<bool>& fuses, const DeviceLayout& device, const OlmcLayout& cell,
                const OlmcConfig& olmc, bool enable_row) {
  int row = cell.first_row;
  if (enable_row) {
    Row enable = olmc.enable == Enable::Always ? kTrueRow
                 : olmc.enable == Enable::Row  ? olmc.enable_row
                                               : false_row(device);
    set_row(fuses, device, row++, enable);
  }
  // Unused rows need their fuses intact: a row with none intact is always true and would hold the
  // whole sum true.
  for (std::size_t p = 0; row < cell.first_row + cell.rows; ++row, ++p)
    set_row(fuses, device, row, p < olmc.products.size() ? olmc.products[p] : false_row(device));
}

// The other way: the rows into OLMC, each read by READ.
template <typename Read>
void read_cell(OlmcConfig& olmc, const OlmcLayout& cell, bool enable_row, Read read) {
  // Products are appended, so OLMC must come with an empty list. Without an enable row,
  // olmc.enable stays as the caller set it.
  int row = cell.first_row;
  if (enable_row) {
    olmc.enable_row = read(row++);
    olmc.enable = enable_of_row(olmc.enable_row);
  }
  for (; row < cell.first_row + cell.rows; ++row) olmc.products.push_back(read(row));
}

void encode_v8(const DeviceConfig& config, std::vector<bool>& fuses) {
  const DeviceLayout& device = config.layout();
  const V8Fuses& v8 = device.v8;
  for (const ModeFuses& m : kV8Modes) {
    if (m.mode != config.mode) continue;
    fuses[static_cast<std::size_t>(v8.syn)] = m.syn;
    fuses[static_cast<std::size_t>(v8.ac0)] = m.ac0;
  }
  for (int i = 0; i < device.olmc_count; ++i) {
    const OlmcConfig& olmc = config.olmcs[static_cast<std::size_t>(i)];
    const OlmcLayout& cell = device.olmcs[i];
    // AC1 means something else in each mode: in simple mode it marks a cell that does not drive
    // its pin, in complex mode it is set for every cell, and in registered mode for the
    // combinational ones.
    bool ac1 = config.mode == Mode::Simple ? olmc.enable == Enable::Never
                                           : config.mode == Mode::Complex || !olmc.registered;
    fuses[static_cast<std::size_t>(v8.ac1 + i)] = ac1;
    fuses[static_cast<std::size_t>(v8.xor_fuse + i)] = olmc.active_high;
    write_cell(fuses, device, cell, olmc, has_enable_row(config.mode, olmc.registered));
  }
  // No product term is disabled, since write_cell has made the unused rows false. A decoded map
  // that had disabled rows thus encodes to the same logic but not to the same fuses.
  for (int row = 0; row < device.rows; ++row) fuses[static_cast<std::size_t>(v8.ptd + row)] = true;
}

// Each OLMC has two select fuses, polarity and then combinational, so OLMC 3 has those at offsets
// 6 and 7 from k22V10SelectFuse.
void encode_22v10(const DeviceConfig& config, std::vector<bool>& fuses) {
  const DeviceLayout& device = config.layout();
  set_row(fuses, device, k22V10ResetRow, config.reset);
  set_row(fuses, device, k22V10PresetRow, config.preset);
  for (int i = 0; i < device.olmc_count; ++i) {
    const OlmcConfig& olmc = config.olmcs[static_cast<std::size_t>(i)];
    const OlmcLayout& cell = device.olmcs[i];
    fuses[static_cast<std::size_t>(k22V10SelectFuse + 2 * i)] = olmc.active_high;
    fuses[static_cast<std::size_t>(k22V10SelectFuse + 2 * i + 1)] = !olmc.registered;
    write_cell(fuses, device, cell, olmc, true);
  }
}

Mode decode_v8_mode(const std::vector<bool>& fuses, const DeviceLayout& device) {
  bool syn = fuse(fuses, device.v8.syn);
  bool ac0 = fuse(fuses, device.v8.ac0);
  for (const ModeFuses& m : kV8Modes) {
    if (m.syn == syn && m.ac0 == ac0) return m.mode;
  }
  throw Refusal(std::string("its SYN and AC0 fuses (0 and 0) set no mode of the ") + device.name);
}

// A row its product-term disable fuse turns off reads as false.
Row read_v8_row(const std::vector<bool>& fuses, const DeviceLayout& device, int row) {
  // This covers enable rows too: a disabled one decodes as Enable::Never.
  if (!fuse(fuses, device.v8.ptd + row)) return false_row(device);
  return read_row(fuses, device, row);
}

// The enable comes from AC1 in simple mode, from the pin for a registered cell, and otherwise from
// the enable row, which read_cell classifies. In complex mode AC1 does not affect the result.
OlmcConfig decode_v8_olmc(const std::vector<bool>& fuses, const DeviceLayout& device, Mode mode,
                          int i) {
  const OlmcLayout& cell = device.olmcs[i];
  bool ac1 = fuse(fuses, device.v8.ac1 + i);
  OlmcConfig olmc;
  olmc.active_high = fuse(fuses, device.v8.xor_fuse + i);
  olmc.registered = mode == Mode::Registered && !ac1;
  if (mode == Mode::Simple) olmc.enable = ac1 ? Enable::Never : Enable::Always;
  if (olmc.registered) olmc.enable = Enable::Pin;
  read_cell(olmc, cell, has_enable_row(mode, olmc.registered),
            [&](int row) { return read_v8_row(fuses, device, row); });
  return olmc;
}

// Bit i stands for OLMC i in the layout's order: 0x3C sets bits 2 to 5, in a PAL16R4 pins 17 down
// to 14.
bool pal_registered(const DeviceLayout& device, int olmc) {
  return (device.pal_registered >> olmc) & 1;
}

// A PAL's cells: a registered one has eight products, enabled by its
// enable pin; a combinational one an output enable row and seven; every
// output active low.
OlmcConfig decode_pal_olmc(const std::vector<bool>& fuses, const DeviceLayout& device, int i) {
  const OlmcLayout& cell = device.olmcs[i];
  OlmcConfig olmc;
  olmc.registered = pal_registered(device, i);
  if (olmc.registered) olmc.enable = Enable::Pin;
  read_cell(olmc, cell, !olmc.registered, [&](int row) { return read_row(fuses, device, row); });
  return olmc;
}

// A PAL has no control fuses, so the configuration's mode and polarities are not written. The
// device, not olmc.registered, decides which cells have an enable row.
void encode_pal(const DeviceConfig& config, std::vector<bool>& fuses) {
  const DeviceLayout& device = config.layout();
  for (int i = 0; i < device.olmc_count; ++i)
    write_cell(fuses, device, device.olmcs[i], config.olmcs[static_cast<std::size_t>(i)],
               !pal_registered(device, i));
}

OlmcConfig decode_22v10_olmc(const std::vector<bool>& fuses, const DeviceLayout& device, int i) {
  const OlmcLayout& cell = device.olmcs[i];
  OlmcConfig olmc;
  olmc.active_high = fuse(fuses, k22V10SelectFuse + 2 * i);
  olmc.registered = !fuse(fuses, k22V10SelectFuse + 2 * i + 1);
  read_cell(olmc, cell, true, [&](int row) { return read_row(fuses, device, row); });
  return olmc;
}

}  // namespace

// MODE counts for the V8 family alone. Cells start combinational and undriven, except the
// registered ones of a PAL, which the device fixes.
DeviceConfig DeviceConfig::blank(DeviceKind kind, Mode mode) {
  DeviceConfig config;
  config.kind = kind;
  const DeviceLayout& device = layout_of(kind);
  config.mode = device.family == Family::V10   ? Mode::Only
                : device.family == Family::Pal ? device.pal_mode
                                               : mode;
  config.olmcs.resize(static_cast<std::size_t>(device.olmc_count));
  for (int i = 0; i < device.olmc_count; ++i) {
    OlmcConfig& olmc = config.olmcs[static_cast<std::size_t>(i)];
    if (device.family == Family::Pal && pal_registered(device, i)) {
      olmc.registered = true;
      olmc.enable = Enable::Pin;
    }
    // This needs the registered flag set above: in registered mode it decides between seven and
    // eight products.
    int rows = product_rows(device, config.mode, i, olmc.registered);
    olmc.products.assign(static_cast<std::size_t>(rows), false_row(device));
  }
  config.reset = false_row(device);
  config.preset = false_row(device);
  return config;
}

Row false_row(const DeviceLayout& device) {
  // Shifting a 64-bit value by 64 is undefined, hence the separate case. For 32 columns the result
  // is 0xFFFFFFFF.
  return device.columns >= 64 ? ~Row{0} : (Row{1} << device.columns) - 1;
}

bool row_is_false(Row row) {
  constexpr Row kTrueColumns = 0x5555555555555555ull;
  // Even columns hold true signals, each followed by its complement. The shift lays complements
  // over their signals: 0b11 matches, but 0b110 (columns 1 and 2) mixes two signals and does not.
  return ((row & kTrueColumns) & (row >> 1)) != 0;
}

int product_rows(const DeviceLayout& device, Mode mode, int olmc, bool registered) {
  int rows = device.olmcs[olmc].rows;
  if (device.family == Family::V10) return rows - 1;
  return has_enable_row(mode, registered) ? rows - 1 : rows;
}

std::vector<bool> encode_fuses(const DeviceConfig& config) {
  const DeviceLayout& device = config.layout();
  std::vector<bool> fuses(static_cast<std::size_t>(device.fuses), false);
  if (device.family == Family::V8)
    encode_v8(config, fuses);
  else if (device.family == Family::Pal)
    encode_pal(config, fuses);
  else
    encode_22v10(config, fuses);
  if (device.signature_fuse >= 0) write_signature(fuses, device, config.signature);
  return fuses;
}

DeviceConfig decode_fuses(DeviceKind kind, const std::vector<bool>& fuses) {
  const DeviceLayout& device = layout_of(kind);
  DeviceConfig config;
  config.kind = kind;
  // Row members have no default value, and only the GAL22V10 branch reads these two from the map.
  config.reset = false_row(device);
  config.preset = false_row(device);
  if (device.family == Family::V8) {
    config.mode = decode_v8_mode(fuses, device);
    for (int i = 0; i < device.olmc_count; ++i)
      config.olmcs.push_back(decode_v8_olmc(fuses, device, config.mode, i));
  } else if (device.family == Family::Pal) {
    config.mode = device.pal_mode;
    for (int i = 0; i < device.olmc_count; ++i)
      config.olmcs.push_back(decode_pal_olmc(fuses, device, i));
  } else {
    config.mode = Mode::Only;
    config.reset = read_row(fuses, device, k22V10ResetRow);
    config.preset = read_row(fuses, device, k22V10PresetRow);
    for (int i = 0; i < device.olmc_count; ++i)
      config.olmcs.push_back(decode_22v10_olmc(fuses, device, i));
  }
  config.signature = read_signature(fuses, device);
  return config;
}

// A signal's two columns give the same answer: in a GAL16V8's registered mode, columns 2 and 3
// both lead to pin 19 and so to OLMC 0. A column that no pin feeds gives pin 0 and no feedback.
ColumnSignal column_signal(const DeviceConfig& config, int column) {
  const DeviceLayout& device = config.layout();
  ColumnSignal signal;
  signal.pin = pin_of_column(device, config.mode, column);
  int olmc = olmc_of_pin(device, signal.pin);
  signal.feedback = olmc >= 0;
  if (olmc >= 0 && config.olmcs[static_cast<std::size_t>(olmc)].registered) signal.olmc = olmc;
  return signal;
}

// Enable::Row counts as driving whatever the row holds; decoding has already turned a false enable
// row into Never.
bool olmc_drives(const DeviceConfig& config, int olmc) {
  return config.olmcs[static_cast<std::size_t>(olmc)].enable != Enable::Never;
}

}  // namespace galfit
