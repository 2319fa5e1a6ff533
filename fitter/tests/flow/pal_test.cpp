// Fuse maps of the bipolar PALs that GALs replace, made by the tests' own
// code as a programmer reads them off a chip: each re-fitted into its GAL
// by galfit, both maps decoded by jedutil, jedutil's equations turned into
// Verilog by the tests' converter and proved equal from any register state
// the two share; a dump with one fuse changed must fail that proof.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "jedutil_reading.h"
#include "own_jedec.h"
#include "pal_dumps.h"
#include "proof.h"
#include "support.h"

namespace galfit_test {
namespace {

// The text of jedutil's equations, from its "Equations:" line on.
std::string equations(const std::string& view) { return view.substr(view.find("Equations:")); }

// Names for a map without notes, as the converter takes them: port ioN on
// each pin, an output where jedutil lists one.
OwnNotes pin_ports(const std::string& view, int pin_count) {
  std::set<int> outputs;
  std::istringstream in(view.substr(view.find("Outputs:")));
  for (std::string line; std::getline(in, line) && line != "Equations:";) {
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
      outputs.insert(std::stoi(line));
  }
  OwnNotes notes;
  notes.module = "dump";
  for (int pin = 1; pin <= pin_count; ++pin) {
    if (pin == pin_count || pin == pin_count / 2) continue;
    std::string name = "io" + std::to_string(pin);
    notes.ports.push_back((outputs.count(pin) ? "output " : "input ") + name);
    notes.port_names.push_back(name);
    notes.pin_bits[pin] = name;
  }
  return notes;
}

class PalMaps : public ::testing::TestWithParam<PalType> {};

TEST_P(PalMaps, TheGalThatReplacesOneBehavesAsIt) {
  const PalType& t = GetParam();
  Scratch scratch;
  Dump dump = random_dump(t, 7 + static_cast<unsigned>(t.registered) + (t.wide ? 100 : 0));
  scratch.write("dump.jed", write_own_jedec(dump.fuses, std::string("Read from a ") + t.name,
                                            pal_pins(t), pal_columns(t)));
  Ran refit =
      run_program({galfit_binary(), "refit", "-i", "dump.jed", "-o", "gal.jed"}, scratch.path());
  ASSERT_EQ(refit.status, 0) << refit.err;
  std::string said = std::string("jm: dump.jed, a ") + t.name + "'s map, goes into the " + t.gal +
                     " in " + t.mode + " mode, on the same pins\n";
  if (t.registered)
    said += std::string("jm: the ") + t.gal + "'s registered pins start high at power-up, the " +
            t.name +
            "'s start undefined: a board that needs the PAL to start one way is not proved to "
            "work the same\n";
  EXPECT_EQ(refit.err, said);

  // The GAL's map: its checksums, its array the dump's, every row in use.
  OwnJedec gal = read_own_jedec(scratch.read("gal.jed"));
  EXPECT_EQ(gal.fuse_count, t.wide ? 2706 : 2194);
  EXPECT_EQ(gal.written_fuse_sum, gal.counted_fuse_sum);
  EXPECT_EQ(gal.written_file_sum, gal.counted_file_sum);
  EXPECT_TRUE(std::equal(dump.fuses.begin(), dump.fuses.end(), gal.fuses.begin()));

  // jedutil reads the same equations from both, and they prove equal.
  Ran pal_view = run_program({"jedutil", "-view", "dump.jed", t.name}, scratch.path());
  Ran gal_view = run_program({"jedutil", "-view", "gal.jed", t.gal}, scratch.path());
  ASSERT_EQ(pal_view.status, 0) << pal_view.err;
  ASSERT_EQ(gal_view.status, 0) << gal_view.err;
  EXPECT_EQ(equations(gal_view.out), equations(pal_view.out));
  OwnNotes notes = pin_ports(pal_view.out, pal_pins(t));
  OwnJedec pal = read_own_jedec(scratch.read("dump.jed"));
  scratch.write("pal.v", verilog_of_jedutil(pal_view.out, pal, notes, t.name));
  scratch.write("gal.v", verilog_of_jedutil(gal_view.out, gal, notes, t.gal));
  Proof proof =
      prove_equal_from_any_state(scratch, scratch.file("pal.v"), scratch.file("gal.v"), "dump");
  EXPECT_TRUE(proof.passed) << proof.log << scratch.read("pal.v") << scratch.read("gal.v");

  std::vector<int> changed = dump.fuses;
  changed[static_cast<std::size_t>(dump.probe)] = 1;
  scratch.write("changed.jed", write_own_jedec(changed, "changed", pal_pins(t), pal_columns(t)));
  Ran changed_view = run_program({"jedutil", "-view", "changed.jed", t.name}, scratch.path());
  scratch.write("changed.v",
                verilog_of_jedutil(changed_view.out, read_own_jedec(scratch.read("changed.jed")),
                                   notes, t.name));
  Proof broken =
      prove_equal_from_any_state(scratch, scratch.file("changed.v"), scratch.file("gal.v"), "dump");
  EXPECT_FALSE(broken.passed) << "one fuse changed, and still proved equal";

  // The dump is listed and modelled as a GAL's map is, its flip-flops
  // undefined at power-up.
  Ran list =
      run_program({galfit_binary(), "list", "-i", "dump.jed", "-o", "dump.lst"}, scratch.path());
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(scratch.read("dump.lst")
                .rfind(std::string("Equations of the fuse map dump.jed: ") + t.name + "\n", 0),
            0u);
  Ran model =
      run_program({galfit_binary(), "model", "-i", "dump.jed", "-o", "model.v"}, scratch.path());
  ASSERT_EQ(model.status, 0) << model.err;
  std::string text = scratch.read("model.v");
  for (std::size_t at = text.find("  reg q"); at != std::string::npos;
       at = text.find("  reg q", at + 1))
    EXPECT_EQ(text.substr(at, text.find('\n', at) - at).find('='), std::string::npos) << text;
  Ran compiled = run_program({"iverilog", "-o", "model.vvp", "model.v"}, scratch.path());
  EXPECT_EQ(compiled.status, 0) << compiled.err;
}

INSTANTIATE_TEST_SUITE_P(EveryType, PalMaps, ::testing::ValuesIn(kPalTypes),
                         [](const ::testing::TestParamInfo<PalType>& info) {
                           return std::string(info.param.name);
                         });

// Which PAL a map is: its fuse count gives the family, its text or -d the
// type; what cannot be re-fitted is refused in one line.
TEST(PalMapTypes, ComeFromTheMapOrFromD) {
  Scratch scratch;
  const PalType& r4 = kPalTypes[1];
  std::vector<int> fuses = random_dump(r4, 3).fuses;
  scratch.write("plain.jed", write_own_jedec(fuses, "a dump", 20, 32));
  scratch.write("named.jed", write_own_jedec(fuses, "Device: TIBPAL16R4-15CN", 20, 32));
  scratch.write("secured.jed",
                write_own_jedec(std::vector<int>(2048, 0), "PAL16R8, secured", 20, 32, true));
  scratch.write("gal.jed", read_text(fixture_path("simple16.jed")));
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  const std::string unusable = "jm: plain.jed is no usable fuse map: ";
  const Case cases[] = {
      {{"list", "-i", "plain.jed", "-o", "out"},
       1,
       unusable +
           "it is the map of a PAL16L8, PAL16R4, PAL16R6 or PAL16R8 (QF2048) and names none of "
           "them: name one in its header (a line such as Device: PAL16R8), or to jm with -d\n"},
      {{"list", "-i", "plain.jed", "-o", "out", "-d", "pal16r6"}, 0, ""},
      {{"list", "-i", "plain.jed", "-o", "out", "-d", "pal20r4"},
       1,
       unusable + "its QF2048 is the map of a PAL16L8, PAL16R4, PAL16R6 or PAL16R8, not of a "
                  "PAL20R4\n"},
      {{"refit", "-i", "named.jed", "-o", "out", "-d", "gal20v8"},
       1,
       "jm: the GAL that replaces a PAL16R4 is the GAL16V8, not the GAL20V8\n"},
      {{"refit", "-i", "gal.jed", "-o", "out", "-d", "gal16v8"},
       1,
       "jm: gal.jed is a GAL16V8 map already, not a PAL's: -e lists its equations\n"},
      {{"refit", "-i", "secured.jed", "-o", "out"},
       0,
       "jm: secured.jed, a PAL16R8's map, goes into the GAL16V8 in registered mode, on the same "
       "pins\n"
       "jm: the GAL16V8's registered pins start high at power-up, the PAL16R8's start undefined: "
       "a board that needs the PAL to start one way is not proved to work the same\n"
       "jm: secured.jed sets the security fuse (G1): a secured PAL reads back as its programmer "
       "saw it, which need not be its logic; its fuses go as they are\n"
       "jm: secured.jed's array is blank, every fuse intact: a PAL never programmed, or one "
       "secured; it goes as it is\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = c.arguments;
    argv.insert(argv.begin(), galfit_binary());
    Ran run = run_program(argv, scratch.path());
    EXPECT_EQ(run.status, c.status) << c.arguments[2];
    EXPECT_EQ(run.err, c.err);
  }
  Ran named =
      run_program({galfit_binary(), "list", "-i", "named.jed", "-o", "named.lst"}, scratch.path());
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_NE(scratch.read("named.lst").find(": PAL16R4\n"), std::string::npos);
}

}  // namespace
}  // namespace galfit_test
