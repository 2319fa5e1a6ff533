/*
 * Holds the fixed layouts of the supported GALs and PALs and the lookups over them. A layout is
 * found by kind, name or fuse count, and the pin, column and OLMC queries then read its tables.
 * Columns come in pairs, a signal and its complement, and the tables store the even one. An OLMC's
 * index is its position in the layout, and the same index selects its control fuses and its bit in
 * a PAL's registered mask.
 */
#include "device.h"

#include <cctype>
#include <iterator>

namespace galfit {

namespace {

constexpr int k16Pins = 20;
constexpr int k24Pins = 24;

// Each entry is the pin, the first row and the number of rows. Entries run down from the highest
// pin, so OLMC 0 is pin 19, and reordering them would shift the control fuses too.
constexpr OlmcLayout k16V8Olmcs[] = {{19, 0, 8},  {18, 8, 8},  {17, 16, 8}, {16, 24, 8},
                                     {15, 32, 8}, {14, 40, 8}, {13, 48, 8}, {12, 56, 8}};

constexpr OlmcLayout k20V8Olmcs[] = {{22, 0, 8},  {21, 8, 8},  {20, 16, 8}, {19, 24, 8},
                                     {18, 32, 8}, {17, 40, 8}, {16, 48, 8}, {15, 56, 8}};

// The row counts include the enable row, so 17 rows give 16 products. The cells fill rows 1 to 130
// of the 132, leaving the first and last for the shared rows.
constexpr OlmcLayout k22V10Olmcs[] = {{23, 1, 9},    {22, 10, 11}, {21, 21, 13}, {20, 34, 15},
                                      {19, 49, 17},  {18, 66, 17}, {17, 83, 15}, {16, 98, 13},
                                      {15, 111, 11}, {14, 122, 9}};

// The column of each pin's true signal, indexed by pin (0 and the power
// pins unused).
constexpr int k16V8Simple[k16Pins + 1] = {  // pins 15 and 16 feed nothing back
    -1, 2, 0, 4, 8, 12, 16, 20, 24, 28, -1, 30, 26, 22, 18, -1, -1, 14, 10, 6, -1};
constexpr int k16V8Complex[k16Pins + 1] = {  // pins 12 and 19 feed nothing back
    -1, 2, 0, 4, 8, 12, 16, 20, 24, 28, -1, 30, -1, 26, 22, 18, 14, 10, 6, -1, -1};
constexpr int k16V8Registered[k16Pins + 1] = {  // pins 1 and 11: the clock and the enable
    -1, -1, 0, 4, 8, 12, 16, 20, 24, 28, -1, -1, 30, 26, 22, 18, 14, 10, 6, 2, -1};

constexpr int k20V8Simple[k24Pins + 1] = {  // pins 18 and 19 feed nothing back
    -1, 2, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, -1, 38, 34, 30, 26, 22, -1, -1, 18, 14, 10, 6, -1};
constexpr int k20V8Complex[k24Pins + 1] = {  // pins 15 and 22 feed nothing back
    -1, 2, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, -1, 38, 34, -1, 30, 26, 22, 18, 14, 10, -1, 6, -1};
constexpr int k20V8Registered[k24Pins + 1] = {  // pins 1 and 13: the clock and the enable
    -1, -1, 0, 4, 8, 12, 16, 20, 24, 28, 32, 36, -1, -1, 38, 34, 30, 26, 22, 18, 14, 10, 6, 2, -1};

constexpr int k22V10Columns[k24Pins + 1] = {-1, 0,  4,  8,  12, 16, 20, 24, 28, 32, 36, 40, -1,
                                            42, 38, 34, 30, 26, 22, 18, 14, 10, 6,  2,  -1};

// A PAL16 (or, WIDE, a PAL20) as the GAL that replaces it lays it out.
constexpr DeviceLayout pal(DeviceKind kind, const char* name, bool wide, Mode mode,
                           unsigned registered) {
  DeviceLayout d{kind,
                 Family::Pal,
                 name,
                 wide ? k24Pins : k16Pins,
                 wide ? 2560 : 2048,
                 wide ? 40 : 32,
                 64,
                 wide ? 12 : 10,
                 wide ? 24 : 20,
                 wide ? k20V8Olmcs : k16V8Olmcs,
                 8,
                 -1,
                 {nullptr, nullptr, nullptr, nullptr},
                 mode == Mode::Registered ? (wide ? 13 : 11) : 0,
                 {},
                 mode,
                 registered,
                 wide ? DeviceKind::Gal20V8 : DeviceKind::Gal16V8};
  // Only the slot of the PAL's own mode is filled, so has_mode is false and column_of_pin gives -1
  // for the others.
  d.columns_of_pins[static_cast<int>(mode)] = mode == Mode::Complex
                                                  ? (wide ? k20V8Complex : k16V8Complex)
                                                  : (wide ? k20V8Registered : k16V8Registered);
  return d;
}

// The fuse numbers must add up. In the GAL16V8, 64 rows of 32 columns take fuses 0 to 2047,
// followed by 8 XOR, 64 signature, 8 AC1 and 64 PTD fuses, then SYN and AC0, 2194 in all. The
// first entry is also what layout_of falls back to.
constexpr DeviceLayout kDevices[] = {
    {DeviceKind::Gal16V8,
     Family::V8,
     "GAL16V8",
     k16Pins,
     2194,  // fuses
     32,    // columns
     64,    // rows
     10,    // ground
     20,    // power
     k16V8Olmcs,
     8,
     2056,  // the signature's first fuse
     {k16V8Simple, k16V8Complex, k16V8Registered, nullptr},
     11,                              // the registered outputs' enable
     {2048, 2120, 2128, 2192, 2193},  // XOR, AC1, PTD, SYN, AC0
     Mode::Only,
     0,
     DeviceKind::Gal16V8},
    {DeviceKind::Gal20V8,
     Family::V8,
     "GAL20V8",
     k24Pins,
     2706,
     40,
     64,
     12,
     24,
     k20V8Olmcs,
     8,
     2568,
     {k20V8Simple, k20V8Complex, k20V8Registered, nullptr},
     13,
     {2560, 2632, 2640, 2704, 2705},
     Mode::Only,
     0,
     DeviceKind::Gal20V8},
    {DeviceKind::Gal22V10,
     Family::V10,
     "GAL22V10",
     k24Pins,
     5892,
     44,
     132,
     12,
     24,
     k22V10Olmcs,
     10,
     5828,
     {nullptr, nullptr, nullptr, k22V10Columns},
     0,
     {},
     Mode::Only,
     0,
     DeviceKind::Gal22V10},
    // The PALs: their OLMCs', columns and registered pins as the GAL in
    // the mode that emulates them has them (the L8s' as complex mode's,
    // the others' as registered mode's); no control fuse, no signature.
    pal(DeviceKind::Pal16L8, "PAL16L8", false, Mode::Complex, 0x00),
    pal(DeviceKind::Pal16R4, "PAL16R4", false, Mode::Registered, 0x3C),  // pins 14 to 17
    pal(DeviceKind::Pal16R6, "PAL16R6", false, Mode::Registered, 0x7E),  // pins 13 to 18
    pal(DeviceKind::Pal16R8, "PAL16R8", false, Mode::Registered, 0xFF),
    pal(DeviceKind::Pal20L8, "PAL20L8", true, Mode::Complex, 0x00),
    pal(DeviceKind::Pal20R4, "PAL20R4", true, Mode::Registered, 0x3C),  // pins 17 to 20
    pal(DeviceKind::Pal20R6, "PAL20R6", true, Mode::Registered, 0x7E),  // pins 16 to 21
    pal(DeviceKind::Pal20R8, "PAL20R8", true, Mode::Registered, 0xFF),
};

// Names here must be in lower case, because device_of_name lowers its argument before comparing.
// Several names may share a kind.
struct DeviceName {
  const char* name;
  DeviceKind kind;
};
// The GALs a netlist is fitted to.
constexpr DeviceName kDeviceNames[] = {
    {"gal16v8", DeviceKind::Gal16V8},   {"gal20v8", DeviceKind::Gal20V8},
    {"gal22v10", DeviceKind::Gal22V10}, {"atf16v8b", DeviceKind::Gal16V8},
    {"atf20v8b", DeviceKind::Gal20V8},  {"atf22v10c", DeviceKind::Gal22V10}};

// The GAL22V10's map without its signature has 5828 fuses.
constexpr int k22V10ShortFuses = 5828;

// Indexed by the value of Mode, like columns_of_pins, so the order must follow that enum.
constexpr const char* kModeNames[] = {"simple", "complex", "registered", ""};

std::string lower_case(const std::string& text) {
  std::string lower;
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF.
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// "A, B or C" of the N texts TEXT(i).
template <typename Text>
std::string listed(std::size_t n, Text text) {
  std::string list;
  for (std::size_t i = 0; i < n; ++i) list += (i == 0 ? "" : i + 1 == n ? " or " : ", ") + text(i);
  return list;
}

}  // namespace

const DeviceLayout& layout_of(DeviceKind kind) {
  for (const DeviceLayout& d : kDevices) {
    if (d.kind == kind) return d;
  }
  return kDevices[0];
}

// True if at least one device with this many pins has an OLMC there: with 24 pins, pin 23 counts
// because of the GAL22V10, though the GAL20V8 has none on it.
bool socket_output_pin(int pins, int pin) {
  for (const DeviceLayout& d : kDevices) {
    if (d.pins == pins && olmc_of_pin(d, pin) >= 0) return true;
  }
  return false;
}

// Several kinds can share a count: 2048 gives the four PAL16s, so the caller needs something more,
// such as a name, to choose. An unknown count gives an empty list.
std::vector<DeviceKind> devices_of_fuse_count(int fuses) {
  std::vector<DeviceKind> kinds;
  for (const DeviceLayout& d : kDevices) {
    if (d.fuses == fuses) kinds.push_back(d.kind);
  }
  if (fuses == k22V10ShortFuses) kinds.push_back(DeviceKind::Gal22V10);
  return kinds;
}

bool device_of_name(const std::string& name, DeviceKind& kind) {
  std::string lower = lower_case(name);
  for (const DeviceName& d : kDeviceNames) {
    if (lower == d.name) {
      kind = d.kind;
      return true;
    }
  }
  // PALs are matched by their layout names, since kDeviceNames lists none. KIND is left alone when
  // nothing matches.
  for (const DeviceLayout& d : kDevices) {
    if (d.family == Family::Pal && lower == lower_case(d.name)) {
      kind = d.kind;
      return true;
    }
  }
  return false;
}

// True when the text names exactly one candidate, however often. "PAL16R4 or PAL16R6" counts two
// and fails, and KIND then holds the last one found, so use it only on success.
bool pal_named_in(const std::string& text, const std::vector<DeviceKind>& candidates,
                  DeviceKind& kind) {
  std::string lower = lower_case(text);
  int found = 0;
  for (DeviceKind candidate : candidates) {
    const DeviceLayout& d = layout_of(candidate);
    std::string name = lower_case(d.name);
    for (std::size_t at = lower.find(name); at != std::string::npos;
         at = lower.find(name, at + 1)) {
      std::size_t end = at + name.size();
      // A digit right after the name makes it part of a longer number, so the search goes on to
      // the next occurrence.
      if (end < lower.size() && std::isdigit(static_cast<unsigned char>(lower[end]))) continue;
      if (found == 0 || kind != candidate) ++found;
      kind = candidate;
      break;
    }
  }
  return found == 1;
}

std::string device_names() {
  return listed(std::size(kDeviceNames),
                [](std::size_t i) { return std::string(kDeviceNames[i].name); });
}

std::string fuse_counts() {
  // These counts are written by hand and must be kept in step with kDevices.
  const char* const counts[] = {"GAL16V8 (QF2194)", "GAL20V8 (QF2706)", "GAL22V10 (QF5892)",
                                "PAL16 (QF2048)", "PAL20 (QF2560)"};
  return listed(std::size(counts), [&counts](std::size_t i) { return std::string(counts[i]); });
}

// Gives -1 for a pin out of range, a pin that feeds no column in MODE, or a mode the device lacks.
int column_of_pin(const DeviceLayout& device, Mode mode, int pin) {
  const int* columns = device.columns_of_pins[static_cast<int>(mode)];
  if (pin < 1 || pin > device.pins || !columns) return -1;
  return columns[pin];
}

int pin_of_column(const DeviceLayout& device, Mode mode, int column) {
  for (int pin = 1; pin <= device.pins; ++pin) {
    // Clearing the lowest bit takes a complement to its signal: column 3 becomes 2, which is pin
    // 19 in a GAL16V8's registered mode and pin 1 in its other two.
    if (column_of_pin(device, mode, pin) == (column & ~1)) return pin;
  }
  return 0;
}

int olmc_of_pin(const DeviceLayout& device, int pin) {
  for (int i = 0; i < device.olmc_count; ++i) {
    if (device.olmcs[i].pin == pin) return i;
  }
  return -1;
}

const char* mode_name(Mode mode) { return kModeNames[static_cast<int>(mode)]; }

bool has_mode(const DeviceLayout& device, Mode mode) {
  return device.columns_of_pins[static_cast<int>(mode)] != nullptr;
}

}  // namespace galfit
