/*
 * Joins a fit's configuration and name notes to JEDEC text, in both directions. Writing encodes
 * the configuration into fuses and chooses how the L lines divide them. Reading parses the text
 * first, since the fuse count narrows down the device; only then can the pin count be checked and
 * the fuses decoded. A Refusal raised in those steps is thrown again with the file's path in
 * front.
 */
#include "fuse_map.h"

#include <algorithm>

#include "refusal.h"

namespace galfit {

namespace {

constexpr const char* kLineEnd = "\r\n";

// L lines past the array: one a group of control fuses.
JedecText text_layout(const DeviceLayout& device) {
  JedecText text;
  text.pin_count = device.pins;
  text.line_width = device.columns;
  if (device.family == Family::V8) {
    const V8Fuses& v8 = device.v8;
    // write_jedec ends the array's rows at the first group's first fuse, so the group right after
    // the array must stay at the head of this list.
    text.groups = {{v8.xor_fuse, device.olmc_count},
                   {device.signature_fuse, 8 * kSignatureBytes},
                   {v8.ac1, device.olmc_count},
                   {v8.ptd, device.rows},
                   {v8.syn, 2}};
  } else {
    text.groups = {{k22V10SelectFuse, 2 * device.olmc_count},
                   {device.signature_fuse, 8 * kSignatureBytes}};
  }
  return text;
}

}  // namespace

std::string jedec_of_fit(const FitResult& fit, const std::string& tool) {
  const DeviceLayout& device = fit.config.layout();
  JedecText text = text_layout(device);
  text.header = std::string(kLineEnd) + "Design: " + fit.notes.module + kLineEnd +
                "Device: " + device.name + kLineEnd + "Tool: " + tool + kLineEnd;
  text.notes = write_notes(fit.notes);
  return write_jedec(encode_fuses(fit.config), text);
}

std::string names_of(const std::vector<DeviceKind>& kinds) {
  std::string names;
  // A single name is both first and last; i == 0 is asked first, so it gets no " or " before it.
  for (std::size_t i = 0; i < kinds.size(); ++i)
    names += std::string(i == 0                  ? ""
                         : i + 1 == kinds.size() ? " or "
                                                 : ", ") +
             layout_of(kinds[i]).name;
  return names;
}

namespace {

// The one device of the map's fuse count, ASKED (-d) or named in it.
DeviceKind device_of_map(const JedecFile& file, const std::string& asked) {
  std::string qf = "its QF" + std::to_string(file.fuse_count);
  std::vector<DeviceKind> kinds = devices_of_fuse_count(file.fuse_count);
  if (kinds.empty()) throw Refusal(qf + " is no map of a " + fuse_counts());
  DeviceKind kind = kinds.front();
  if (!asked.empty()) {
    // device_of_name sets kind before find looks for it, so the order of the two tests matters. In
    // the message a known device goes by its layout's name, an unknown one as it was typed.
    if (!device_of_name(asked, kind) || std::find(kinds.begin(), kinds.end(), kind) == kinds.end())
      throw Refusal(qf + " is the map of a " + names_of(kinds) + ", not of a " +
                    (device_of_name(asked, kind) ? layout_of(kind).name : asked));
    return kind;
  }
  if (kinds.size() == 1) return kind;
  std::string text = file.header;
  for (const std::string& note : file.notes) text += "\n" + note;
  if (!pal_named_in(text, kinds, kind))
    throw Refusal("it is the map of a " + names_of(kinds) + " (QF" +
                  std::to_string(file.fuse_count) +
                  ") and names none of them: name one in its header (a line such as Device: " +
                  layout_of(kinds.back()).name + "), or to jm with -d");
  return kind;
}

}  // namespace

FuseMap read_fuse_map(const std::string& text, const std::string& path,
                      const std::string& device_name) {
  FuseMap map;
  map.text = text;
  try {
    map.file = read_jedec(text);
    DeviceKind kind = device_of_map(map.file, device_name);
    const DeviceLayout& device = layout_of(kind);
    // A pin count of 0 stands for a map without a QP field, so nothing is compared.
    if (map.file.pin_count && map.file.pin_count != device.pins)
      throw Refusal("its QP" + std::to_string(map.file.pin_count) + " does not match the " +
                    device.name + "'s " + std::to_string(device.pins) + " pins");
    std::vector<bool> fuses = map.file.fuses;
    // decode_fuses gets one state for each fuse of the layout: a shorter map is filled up with 0,
    // a longer one cut. map.file keeps the states as read.
    fuses.resize(static_cast<std::size_t>(device.fuses), false);
    map.config = decode_fuses(kind, fuses);
  } catch (const Refusal& refusal) {
    throw Refusal(path + " is no usable fuse map: " + refusal.what());
  }
  map.notes = read_notes(map.file.notes);
  return map;
}

}  // namespace galfit
