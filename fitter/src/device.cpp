/*
 * Holds the fixed tables for both devices and the lookups over them. layout_of gives the rest of
 * the fitter a device's layout, while the name and fuse-count lookups find the kind in the first
 * place. Pins and array columns are linked by one table per mode, read directly from pin to column
 * and searched for the way back.
 */
#include "device.h"

#include <cctype>

namespace galfit {

namespace {

constexpr int kNoColumn = -1;
constexpr int k16V8Pins = 20;
constexpr int k22V10Pins = 24;

constexpr OlmcLayout k16V8Olmcs[] = {{19, 0, 8},  {18, 8, 8},  {17, 16, 8}, {16, 24, 8},
                                     {15, 32, 8}, {14, 40, 8}, {13, 48, 8}, {12, 56, 8}};

// Each cell starts where the one before ends: 1 + 9 = 10, 10 + 11 = 21, and so on to 122 + 9 =
// 131, the preset row. Row 0, before them, is the reset row.
constexpr OlmcLayout k22V10Olmcs[] = {{23, 1, 9},    {22, 10, 11}, {21, 21, 13}, {20, 34, 15},
                                      {19, 49, 17},  {18, 66, 17}, {17, 83, 15}, {16, 98, 13},
                                      {15, 111, 11}, {14, 122, 9}};

constexpr DeviceLayout kDevices[] = {
    {DeviceKind::Gal16V8, "GAL16V8", k16V8Pins, 2194, 32, 64, 10, 20, k16V8Olmcs, 8, 2056},
    {DeviceKind::Gal22V10, "GAL22V10", k22V10Pins, 5892, 44, 132, 12, 24, k22V10Olmcs, 10, 5828},
};

// The column of each pin's true signal, indexed by pin (0 and the power
// pins unused).
constexpr int k16V8Columns[3][k16V8Pins + 1] = {
    // simple: pins 15 and 16 feed nothing back
    {-1, 2, 0, 4, 8, 12, 16, 20, 24, 28, -1, 30, 26, 22, 18, -1, -1, 14, 10, 6, -1},
    // complex: pins 12 and 19 feed nothing back
    {-1, 2, 0, 4, 8, 12, 16, 20, 24, 28, -1, 30, -1, 26, 22, 18, 14, 10, 6, -1, -1},
    // registered: pins 1 and 11 are the clock and the output enable
    {-1, -1, 0, 4, 8, 12, 16, 20, 24, 28, -1, -1, 30, 26, 22, 18, 14, 10, 6, 2, -1},
};

constexpr int k22V10Columns[k22V10Pins + 1] = {-1, 0,  4,  8,  12, 16, 20, 24, 28, 32, 36, 40, -1,
                                               42, 38, 34, 30, 26, 22, 18, 14, 10, 6,  2,  -1};

struct DeviceName {
  const char* name;
  DeviceKind kind;
};
constexpr DeviceName kDeviceNames[] = {{"gal16v8", DeviceKind::Gal16V8},
                                       {"atf16v8b", DeviceKind::Gal16V8},
                                       {"gal22v10", DeviceKind::Gal22V10},
                                       {"atf22v10c", DeviceKind::Gal22V10}};

struct FuseCount {
  int fuses;
  DeviceKind kind;
};
// The GAL22V10's map without its signature has 5828 fuses.
constexpr FuseCount kFuseCounts[] = {
    {2194, DeviceKind::Gal16V8}, {5892, DeviceKind::Gal22V10}, {5828, DeviceKind::Gal22V10}};

// Indexed by the value of Mode, so the order must follow the enum, as must the rows of
// k16V8Columns.
constexpr const char* kModeNames[] = {"simple", "complex", "registered", ""};

}  // namespace

// Relies on the GAL16V8 being first in kDevices. The reference is to static data and stays valid.
const DeviceLayout& layout_of(DeviceKind kind) {
  return kind == DeviceKind::Gal16V8 ? kDevices[0] : kDevices[1];
}

// KIND is written only on a match. Two counts lead to the GAL22V10, as its signature is optional.
bool device_of_fuse_count(int fuses, DeviceKind& kind) {
  for (const FuseCount& f : kFuseCounts) {
    if (f.fuses == fuses) {
      kind = f.kind;
      return true;
    }
  }
  return false;
}

bool device_of_name(const std::string& name, DeviceKind& kind) {
  std::string lower;
  // tolower is undefined for negative values, so the char goes through unsigned char first. Names
  // in kDeviceNames must be lower case to match.
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const DeviceName& d : kDeviceNames) {
    if (lower == d.name) {
      kind = d.kind;
      return true;
    }
  }
  return false;
}

int column_of_pin(const DeviceLayout& device, Mode mode, int pin) {
  if (pin < 1 || pin > device.pins) return kNoColumn;
  if (device.kind == DeviceKind::Gal22V10) return k22V10Columns[pin];
  // MODE must be one of the GAL16V8's three here; Mode::Only has no row in the table.
  return k16V8Columns[static_cast<int>(mode)][pin];
}

int pin_of_column(const DeviceLayout& device, Mode mode, int column) {
  for (int pin = 1; pin <= device.pins; ++pin) {
    // Clearing the lowest bit turns a complement's column into its true one, 7 into 6. The result
    // is even, so it cannot match the -1 of a pin that feeds nothing.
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

}  // namespace galfit
