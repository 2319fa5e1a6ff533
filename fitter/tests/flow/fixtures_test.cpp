// Fuse maps made by hand from the devices' tables, one for each mode of
// the GAL16V8, a GAL20V8 in registered mode and one GAL22V10 with
// registers, AR, SP and an output enable.  jedutil's reading, galfit's listing and vectors worked
// out by hand must all agree with what each map's notes say it does.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "own_jedec.h"
#include "support.h"

namespace galfit_test {
namespace {

// The device name goes to jedutil as it stands and, in lower case, is the module the testbench
// instantiates, so it must suit both. The tests work out the power pins from the pin count as pins
// / 2 and pins: 10 and 20, or 12 and 24.
struct Fixture {
  const char* name;    // NAME.jed, NAME.jedutil, NAME.lst, NAME.vec in fixtures/
  const char* device;  // as jedutil names it
  int pins;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Fixture's namespace; a
// failed test then shows the name instead of raw bytes.
void PrintTo(const Fixture& f, std::ostream* out) { *out << f.name; }

const Fixture kFixtures[] = {{"simple16", "GAL16V8", 20},
                             {"complex16", "GAL16V8", 20},
                             {"registered16", "GAL16V8", 20},
                             {"registered20", "GAL20V8", 24},
                             {"registered22", "GAL22V10", 24}};

// The table's vectors as the V fields hold them: comments and blanks gone.
std::vector<std::string> table_vectors(const std::string& table) {
  std::vector<std::string> vectors;
  std::istringstream in(table);
  for (std::string line; std::getline(in, line);) {
    // Without a '#', find gives npos and the whole line is kept.
    line = line.substr(0, line.find('#'));
    std::string v;
    // Only spaces go; any other character counts as a pin. "0011 00000 1 0N00 000000 HHLN" becomes
    // 24 characters, with pin 1 at index 0 and pin 12's N at index 11.
    for (char c : line) {
      if (c != ' ') v += c;
    }
    if (!v.empty()) vectors.push_back(v);
  }
  return vectors;
}

// GoogleTest makes a new object for each test and parameter, so no test sees files that another
// left in scratch.
class FixtureMaps : public ::testing::TestWithParam<Fixture> {
 protected:
  std::string path(const std::string& extension) const {
    return fixture_path(std::string(GetParam().name) + extension);
  }
  // A copy of the map in the scratch folder, so that listings name it plainly.
  void copy_map() const {
    scratch.write(std::string(GetParam().name) + ".jed", read_text(path(".jed")));
  }
  std::string map_name() const { return std::string(GetParam().name) + ".jed"; }

  Scratch scratch;
};

TEST_P(FixtureMaps, ChecksumsAreRight) {
  OwnJedec j = read_own_jedec(read_text(path(".jed")));
  EXPECT_EQ(j.written_fuse_sum, j.counted_fuse_sum);
  EXPECT_EQ(j.written_file_sum, j.counted_file_sum);
}

TEST_P(FixtureMaps, JedutilReadsWhatTheNotesSay) {
  Ran view = run_program({"jedutil", "-view", path(".jed"), GetParam().device}, scratch.path());
  EXPECT_EQ(view.status, 0) << view.err;
  EXPECT_EQ(view.out, read_text(path(".jedutil")));
}

TEST_P(FixtureMaps, TheListingReadsWhatTheNotesSay) {
  copy_map();
  Ran list =
      run_program({galfit_binary(), "list", "-i", map_name(), "-o", "map.lst"}, scratch.path());
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.err, "");
  EXPECT_EQ(scratch.read("map.lst"), read_text(path(".lst")));
}

TEST_P(FixtureMaps, HandMadeVectorsHoldAndGoIntoTheMap) {
  copy_map();
  Ran add = run_program(
      {galfit_binary(), "vectors", "-i", map_name(), "-v", path(".vec"), "-o", "out.jed"},
      scratch.path());
  ASSERT_EQ(add.status, 0) << add.err;
  std::vector<std::string> expected = table_vectors(read_text(path(".vec")));
  EXPECT_EQ(add.err, "testv: " + std::to_string(expected.size()) + " vectors added to out.jed\n");
  OwnJedec j = read_own_jedec(scratch.read("out.jed"));
  EXPECT_EQ(j.vectors, expected);
  EXPECT_EQ(j.vector_count, static_cast<int>(expected.size()));
  EXPECT_EQ(j.written_fuse_sum, j.counted_fuse_sum);
  EXPECT_EQ(j.written_file_sum, j.counted_file_sum);
  // Adding vectors may change the file's text and its transmission sum, but not a single fuse.
  EXPECT_EQ(j.fuses, read_own_jedec(read_text(path(".jed"))).fuses);
  Ran view = run_program({"jedutil", "-view", "out.jed", GetParam().device}, scratch.path());
  EXPECT_EQ(view.out, read_text(path(".jedutil")));
}

// The Verilog model, driven by a testbench made of the same vectors in
// iverilog, meets every expectation too.
TEST_P(FixtureMaps, TheModelMeetsTheHandMadeVectors) {
  copy_map();
  Ran model =
      run_program({galfit_binary(), "model", "-i", map_name(), "-o", "model.v"}, scratch.path());
  ASSERT_EQ(model.status, 0) << model.err;
  int pins = GetParam().pins;
  std::string tb = "module bench;\n";
  std::string ports;
  for (int p = 1; p <= pins; ++p) {
    // The power pins get neither a driver nor a port connection on the model.
    if (p == pins || p == pins / 2) continue;
    std::string n = std::to_string(p);
    // Each pin is a wire with its own switchable driver: with eN at 0 the bench lets go, and only
    // the model can set the level. This lets one pin be driven in one vector and checked in the
    // next.
    tb += "  reg d" + n + " = 0, e" + n + " = 0;\n  wire p" + n + ";\n  assign p" + n + " = e" + n +
          " ? d" + n + " : 1'bz;\n";
    ports += std::string(ports.empty() ? "" : ", ") + ".p" + n + "(p" + n + ")";
  }
  std::string device = GetParam().device;
  for (char& c : device) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  tb += "  " + device + " dut(" + ports + ");\n  initial begin\n";
  // As a programmer runs a vector: the other inputs, then pin 1's level,
  // then its pulse; the outputs checked at the end.
  int number = 0;
  for (const std::string& v : table_vectors(read_text(path(".vec")))) {
    ++number;
    std::string set, clock, check;
    for (int p = 1; p <= pins; ++p) {
      // The index is unchecked, so a vector must have a character for each pin.
      char c = v[static_cast<std::size_t>(p - 1)];
      std::string n = std::to_string(p);
      bool drives = c == '0' || c == '1' || c == 'C' || c == 'K';
      // C rests at 0 and K at 1 before their pulses. For H, L, Z and the rest the level does not
      // matter, as the driver is off.
      std::string level = c == '1' || c == 'K' ? "1" : "0";
      std::string line =
          "    e" + n + " = " + (drives ? "1" : "0") + "; d" + n + " = " + level + ";\n";
      // Pin 1 is held back from the other inputs so that they have settled for one time unit
      // before a clock edge can come. It is the loop's first pin, so this assignment discards no
      // pulse already added.
      if (p == 1)
        clock = line + "    #1;\n";
      else if (p != pins && p != pins / 2)
        set += line;
      // C goes 0, 1, 0 and K goes 1, 0, 1: each gives one rising edge within its pulse and ends at
      // its resting level.
      if (c == 'C') clock += "    d" + n + " = 1; #1; d" + n + " = 0; #1;\n";
      if (c == 'K') clock += "    d" + n + " = 0; #1; d" + n + " = 1; #1;\n";
      std::string want = c == 'H' ? "1'b1" : c == 'L' ? "1'b0" : c == 'Z' ? "1'bz" : "";
      // The !== operator compares x and z literally, so an unknown or floating output fails an H
      // or L, and Z is met only by a released pin.
      if (!want.empty())
        check += "    if (p" + n + " !== " + want + ") $display(\"vector " +
                 std::to_string(number) + " pin " + n + ": %b\", p" + n + ");\n";
    }
    tb += set + "    #1;\n" + clock + "    #1;\n" + check;
  }
  tb += "    $display(\"done\");\n  end\nendmodule\n";
  scratch.write("bench.v", tb);
  Ran compile = run_program({"iverilog", "-o", "bench.vvp", "bench.v", "model.v"}, scratch.path());
  ASSERT_EQ(compile.status, 0) << compile.err << tb;
  Ran sim = run_program({"vvp", "-n", "bench.vvp"}, scratch.path());
  // Comparing the whole output catches both kinds of failure: a mismatch prints a line before
  // "done", and a simulation that ends early never prints it.
  EXPECT_EQ(sim.out, "done\n") << tb << scratch.read("model.v");
}

TEST(FixtureVectors, AVectorTheMapBreaksIsRefused) {
  Scratch scratch;
  scratch.write("map.jed", read_text(fixture_path("registered22.jed")));
  // The power-up vector with pin 23 expected high: it starts low.
  scratch.write("wrong.vec", "0011 00000 1 0N00 000000 HHHN\n");
  Ran add =
      run_program({galfit_binary(), "vectors", "-i", "map.jed", "-v", "wrong.vec", "-o", "out.jed"},
                  scratch.path());
  EXPECT_EQ(add.status, 1);
  EXPECT_EQ(add.err, "testv: vector 1, pin 23 (p23): the fuse map gives L, the vector expects H\n");
  // A refused vector must leave no output file behind, not even a copy of the map without vectors.
  EXPECT_FALSE(scratch.exists("out.jed"));
}

TEST(FixtureVectors, CharactersAPinCannotTakeAreRefused) {
  struct Case {
    const char* vector;
    const char* line;
  };
  // Each row differs from 0011 00000 1 0N00 000000 HHLN in one character: H for pin 1, 0 for pin
  // 12's N, and 0 for pin 23's L.
  const Case cases[] = {
      {"H011 00000 1 0N00 000000 HHLN",
       "testv: vector 1, pin 1 (p1): an input of this map cannot be expected H"},
      {"0011 00000 1 0000 000000 HHLN", "testv: vector 1, pin 12: a power pin takes N, not 0"},
      {"0011 00000 1 0N00 000000 HH0N",
       "testv: vector 1, pin 23 (p23): the device always drives this pin: it cannot be driven with "
       "0"},
  };
  Scratch scratch;
  scratch.write("map.jed", read_text(fixture_path("registered22.jed")));
  for (const Case& c : cases) {
    scratch.write("bad.vec", c.vector);
    Ran add =
        run_program({galfit_binary(), "vectors", "-i", "map.jed", "-v", "bad.vec", "-o", "out.jed"},
                    scratch.path());
    EXPECT_EQ(add.status, 1);
    // The match is exact, so one bad character must give one message and nothing more.
    EXPECT_EQ(add.err, std::string(c.line) + "\n");
  }
}

// The last argument names each instance after its map, as in
// HandMade/FixtureMaps.ChecksumsAreRight/simple16. GoogleTest requires such names to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(HandMade, FixtureMaps, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace galfit_test
