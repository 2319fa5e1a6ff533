#include "fuse_map.h"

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

FuseMap read_fuse_map(const std::string& text, const std::string& path) {
  FuseMap map;
  map.text = text;
  try {
    map.file = read_jedec(text);
    DeviceKind kind;
    if (!device_of_fuse_count(map.file.fuse_count, kind))
      throw Refusal("its QF" + std::to_string(map.file.fuse_count) + " is no map of a " +
                    fuse_counts());
    const DeviceLayout& device = layout_of(kind);
    if (map.file.pin_count && map.file.pin_count != device.pins)
      throw Refusal("its QP" + std::to_string(map.file.pin_count) + " does not match the " +
                    device.name + "'s " + std::to_string(device.pins) + " pins");
    std::vector<bool> fuses = map.file.fuses;
    fuses.resize(static_cast<std::size_t>(device.fuses), false);
    map.config = decode_fuses(kind, fuses);
  } catch (const Refusal& refusal) {
    throw Refusal(path + " is no usable fuse map: " + refusal.what());
  }
  map.notes = read_notes(map.file.notes);
  return map;
}

}  // namespace galfit
