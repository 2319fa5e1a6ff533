/*
 * Compares the answers drawn from nextpnr's JSON report and from placed netlists with the exact
 * lines expected. Each test writes its own JSON inline; short helpers parse it, wrap fragments
 * into a one-module design, or turn a thrown Refusal into its message. The tests that change a
 * design print it and parse it again, so they cover the printed form as well as the change.
 */
#include "nextpnr_questions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "refusal.h"

namespace flowdata {
namespace {

galfit::JsonValue report(const std::string& text) { return galfit::parse_json(text, true); }

// Catches only Refusal, so another exception escapes to gtest and fails the test there.
std::string refusal_of(const std::function<void()>& ask) {
  try {
    ask();
  } catch (const galfit::Refusal& refusal) {
    return refusal.what();
  }
  return "";
}

TEST(Report, TheCellsUsedAndAvailable) {
  galfit::JsonValue r = report(
      "{\"utilization\": {\"ICESTORM_LC\": {\"available\": 1280, \"used\": 26}, "
      "\"ICESTORM_RAM\": {\"available\": 16, \"used\": 2}, \"SB_IO\": {\"available\": 112, "
      "\"used\": 6}}}");
  // Logic cells used and available, pins used, then block RAM used and available. The 112 pins
  // available are not part of the answer.
  EXPECT_EQ(used_answer(r), "26 1280 6 2 16\n");
  // A device without block RAM has none of it.
  EXPECT_EQ(used_answer(report("{\"utilization\": {\"SB_IO\": {\"available\": 3, \"used\": 1}}}")),
            "0 0 1 0 0\n");
  EXPECT_EQ(refusal_of([] { used_answer(report("{\"fmax\": {}}")); }),
            "the JSON is not a report as nextpnr-ice40 writes it: no object \"utilization\"");
  // A kind missing from the report counts as zero, but one that is listed must give its available
  // count, even SB_IO, whose count the answer leaves out.
  EXPECT_EQ(
      refusal_of([] { used_answer(report("{\"utilization\": {\"SB_IO\": {\"used\": 1}}}")); }),
      "the JSON is not a report as nextpnr-ice40 writes it: no number \"available\"");
}

TEST(Report, EachClocksFmaxAsTheLogShowsIt) {
  galfit::JsonValue r = report(
      "{\"fmax\": {\"clk$SB_IO_IN_$glb_clk\": {\"achieved\": 113.91999816894531, \"constraint\": "
      "12},"
      " \"slow_$glb_clk\": {\"achieved\": 9.5e0, \"constraint\": 12.0},"
      " \"edge\": {\"achieved\": 12, \"constraint\": 12}}}");
  // Both endings, $SB_IO_IN_$glb_clk and _$glb_clk, are cut from the clock's name. Meeting the
  // constraint exactly is not enough: 12 against 12 is a FAIL.
  EXPECT_EQ(fmax_answer(r), "clk 113.92 PASS 12.00\nslow 9.50 FAIL 12.00\nedge 12.00 FAIL 12.00\n");
  EXPECT_EQ(fmax_answer(report("{\"fmax\": {}}")), "");
}

TEST(Report, TheLongestPathNoClockTimes) {
  // Delays in whole picoseconds: 1.2345 ns is not one.
  galfit::JsonValue r = report(
      "{\"critical_paths\": ["
      "{\"from\": \"posedge clk\", \"to\": \"<async>\", \"path\": [{\"delay\": 9.0}]},"
      "{\"from\": \"<async>\", \"to\": \"<async>\", \"path\": [{\"delay\": 0.54000002145767212}, "
      "{\"delay\": 1.4910000562667847}, {\"delay\": 3.0}]}]}");
  // Only the path that is <async> at both ends counts: 0.54 + 1.491 + 3.0 = 5.031 ns, shown as
  // 5.03. The 9.0 ns path is longer but starts at a clock edge.
  EXPECT_EQ(untimed_path_answer(r), "5.03 ns\n");
  EXPECT_EQ(untimed_path_answer(report("{\"critical_paths\": []}")), "");
}

TEST(Json, FractionsOnlyWhereAsked) {
  EXPECT_EQ(galfit::parse_json("[2.5e1]", true).items[0].real, 25.0);
  // A whole number fills real too when fractions are asked for, so a report may write 12 or 12.0.
  EXPECT_EQ(galfit::parse_json("[-7]", true).items[0].real, -7.0);
  EXPECT_NE(refusal_of([] { galfit::parse_json("[2.5]"); }), "");
  for (const char* malformed : {"[2.]", "[2e]", "[2.5e+]"})
    EXPECT_NE(refusal_of([&] { galfit::parse_json(malformed, true); }), "") << malformed;
}

Netlist routed(const std::string& cells, const std::string& nets) {
  return netlist_of(galfit::parse_json("{\"modules\": {\"top\": {\"ports\": {}, \"cells\": {" +
                                       cells + "}, \"netnames\": {" + nets + "}}}}"));
}

std::string placed_cell(const std::string& name, const std::string& type, const std::string& bel,
                        const std::string& connections, const std::string& parameters = "") {
  return "\"" + name + "\": {\"type\": \"" + type + "\", \"parameters\": {" + parameters +
         "}, \"attributes\": {\"NEXTPNR_BEL\": \"" + bel + "\"}, \"connections\": {" + connections +
         "}}";
}

TEST(Placed, WhereThePinsFlipFlopsPllAndRamWent) {
  std::string cells =
      placed_cell("led[0]$sb_io", "SB_IO", "X13/Y12/io1", "\"PACKAGE_PIN\": [2]") + "," +
      placed_cell("my_io", "SB_IO", "X0/Y8/io0", "\"PACKAGE_PIN\": [3], \"D_IN_0\": [4]") + "," +
      placed_cell("count_LC", "ICESTORM_LC", "X12/Y9/lc6", "\"O\": [5]", "\"DFF_ENABLE\": \"1\"") +
      "," +
      placed_cell("lut_LC", "ICESTORM_LC", "X12/Y9/lc7", "\"O\": [6]", "\"DFF_ENABLE\": \"0\"") +
      "," +
      placed_cell("other_LC", "ICESTORM_LC", "X1/Y2/lc0", "\"O\": [7]", "\"DFF_ENABLE\": \"1\"") +
      "," + placed_cell("pll_PLL", "ICESTORM_PLL", "X6/Y0/pll_3", "") + "," +
      placed_cell("store_RAM", "ICESTORM_RAM", "X3/Y5/ram", "");
  std::string nets =
      "\"sda\": {\"bits\": [3]}, \"count[2]\": {\"bits\": [5]}, \"lut\": {\"bits\": [6]},"
      "\"$auto$7\": {\"hide_name\": 1, \"bits\": [7]}, \"wide\": {\"bits\": [5, 6]}";
  // The suffix comes off led[0]$sb_io, while my_io takes the name sda from the net on its package
  // pin, bit 3. Bit 5 is in both count[2] and wide, and the one-bit net names the flip-flop; lc6
  // at X12/Y9 becomes 12 9 6. lut_LC has DFF_ENABLE 0, and the only net of other_LC has a hidden
  // name, so neither gets a line.
  EXPECT_EQ(placed_answer(routed(cells, nets)),
            "io led[0] X13/Y12/io1\nbox ICESTORM_PLL pll 6 0\nbox ICESTORM_RAM store 3 5\n"
            "io sda X0/Y8/io0\nflop 12 9 6 count[2]\n");
}

TEST(Given, OnlyTheNamedLoseTheirOffsets) {
  galfit::JsonValue design = galfit::parse_json(
      "{\"creator\": \"Yosys \\\"0.23\\\"\\n\", \"modules\": {\"m\": {\"ports\": {"
      "\"s_neg_4\": {\"direction\": \"input\", \"bits\": [2], \"offset\": -4},"
      "\"t\": {\"direction\": \"input\", \"bits\": [3], \"offset\": -1}},"
      "\"netnames\": {\"s_neg_4\": {\"bits\": [2], \"offset\": -4, \"attributes\": {}}}}}}");
  // Printing and parsing again also shows that the quotes and the line feed in creator are escaped
  // on the way out.
  std::string text = json_text(without_offsets(design, {"s_neg_4"}));
  galfit::JsonValue again = galfit::parse_json(text);
  const galfit::JsonValue& m = again.find("modules")->members[0].second;
  EXPECT_EQ(m.find("ports")->find("s_neg_4")->find("offset"), nullptr);
  EXPECT_EQ(m.find("netnames")->find("s_neg_4")->find("offset"), nullptr);
  EXPECT_EQ(m.find("ports")->find("t")->find("offset")->number, -1);
  EXPECT_EQ(again.find("creator")->text, "Yosys \"0.23\"\n");
}

TEST(Unprefix, TheInstancesNamesGivenBackWhereFree) {
  galfit::JsonValue design = galfit::parse_json(
      "{\"modules\": {\"gate\": {\"ports\": {\"q\": {\"direction\": \"output\", \"bits\": [2]}},"
      "\"cells\": {\"inner.ff\": {\"type\": \"$dff\"}, \"inner.q\": {\"type\": \"$not\"}},"
      "\"netnames\": {\"q\": {\"bits\": [2]}, \"inner.q\": {\"bits\": [2]}, "
      "\"inner.count[0]\": {\"bits\": [3]}, \"$flatten\\\\inner.\\\\x\": {\"bits\": [4]}, "
      "\"inner.\": {\"bits\": [5]}, \"innerx\": {\"bits\": [6]}}}}}");
  galfit::JsonValue named = galfit::parse_json(json_text(without_prefix(design, "inner")));
  const galfit::JsonValue& gate = named.find("modules")->members[0].second;
  std::vector<std::string> cells, nets;
  for (const auto& [name, cell] : gate.find("cells")->members) cells.push_back(name);
  for (const auto& [name, net] : gate.find("netnames")->members) nets.push_back(name);
  // A cell and a net may share a name: each has its own.
  EXPECT_EQ(cells, (std::vector<std::string>{"ff", "q"}));
  // The net inner.q keeps its prefix because a net q exists already. The $flatten name does not
  // begin with the prefix, "inner." would be left with no name, and innerx lacks the dot.
  EXPECT_EQ(nets, (std::vector<std::string>{"q", "inner.q", "count[0]", "$flatten\\inner.\\x",
                                            "inner.", "innerx"}));
}

}  // namespace
}  // namespace flowdata
