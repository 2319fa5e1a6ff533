// galfit: the GAL16V8, GAL20V8 and GAL22V10 fitter and its fuse-map tools,
// which read the maps of the PALs that GALs replace too.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "design.h"
#include "extract.h"
#include "files.h"
#include "fit.h"
#include "frontend.h"
#include "fuse_map.h"
#include "json.h"
#include "listing.h"
#include "model.h"
#include "names.h"
#include "netlist.h"
#include "pin_file.h"
#include "refit.h"
#include "refusal.h"
#include "vectors.h"

namespace galfit {
namespace {

// Turns a command line into one run of one command, which reads its inputs, builds its result in
// memory and then writes the output file. The path is run(), find_command(), parse_options() and
// then the function that kCommands pairs with the name. The commands share no state beyond the
// Arguments they are handed. An input that can't be used is reported by throwing Refusal, which
// run() turns into a single line on stderr and an exit status. Messages about a result come out
// only after that result is written.
constexpr int kRefused = 1;
// A malformed command line exits with 2, so a script can tell it from a well-formed request that
// was refused with 1.
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: galfit fit -i NETLIST -o MAP.jed -d DEVICE [-p PINS] [-T TOOL]\n"
    "       galfit list -i NETLIST -o LISTING -d DEVICE [-p PINS] [-T TOOL]\n"
    "       galfit list -i MAP.jed -o LISTING [-d DEVICE] [-T TOOL]\n"
    "       galfit model -i MAP.jed -o MODEL.v [-d DEVICE] [-n pins] [-T TOOL]\n"
    "       galfit vectors -i MAP.jed -v TABLE -o MAP.jed [-d DEVICE] [-T TOOL]\n"
    "       galfit refit -i PAL.jed -o GAL.jed [-d DEVICE] [-T TOOL]\n"
    "DEVICE is gal16v8, gal20v8, gal22v10, atf16v8b, atf20v8b or atf22v10c for a netlist; a\n"
    "map's own device, or a PAL's (pal16l8, pal16r4, pal16r6, pal16r8, pal20l8, pal20r4,\n"
    "pal20r6, pal20r8), for a map that does not say which it is; refit writes the GAL map\n"
    "that replaces a PAL's.  PINS holds set_io NAME PIN lines.  -n pins names a model's\n"
    "ports by pin (pN, every pin a device of its socket can drive an inout), as two\n"
    "maps are compared.\n";

// An empty field means that the option was not given. parse_options() relies on this to spot
// repeats and to require -i and -o, and the commands use it to choose between their forms.
struct Arguments {
  std::string command;
  std::string input;
  std::string output;
  std::string device;
  std::string pins;
  std::string table;
  std::string names;
  std::string tool;
};

struct Command {
  const char* name;
  const char* tool;     // whose name its messages carry unless -T says
  // Letters without the dash: parse_options() looks up the second character of a flag here.
  const char* options;  // the letters of the options it takes
  int (*run)(const Arguments& a);
};

// Goes to stderr, which leaves stdout to --help and --version. The line is passed as an argument
// and not as the format, so a percent sign in a file name prints as it is.
void say(const std::string& tool, const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", tool.c_str(), line.c_str());
}

std::string version_line() { return std::string("galfit ") + GALFIT_VERSION; }

// Read from the inside out: the front end's output for the path is parsed as JSON, the JSON is
// read as a netlist, and the design is extracted from that.
Design load_design(const std::string& path) {
  return extract_design(read_netlist(parse_json(run_front_end(path))));
}

// The fit of a netlist that -d and -p ask for.
FitResult fit_netlist(const Arguments& a) {
  FitOptions options;
  if (!device_of_name(a.device, options.device))
    throw Refusal("no such device " + a.device + ": say " + device_names());
  const DeviceLayout& device = layout_of(options.device);
  // Tested before load_design(), so that a device that can't be fitted is refused without running
  // the front end.
  if (device.family == Family::Pal)
    throw Refusal(std::string("the ") + device.name +
                  " is a bipolar PAL, programmed once: fit the design into the " +
                  layout_of(device.replaced_by).name + " that replaces it");
  Design design = load_design(a.input);
  if (!a.pins.empty()) {
    options.pin_file = a.pins;
    options.pins = read_pin_file(read_file(a.pins, "the pin file"), a.pins);
  }
  return fit_design(design, options);
}

// The map at PATH, of the device -d names where its fuse count leaves a
// choice.
FuseMap load_map(const std::string& path, const std::string& device) {
  // The name is checked here and the kind dropped, since read_fuse_map() takes the name itself. A
  // misspelt -d is thus refused before the file is read.
  if (!device.empty()) {
    DeviceKind kind;
    if (!device_of_name(device, kind)) throw Refusal("no such device " + device);
  }
  return read_fuse_map(read_file(path, "the fuse map"), path, device);
}

// Judges by the content and not by the file's extension: a text in which netlist_format() finds no
// format is taken for a fuse map.
bool is_netlist(const std::string& path) {
  return !netlist_format(read_file(path, "the netlist")).empty();
}

void say_all(const Arguments& a, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) say(a.tool, line);
}

int fit_command(const Arguments& a) {
  // The option parser can't insist on -d, because the other commands may do without it.
  if (a.device.empty()) throw Refusal("say which device to fit with -d");
  FitResult fit = fit_netlist(a);
  // Written before the messages are said: if the write throws, no messages describe a fit that was
  // not saved.
  write_file_whole(a.output, jedec_of_fit(fit, version_line()));
  say_all(a, fit.messages);
  return 0;
}

// From a netlist (with -d) the listing is of the fuse map its fit makes,
// read back exactly as any other map.
int list_command(const Arguments& a) {
  // -d alone does not mean a netlist, as it may also name a map's device, so the content is tested
  // too. Without -d the input is read as a map whatever it holds.
  if (!a.device.empty() && is_netlist(a.input)) {
    FitResult fit = fit_netlist(a);
    FuseMap map = read_fuse_map(jedec_of_fit(fit, version_line()), a.input);
    write_file_whole(a.output, listing_text(map.config, map.notes, a.input));
    say_all(a, fit.messages);
    return 0;
  }
  if (!a.pins.empty()) throw Refusal("-p places a netlist's pins; a fuse map has its own");
  FuseMap map = load_map(a.input, a.device);
  write_file_whole(a.output, listing_text(map.config, map.notes, a.input));
  return 0;
}

int model_command(const Arguments& a) {
  // Refused before the map is loaded. An absent -n leaves names empty and selects
  // PortNames::Design below.
  if (!a.names.empty() && a.names != "pins")
    throw Refusal("-n pins names the model's ports by pin; " + printable(a.names) +
                  " is no choice");
  FuseMap map = load_map(a.input, a.device);
  write_file_whole(a.output, model_text(map.config, map.notes, a.input, version_line(),
                                        a.names.empty() ? PortNames::Design : PortNames::ByPin));
  return 0;
}

int vectors_command(const Arguments& a) {
  if (a.table.empty()) throw Refusal("say which table of vectors to add with -v");
  FuseMap map = load_map(a.input, a.device);
  // The table is read against the pin count of the map's device, which is why the map has to be
  // loaded first.
  std::vector<std::string> vectors =
      read_vector_table(read_file(a.table, "the vector table"), a.table, map.config.layout().pins);
  // Comes before the write, so that vectors refused here leave the output untouched.
  check_vectors(map.config, map.notes, vectors);
  write_file_whole(a.output, with_vectors(map.text, vectors));
  say(a.tool, std::to_string(vectors.size()) + " vectors added to " + a.output);
  return 0;
}

// A PAL's map into the GAL that replaces it.  -d names the PAL, where the
// map does not, or the GAL, which must be the one that replaces it.
int refit_command(const Arguments& a) {
  // Stays empty when -d names a GAL, and then the map gets no hint of its device. With -d pal16l8
  // it becomes the hint; with -d gal16v8 the name is only compared with the replacement below.
  std::string pal;
  DeviceKind kind;
  if (!a.device.empty()) {
    if (!device_of_name(a.device, kind)) throw Refusal("no such device " + a.device);
    if (layout_of(kind).family == Family::Pal) pal = a.device;
  }
  FuseMap map = load_map(a.input, pal);
  const DeviceLayout& from = map.config.layout();
  // kind has a value only if -d was given, so the test of a.device must stay ahead of the
  // comparison that reads kind.
  if (!a.device.empty() && pal.empty() && from.family == Family::Pal && kind != from.replaced_by)
    throw Refusal(std::string("the GAL that replaces a ") + from.name + " is the " +
                  layout_of(from.replaced_by).name + ", not the " + layout_of(kind).name);
  Refit refit = refit_pal(map, a.input, version_line());
  write_file_whole(a.output, refit.text);
  say_all(a, refit.messages);
  return 0;
}

// The option letters also act as a filter: a flag that parse_options() knows but the command's
// string lacks, such as -v with fit, is a usage error.
constexpr Command kCommands[] = {
    {"fit", "jm", "iodpT", fit_command},      {"list", "jm", "iodpT", list_command},
    {"model", "sim", "iodnT", model_command}, {"vectors", "testv", "iovdT", vectors_command},
    {"refit", "jm", "iodT", refit_command},
};

// Gives null for an unknown name, and for the empty one that run() passes when there are no
// arguments; both end in the usage text.
const Command* find_command(const std::string& name) {
  for (const Command& c : kCommands) {
    if (name == c.name) return &c;
  }
  return nullptr;
}

// The value of each option COMMAND takes; false for a malformed command
// line.
bool parse_options(int argc, char** argv, const Command& command, Arguments& a) {
  struct Option {
    const char* flag;
    std::string Arguments::*field;
  };
  const Option options[] = {{"-i", &Arguments::input},  {"-o", &Arguments::output},
                            {"-d", &Arguments::device}, {"-p", &Arguments::pins},
                            {"-v", &Arguments::table},  {"-n", &Arguments::names},
                            {"-T", &Arguments::tool}};
  // Starts past the program and command names and takes flag and value in pairs.
  for (int i = 2; i < argc; i += 2) {
    const Option* found = nullptr;
    for (const Option& o : options) {
      if (std::strcmp(argv[i], o.flag) == 0 && std::strchr(command.options, o.flag[1])) found = &o;
    }
    // Fails on an unknown flag, a flag without a value, or a repeated one. For "galfit fit -i a
    // -o", argc is 5: at i = 4 the value would be argv[5], so the line is malformed.
    if (!found || i + 1 >= argc || !(a.*(found->field)).empty()) return false;
    a.*(found->field) = argv[i + 1];
  }
  return !a.input.empty() && !a.output.empty();
}

int run(int argc, char** argv) {
  std::string first = argc > 1 ? argv[1] : "";
  if (first == "--help" || first == "-h") {
    std::fputs(kUsageText, stdout);
    return 0;
  }
  if (first == "--version") {
    std::printf("%s\n", version_line().c_str());
    return 0;
  }
  const Command* command = find_command(first);
  Arguments a;
  if (!command || !parse_options(argc, argv, *command, a)) {
    std::fputs(kUsageText, stderr);
    return kUsage;
  }
  a.command = command->name;
  // Set before the try block, so that a refusal is already reported under the right name.
  if (a.tool.empty()) a.tool = command->tool;
  try {
    // Checked before the command reads anything, while all the input paths are known in one place.
    if (same_file(a.input, a.output) || same_file(a.pins, a.output) || same_file(a.table, a.output))
      throw Refusal("the output " + a.output + " would write over an input; name it otherwise");
    return command->run(a);
  } catch (const Refusal& refusal) {
    say(a.tool, printable(refusal.what()));  // one line, whatever it quotes
    return kRefused;
  }
}

}  // namespace
}  // namespace galfit

int main(int argc, char** argv) { return galfit::run(argc, argv); }
