/*
 * Turns a PAL's fuse map into the JEDEC text of the GAL that replaces it. refit_pal brings the
 * PAL's fuses to their full number, gal_fuses lays them out as the GAL's, and the result is
 * decoded and compared with the PAL's cells before any text is written. Doubts about the PAL's map
 * become messages and do not stop the work. replaced_pal goes the other way: it finds the PAL's
 * name in the note that refit_pal puts into a map.
 */
#include "refit.h"

#include "names.h"
#include "refusal.h"

namespace galfit {

namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kReplaces = "REPLACES";

// Whether every fuse of the array is STATE.
bool array_all(const std::vector<bool>& fuses, const DeviceLayout& device, bool state) {
  for (int f = 0; f < device.rows * device.columns; ++f) {
    if (fuses[static_cast<std::size_t>(f)] != state) return false;
  }
  return true;
}

// The GAL's fuses: the PAL's array, then XOR 0 (active low, as every PAL
// output is), AC1 1 for a combinational cell and 0 for a registered one,
// every product row in use, the mode's SYN and AC0, and the PAL's name as
// the signature.
std::vector<bool> gal_fuses(const std::vector<bool>& pal, const DeviceLayout& from,
                            const DeviceLayout& gal) {
  std::vector<bool> fuses(static_cast<std::size_t>(gal.fuses), false);
  // A flat copy keeps a fuse in its row and column only while both arrays have the same number of
  // columns.
  std::copy(pal.begin(), pal.begin() + from.rows * from.columns, fuses.begin());
  const V8Fuses& v8 = gal.v8;
  for (int i = 0; i < gal.olmc_count; ++i) {
    fuses[static_cast<std::size_t>(v8.xor_fuse + i)] = false;
    // Bit i of pal_registered stands for OLMC i: a mask of 0x3C gives AC1 0 to cells 2 to 5 and 1
    // to the others.
    fuses[static_cast<std::size_t>(v8.ac1 + i)] = !((from.pal_registered >> i) & 1);
  }
  for (int row = 0; row < gal.rows; ++row) fuses[static_cast<std::size_t>(v8.ptd + row)] = true;
  bool registered = from.pal_mode == Mode::Registered;
  // SYN 0 with AC0 1 is registered mode, SYN 1 with AC0 1 complex, so a PAL mode other than
  // Registered comes out as complex.
  fuses[static_cast<std::size_t>(v8.syn)] = !registered;
  fuses[static_cast<std::size_t>(v8.ac0)] = true;
  std::string name = from.name;
  for (int b = 0; b < kSignatureBytes; ++b) {
    // A shorter name is filled up with zero bytes, a longer one cut. Bits go highest first: 'P',
    // 0x50, becomes 0 1 0 1 0 0 0 0.
    unsigned byte = b < static_cast<int>(name.size()) ? static_cast<unsigned char>(name[b]) : 0;
    for (int bit = 0; bit < 8; ++bit)
      fuses[static_cast<std::size_t>(gal.signature_fuse + 8 * b + bit)] = (byte >> (7 - bit)) & 1;
  }
  return fuses;
}

// Products are compared in row order, so equal sums with their rows swapped count as different.
// The enable rows matter only where a row makes the enable.
bool same_cells(const DeviceConfig& a, const DeviceConfig& b) {
  for (std::size_t i = 0; i < a.olmcs.size(); ++i) {
    const OlmcConfig &x = a.olmcs[i], &y = b.olmcs[i];
    if (x.registered != y.registered || x.active_high != y.active_high || x.enable != y.enable ||
        (x.enable == Enable::Row && x.enable_row != y.enable_row) || x.products != y.products)
      return false;
  }
  return a.mode == b.mode;
}

}  // namespace

Refit refit_pal(const FuseMap& pal, const std::string& source, const std::string& tool) {
  const DeviceLayout& from = pal.config.layout();
  if (from.family != Family::Pal)
    throw Refusal(printable(source) + " is a " + from.name +
                  " map already, not a PAL's: -e lists its equations");
  const DeviceLayout& gal = layout_of(from.replaced_by);
  std::vector<bool> fuses = pal.file.fuses;
  // gal_fuses and array_all index the array unchecked, so a short map is filled up first, its
  // missing fuses taken as 0, intact.
  fuses.resize(static_cast<std::size_t>(from.fuses), false);
  std::vector<bool> made = gal_fuses(fuses, from, gal);
  // The GAL must read back as the PAL it replaces, cell for cell.
  DeviceConfig back = decode_fuses(gal.kind, made);
  if (!same_cells(back, pal.config))
    throw Refusal("internal error: the re-fit of " + printable(source) +
                  " does not read back as its PAL");

  JedecText text;
  text.pin_count = gal.pins;
  text.line_width = gal.columns;
  text.groups = {{gal.v8.xor_fuse, gal.olmc_count},
                 {gal.signature_fuse, 8 * kSignatureBytes},
                 {gal.v8.ac1, gal.olmc_count},
                 {gal.v8.ptd, gal.rows},
                 {gal.v8.syn, 2}};
  text.header = std::string(kLineEnd) + "Device: " + gal.name + kLineEnd +
                "Replaces: " + from.name + kLineEnd + "Tool: " + tool + kLineEnd;
  // replaced_pal looks for this very form at the start of a note: the word, one blank, the name.
  text.notes = {std::string(kReplaces) + " " + from.name};
  Refit refit;
  refit.text = write_jedec(made, text);

  std::string shown = printable(source);
  refit.messages.push_back(shown + ", a " + from.name + "'s map, goes into the " + gal.name +
                           " in " + mode_name(from.pal_mode) + " mode, on the same pins");
  if (from.pal_registered)
    refit.messages.push_back(std::string("the ") + gal.name +
                             "'s registered pins start high at power-up, the " + from.name +
                             "'s start undefined: a board that needs the PAL to start one way is "
                             "not proved to work the same");
  if (pal.file.security)
    refit.messages.push_back(shown +
                             " sets the security fuse (G1): a secured PAL reads back as its "
                             "programmer saw it, which need not be its logic; its fuses go as "
                             "they are");
  if (array_all(fuses, from, false))
    refit.messages.push_back(shown +
                             "'s array is blank, every fuse intact: a PAL never programmed, or "
                             "one secured; it goes as it is");
  else if (array_all(fuses, from, true))
    refit.messages.push_back(shown +
                             "'s array has every fuse blown, as a secured PAL may read; it goes "
                             "as it is");
  return refit;
}

std::string replaced_pal(const FuseMap& map) {
  for (const std::string& note : map.file.notes) {
    if (note.rfind(std::string(kReplaces) + " ", 0) != 0) continue;
    std::string name = note.substr(std::string(kReplaces).size() + 1);
    DeviceKind kind;
    // KIND has no value until device_of_name succeeds, so the order of the two tests matters. A
    // name that fails either one leaves the search to the next note.
    if (device_of_name(name, kind) && layout_of(kind).family == Family::Pal)
      return layout_of(kind).name;
  }
  return "";
}

}  // namespace galfit
