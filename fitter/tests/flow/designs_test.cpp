// The sample designs through the whole fitter: each netlist (made three
// ways) is fitted, its fuse map's checksums are checked by the tests' own
// code, jedutil decodes it, the tests turn jedutil's equations into
// Verilog, and yosys proves that equal to the source; a broken copy of the
// source must fail the same proof.  galfit's own model of each map is
// proved equal to the source too.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

#include "jedutil_reading.h"
#include "own_jedec.h"
#include "proof.h"
#include "support.h"

namespace galfit_test {
namespace {

struct DesignCase {
  const char* name;         // the file NAME.v in designs/, its top module NAME
  const char* device;       // as galfit's -d takes it
  const char* pins;         // a pin file in designs/, or ""
  const char* fits;         // what the fit's first message says of where it went
  const char* broken_from;  // a change to the source that the proofs must catch
  const char* broken_to;
  const char* said = "";  // a further line the fit must say
};

const DesignCase kDesigns[] = {
    {"decoder", "gal16v8", "decoder.pcf", "fits the GAL16V8 in simple mode", "5'b10001",
     "5'b10011"},
    {"counter16", "gal16v8", "counter16.pcf", "fits the GAL16V8 in registered mode", "4'd1;",
     "4'd2;"},
    {"bus_port", "gal16v8", "bus_port.pcf", "fits the GAL16V8 in complex mode", "~cs_n & ~rd_n",
     "~cs_n"},
    {"counter22", "gal22v10", "counter22.pcf", "fits the GAL22V10", "!rst_n", "!rst_n && en"},
    {"lfsr22", "gal22v10", "", "fits the GAL22V10", "8'hff", "8'hfe"},
    {"wide_nand", "gal16v8", "", "fits the GAL16V8 in simple mode", "~&a", "~&a[7:0]"},
    {"decoder20", "gal20v8", "", "fits the GAL20V8 in simple mode", "8'hE0", "8'hE2"},
    {"bus20", "gal20v8", "", "fits the GAL20V8 in complex mode", "~cs_n & ~rd_n", "~cs_n"},
    {"counter20", "gal20v8", "", "fits the GAL20V8 in registered mode", "count + 6'd1",
     "count + 6'd2", "jm: pin 13 enables the registered outputs: hold it low"},
    // Eight products at the fewest, where the irredundant cover has nine.
    {"edge8", "gal16v8", "", "fits the GAL16V8 in simple mode", "h300004059050d043",
     "h300004059050d041"},
    // An enable, a sum, made through the feedback of another output.
    {"dtack16", "gal16v8", "", "fits the GAL16V8 in complex mode", "a[2] & a[1] & rw", "a[2] & rw",
     "jm: the output enable of dtack_n is made through the feedback of ppdtack_n"},
    {"dtack22", "gal22v10", "", "fits the GAL22V10", "~fc[0]", "fc[0]",
     "jm: the output enable of dtack_n is made through the feedback of ppdtack_n"},
    {"one_bit", "gal16v8", "", "fits the GAL16V8 in registered mode", "ien & ~skip", "ien",
     "jm: rr is made through the feedback of rrr"},
    // A register no port shows drives a pin of its own.
    {"delay16", "gal16v8", "", "fits the GAL16V8 in registered mode", "q <= r;", "q <= d;",
     "jm: the register r, which no port shows, drives pin "},
    // Ports named as a model's own wires would be.
    {"own_names", "gal22v10", "own_names.pcf", "fits the GAL22V10", "pin2 ^ q14", "pin2 | q14"},
    // Outputs that float for good, which yosys's RTLIL writes as 1'x.
    {"spare", "gal16v8", "", "fits the GAL16V8 in complex mode", "2'bzz", "2'bz0"},
    // Sixteen products, over nodes.
    {"parity5", "gal16v8", "", "fits the GAL16V8 in simple mode", "^a", "^a[3:0]",
     "jm: odd is made through nodes on pins "},
};

void PrintTo(const DesignCase& d, std::ostream* out) { *out << d.name; }

const char* const kSynthesisNames[] = {"synth", "synth_noabc", "prep"};

std::string jedutil_device(const DesignCase& d) {
  std::string name = d.device;
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

int fuse_count(const DesignCase& d) {
  const std::string device = jedutil_device(d);
  return device == "GAL16V8" ? 2194 : device == "GAL20V8" ? 2706 : 5892;
}

// The fit of design D from a netlist made HOW, in SCRATCH as NAME.jed.
std::string fit(const Scratch& scratch, const DesignCase& d, Synthesis how) {
  std::string netlist = make_netlist(scratch, design_path(std::string(d.name) + ".v"), d.name, how);
  std::vector<std::string> argv = {galfit_binary(),         "fit", "-i",    netlist, "-o",
                                   scratch.file("map.jed"), "-d",  d.device};
  if (*d.pins) argv.insert(argv.end(), {"-p", design_path(d.pins)});
  Ran run = run_program(argv, scratch.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find(d.fits), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(d.said), std::string::npos) << run.err;
  return scratch.read("map.jed");
}

std::string broken_source(const Scratch& scratch, const DesignCase& d) {
  std::string text = read_text(design_path(std::string(d.name) + ".v"));
  std::size_t at = text.find(d.broken_from);
  EXPECT_NE(at, std::string::npos) << d.name << ": nothing to break";
  if (at != std::string::npos) text.replace(at, std::string(d.broken_from).size(), d.broken_to);
  scratch.write("broken.v", text);
  return scratch.file("broken.v");
}

class DesignFlow : public ::testing::TestWithParam<std::tuple<DesignCase, Synthesis>> {};

TEST_P(DesignFlow, JedutilsReadingIsTheSource) {
  const auto& [d, how] = GetParam();
  Scratch scratch;
  std::string map = fit(scratch, d, how);
  OwnJedec own = read_own_jedec(map);
  EXPECT_EQ(own.written_fuse_sum, own.counted_fuse_sum);
  EXPECT_EQ(own.written_file_sum, own.counted_file_sum);
  EXPECT_EQ(own.fuse_count, fuse_count(d));

  Ran view =
      run_program({"jedutil", "-view", scratch.file("map.jed"), jedutil_device(d)}, scratch.path());
  ASSERT_EQ(view.status, 0) << view.out << view.err;
  EXPECT_EQ(view.out.find("checksum"), std::string::npos) << view.out;
  OwnNotes notes = read_own_notes(own.notes);
  scratch.write("jedutil.v", verilog_of_jedutil(view.out, own, notes, jedutil_device(d)));

  std::string source = design_path(std::string(d.name) + ".v");
  Proof proof = prove_equal(scratch, source, scratch.file("jedutil.v"), d.name, notes);
  EXPECT_TRUE(proof.passed) << proof.log << "\n" << scratch.read("jedutil.v") << view.out;
  Proof broken =
      prove_equal(scratch, broken_source(scratch, d), scratch.file("jedutil.v"), d.name, notes);
  EXPECT_FALSE(broken.passed) << "the proof missed a broken copy of " << d.name;
}

class ModelFlow : public ::testing::TestWithParam<DesignCase> {};

TEST_P(ModelFlow, TheModelIsTheSource) {
  const DesignCase& d = GetParam();
  Scratch scratch;
  OwnJedec own = read_own_jedec(fit(scratch, d, Synthesis::Full));
  Ran model =
      run_program({galfit_binary(), "model", "-i", "map.jed", "-o", "model.v"}, scratch.path());
  ASSERT_EQ(model.status, 0) << model.err;
  Ran compiled = run_program({"iverilog", "-o", "model.vvp", "model.v"}, scratch.path());
  EXPECT_EQ(compiled.status, 0) << compiled.err;
  OwnNotes notes = read_own_notes(own.notes);
  std::string source = design_path(std::string(d.name) + ".v");
  Proof proof = prove_equal(scratch, source, scratch.file("model.v"), d.name, notes);
  EXPECT_TRUE(proof.passed) << proof.log << "\n" << scratch.read("model.v");
}

std::string case_name(const ::testing::TestParamInfo<DesignFlow::ParamType>& info) {
  return std::string(std::get<0>(info.param).name) + "_" +
         kSynthesisNames[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Designs, DesignFlow,
                         ::testing::Combine(::testing::ValuesIn(kDesigns),
                                            ::testing::Values(Synthesis::Full, Synthesis::NoAbc,
                                                              Synthesis::Prep)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(Designs, ModelFlow, ::testing::ValuesIn(kDesigns),
                         [](const ::testing::TestParamInfo<DesignCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace galfit_test
