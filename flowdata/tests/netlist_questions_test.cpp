/*
 * Checks the text answers drawn from yosys netlists, line for line, and the reasons given when a
 * document is refused. The helpers build JSON text from the inside out: cells and ports go into a
 * module, modules into a document, and the document is parsed into a Netlist that is handed to the
 * function under test. Comparing whole answers fixes the order of the lines as well as their
 * content. Each test makes its own netlists, so none depends on another.
 */
#include "netlist_questions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "json.h"
#include "refusal.h"

namespace flowdata {
namespace {

// Parsing and conversion happen together here, so the refusal tests need only call this to provoke
// an error of either step.
Netlist netlist(const std::string& text) { return netlist_of(galfit::parse_json(text)); }

// A module as yosys writes it, of PORTS, NETS and CELLS (each the text of
// the members of its object), with ATTRIBUTES.
std::string module(const std::string& name, const std::string& ports, const std::string& nets,
                   const std::string& cells, const std::string& attributes = "") {
  // The pieces are pasted in as they are, so a caller with several members must put the commas
  // between them; an empty piece gives an empty object.
  return "\"" + name + "\": {\"attributes\": {" + attributes + "}, \"ports\": {" + ports +
         "}, \"cells\": {" + cells + "}, \"netnames\": {" + nets + "}}";
}

std::string document(const std::string& modules) {
  return "{\"creator\": \"Yosys\", \"modules\": {" + modules + "}}";
}

// Gives "" where nothing was thrown, so comparing with a reason fails if the input was wrongly
// accepted. An exception of another type is not caught and fails the test by itself.
std::string refusal_of(const std::function<void()>& ask) {
  try {
    ask();
  } catch (const galfit::Refusal& refusal) {
    return refusal.what();
  }
  return "";
}

// A module marked blackbox, which declares a cell and is no part of the design: the port tests
// expect it to be passed over when the top is sought, while the kept cells are read from just such
// modules.
const char kBlackbox[] =
    "\"SB_GB\": {\"attributes\": {\"blackbox\": \"00000000000000000000000000000001\"}, "
    "\"ports\": {\"USER_SIGNAL_TO_GLOBAL_BUFFER\": {\"direction\": \"input\", \"bits\": [2]}, "
    "\"GLOBAL_BUFFER_OUTPUT\": {\"direction\": \"output\", \"bits\": [3]}}, \"cells\": {}, "
    "\"netnames\": {}}";

TEST(Ports, EachPortWithItsRangeAndItsBitsLeftmostFirst) {
  // The bits are stored lowest first. q starts at 1 and counts upwards, so three bits give [1:3]
  // and are listed from 1; s starts at -2 without upto, so its two bits give [-1:-2] and the last
  // stored is listed first. The constant "0" in d still counts as a bit, since a port's width does
  // not depend on what drives it.
  std::string ports =
      "\"q\": {\"direction\": \"output\", \"offset\": 1, \"upto\": 1, \"bits\": [2, 3, 4]},"
      "\"s\": {\"direction\": \"input\", \"offset\": -2, \"bits\": [5, 6]},"
      "\"en\": {\"direction\": \"input\", \"bits\": [7]},"
      "\"pad\": {\"direction\": \"inout\", \"bits\": [8]},"
      "\"d\": {\"direction\": \"input\", \"bits\": [9, \"0\"]}";
  // The blackbox stands beside top to show that it does not make a second candidate.
  Netlist n = netlist(document(module("top", ports, "", "") + "," + kBlackbox));
  EXPECT_EQ(ports_answer(n),
            "top top\n"
            "port output q [1:3]\nbit output q[1]\nbit output q[2]\nbit output q[3]\n"
            "port input s [-1:-2]\nbit input s[-1]\nbit input s[-2]\n"
            "port input en -\nbit input en\n"
            "port inout pad -\nbit inout pad\n"
            "port input d [1:0]\nbit input d[1]\nbit input d[0]\n");
}

TEST(Ports, TheTopIsTheModuleMarkedSoOrTheOnlyOne) {
  std::string top = "\"top\": \"00000000000000000000000000000001\"";
  std::string a = module("a", "", "", ""), b = module("b", "", "", "", top);
  // Neither position nor name decides: b comes second and is chosen for its top attribute. In the
  // next check the blackbox is left out of account, so the unmarked a is the only candidate.
  EXPECT_EQ(ports_answer(netlist(document(a + "," + b))), "top b\n");
  EXPECT_EQ(ports_answer(netlist(document(std::string(kBlackbox) + "," + a))), "top a\n");
  // Two modules without a mark are ambiguous and refused, and a blackbox alone counts as no module
  // at all, with a reason of its own.
  EXPECT_EQ(refusal_of([&] { ports_answer(netlist(document(a + "," + module("c", "", "", "")))); }),
            "holds more than one module; give a flat netlist, as lgc writes");
  EXPECT_EQ(refusal_of([&] { ports_answer(netlist(document(kBlackbox))); }), "holds no module");
}

TEST(Netlist, ADocumentThatIsNoNetlistIsRefused) {
  // Maps each document to the end of its reason, and each document has one thing wrong. A bit
  // given as the number 1 is refused although the string "1" is a constant, because yosys numbers
  // nets from 2. The offset 9999999999 is valid JSON but does not fit in 32 bits.
  const std::map<std::string, std::string> refused = {
      {"[]", "it is not an object"},
      {"{\"creator\": \"x\"}", "it has no modules"},
      {"{\"modules\": []}", "\"modules\" is not an object"},
      {document(module("m", "\"a\": {\"bits\": [2]}", "", "")), "the port a has no direction"},
      {document(module("m", "\"a\": {\"direction\": \"sideways\", \"bits\": [2]}", "", "")),
       "the port a has no direction input, output or inout"},
      {document(module("m", "\"a\": {\"direction\": \"input\", \"bits\": 2}", "", "")),
       "bits that are not a list"},
      {document(module("m", "", "\"n\": {\"bits\": [\"q\"]}", "")),
       "a bit that is neither a net nor 0, 1, x or z"},
      {document(module("m", "", "\"n\": {\"bits\": [1]}", "")),
       "a bit that is neither a net nor 0, 1, x or z"},
      {document(module("m", "", "\"n\": {\"bits\": [2], \"offset\": 9999999999}", "")),
       "the wire n is out of range"},
      {document(module("m", "", "", "\"c\": {\"connections\": {}}")), "the cell c has no type"},
  };
  // The map is walked in the order of its texts, not as listed above, so a failure prints the
  // document to show which case it was.
  for (const auto& [text, reason] : refused) {
    EXPECT_EQ(refusal_of([&] { netlist(text); }),
              "the JSON is not a netlist as yosys writes it: " + reason)
        << text;
  }
}

// A cell of TYPE with PARAMETERS and CONNECTIONS (the members' text).
std::string cell(const std::string& name, const std::string& type, const std::string& connections,
                 const std::string& parameters = "") {
  // The attributes are left empty, so a test that needs one, such as src, has to write its cell
  // out by hand.
  return "\"" + name + "\": {\"hide_name\": 0, \"type\": \"" + type + "\", \"parameters\": {" +
         parameters + "}, \"attributes\": {}, \"connections\": {" + connections + "}}";
}

TEST(Registers, EachKindOfStateAndTheClocksTracedToTheirInputs) {
  // clk comes in on 2 and reaches the flip-flops directly and through a
  // global buffer (net 4); the PLL's output (net 5) is taken for its
  // input; nck (3) clocks on both edges; count (10-11) drives the output
  // led, and is known by its own name.
  std::string ports =
      "\"clk\": {\"direction\": \"input\", \"bits\": [2]},"
      "\"nck\": {\"direction\": \"input\", \"bits\": [3]},"
      "\"led\": {\"direction\": \"output\", \"bits\": [10, 11]}";
  // Net 12 has only a generated name, so the latch on it is reported as $auto$1. Bits 10 and 11
  // are called both count and led, and the answer must choose count, the name that is not a
  // port's.
  std::string nets =
      "\"clk\": {\"hide_name\": 0, \"bits\": [2]}, \"nck\": {\"hide_name\": 0, \"bits\": [3]},"
      "\"clk_g\": {\"hide_name\": 0, \"bits\": [4]}, \"fast\": {\"hide_name\": 0, \"bits\": [5]},"
      "\"count\": {\"hide_name\": 0, \"bits\": [10, 11]}, \"led\": {\"hide_name\": 0, \"bits\": "
      "[10, 11]},"
      "\"$auto$1\": {\"hide_name\": 1, \"bits\": [12]}, \"m\": {\"hide_name\": 0, \"bits\": [13]},"
      "\"r\": {\"hide_name\": 0, \"bits\": [14]}";
  // The polarity is given once as "1" and once as 32 digits, and both must read as one. The last
  // cell, a plain gate, holds no state and must leave no line.
  std::string cells =
      cell("gb", "SB_GB", "\"USER_SIGNAL_TO_GLOBAL_BUFFER\": [2], \"GLOBAL_BUFFER_OUTPUT\": [4]") +
      "," + cell("pll", "SB_PLL40_CORE", "\"REFERENCECLK\": [4], \"PLLOUTCORE\": [5]") + "," +
      cell("$1", "$_DFFE_PN0P_", "\"C\": [4], \"D\": [12], \"E\": [12], \"Q\": [10]") + "," +
      cell("$2", "$dff", "\"CLK\": [5], \"D\": [12], \"Q\": [11]", "\"CLK_POLARITY\": \"1\"") +
      "," + cell("$3", "$_DFF_N_", "\"C\": [3], \"D\": [12], \"Q\": [13]") + "," +
      cell("$4", "$dff", "\"CLK\": [3], \"D\": [12], \"Q\": [14]",
           "\"CLK_POLARITY\": \"00000000000000000000000000000001\"") +
      "," + cell("$5", "$_DLATCH_P_", "\"E\": [12], \"D\": [12], \"Q\": [12]") + "," +
      cell("$6", "$_FF_", "\"D\": [12], \"Q\": [13]") + "," +
      cell("$7", "$aldff", "\"CLK\": [2], \"AD\": [12], \"ALOAD\": [12], \"Q\": [14]",
           "\"CLK_POLARITY\": \"1\"") +
      "," + cell("ff", "SB_DFFN", "\"C\": [3], \"D\": [12], \"Q\": [13]") + "," +
      cell("$8", "widget", "\"A\": [12]") + "," + cell("$9", "$mem_v2", "") + "," +
      cell("$10", "$_AND_", "\"A\": [12], \"B\": [12], \"Y\": [12]");
  // Lines follow the order of the cells, with the clocks last. An $aldff gives a flop line and a
  // load line, and SB_DFFN a flop line and a box line. Nets 4, 5 and 2 all lead back to clk on the
  // rising edge, so clk has one line, naming clk_g, the first net met. On nck, $3 falls and $4
  // rises, which makes both.
  EXPECT_EQ(registers_answer(netlist(document(module("top", ports, nets, cells)))),
            "box SB_GB gb\nbox SB_PLL40_CORE pll\n"
            "flop count[0]\nflop count[1]\nflop m\nflop r\nlatch $auto$1\nunclocked m\n"
            "flop r\nload r\nflop m\nbox SB_DFFN ff\ncell widget\ncell $mem_v2\n"
            "clock clk rising clk_g\nclock nck both nck\n");
}

TEST(Registers, TheBlockRamsClocksAreItsEdges) {
  std::string ports =
      "\"rc\": {\"direction\": \"input\", \"bits\": [2]},"
      "\"wc\": {\"direction\": \"input\", \"bits\": [3]}";
  std::string nets = "\"rc\": {\"bits\": [2]}, \"wc\": {\"bits\": [3]}";
  // The RAM has two clock pins, and each is traced by itself: RCLK counts as rising and WCLKN as
  // falling. Its state gives a box line but no flop line.
  std::string ram = cell("ram", "SB_RAM40_4KNW", "\"RCLK\": [2], \"WCLKN\": [3]");
  EXPECT_EQ(registers_answer(netlist(document(module("top", ports, nets, ram)))),
            "box SB_RAM40_4KNW ram\nclock rc rising rc\nclock wc falling wc\n");
}

TEST(Loads, EachSaysWhatItMeansByHowTheSourceTestsTheSignal) {
  std::string ports =
      "\"rst\": {\"direction\": \"input\", \"bits\": [2]},"
      "\"q\": {\"direction\": \"output\", \"bits\": [3, 4]}";
  std::string nets = "\"rst\": {\"bits\": [2]}, \"q\": {\"bits\": [3, 4]}";
  auto answer = [&](const std::string& polarity, const std::string& source) {
    std::string aldff = "\"$1\": {\"type\": \"$aldff\", \"parameters\": {\"ALOAD_POLARITY\": \"" +
                        polarity +
                        "\"}, \"attributes\": {\"src\": \"d.v:2.3-4.9\"}, \"connections\": "
                        "{\"ALOAD\": [2], \"Q\": [3, 4]}}";
    return loads_answer(netlist(document(module("m", ports, nets, aldff))),
                        [&](const std::string& path) { return path == "d.v" ? source : ""; });
  };
  const std::string meaning =
      ": a flip-flop with an asynchronous load, which the iCE40 cannot build\n";
  struct Case {
    const char* polarity;
    const char* source;
    std::string said;
  };
  const Case cases[] = {
      {"1", "module m;\n  always @(posedge clk or posedge rst)\n    if (!rst) q <= v;\n",
       "rst resets q on its rising edge but is tested low"},
      {"1", "\n always @(posedge rst)\n if (rst == 1'b0)\n",
       "rst resets q on its rising edge but is tested low"},
      {"0", "\n always @(negedge rst)\n   if(rst) q <= v;\n",
       "rst resets q on its falling edge but is tested high"},
      {"0", "\n always @(negedge rst)\n   if (~rst) q <= v;\n",
       "rst sets q to a value that is not constant while low"},
      {"1", "\n always @(posedge rst)\n   if (rst) q <= v;\n",
       "rst sets q to a value that is not constant while high"},
      {"1", "\n\n\n\n if (!rst)\n",
       "rst sets q to a value that is not constant while high"},           // past the block
      {"1", "", "rst sets q to a value that is not constant while high"},  // no source
  };
  for (const Case& c : cases)
    EXPECT_EQ(answer(c.polarity, c.source), "d.v:2: warning: " + c.said + meaning) << c.source;
}

// The connections are the same for each PLL made here, so a difference found can come only from
// the parameters.
std::string pll(const std::string& name, const std::string& parameters) {
  return cell(name, "SB_PLL40_CORE", "\"REFERENCECLK\": [2], \"PLLOUTCORE\": [3]", parameters);
}

TEST(Plls, TheSettingsThatDifferWithTheLibrarysValuesForThoseLeftOut) {
  auto of = [](const std::string& cells) { return netlist(document(module("m", "", "", cells))); };
  // DIVF is 3, written with seven digits. The first design writes 3 with 32 digits and leaves out
  // FEEDBACK_PATH, whose library value is SIMPLE, so the two agree; the cell names pll and pll_x
  // are not compared.
  std::string source = pll("pll", "\"DIVF\": \"0000011\", \"FEEDBACK_PATH\": \"SIMPLE\"");
  EXPECT_EQ(
      plls_answer(of(source), of(pll("pll_x", "\"DIVF\": \"00000000000000000000000000000011\""))),
      "plls pll\n");
  // 0101 reads as 5 and 100 as 4, while the source leaves DIVQ out and so has 0. The differences
  // come in a fixed order, FEEDBACK_PATH before DIVF, although both cells list DIVF first.
  EXPECT_EQ(plls_answer(of(source), of(pll("p",
                                           "\"DIVF\": \"0101\", \"FEEDBACK_PATH\": \"DELAY\", "
                                           "\"DIVQ\": \"100\""))),
            "plls pll\ndiffer FEEDBACK_PATH SIMPLE in the source, DELAY in the design; DIVF 3 in "
            "the source, 5 in the design; DIVQ 0 in the source, 4 in the design\n");
  // When the counts differ only they are reported, as there is no pairing by which to compare
  // settings.
  EXPECT_EQ(plls_answer(of(source + "," + pll("b", "")), of(source)),
            "plls pll, b\ndiffer 2 PLLs in the source, 1 in the design\n");
  // With no PLL on either side even the plls line is left out.
  EXPECT_EQ(plls_answer(of(""), of("")), "");
  // A delay of the feedback, the other kind of PLL, and one bypassed; a
  // BYPASS that a signal drives is not compared.
  EXPECT_EQ(plls_answer(of(source), of(pll("p", "\"DIVF\": \"11\", \"FDA_FEEDBACK\": \"0011\""))),
            "plls pll\ndiffer FDA_FEEDBACK 0 in the source, 3 in the design\n");
  EXPECT_EQ(plls_answer(of(source),
                        of(cell("p", "SB_PLL40_PAD", "\"PACKAGEPIN\": [2]", "\"DIVF\": \"11\""))),
            "plls pll\ndiffer SB_PLL40_CORE in the source, SB_PLL40_PAD in the design\n");
  // The bit is pasted in as JSON, so a quoted "1" or "0" is a constant and a bare 7 is a net. A
  // BYPASS the source leaves out counts as 0, so only the constant 1 differs.
  auto bypassed = [](const std::string& bit) {
    return cell("p", "SB_PLL40_CORE", "\"REFERENCECLK\": [2], \"BYPASS\": [" + bit + "]",
                "\"DIVF\": \"11\"");
  };
  EXPECT_EQ(plls_answer(of(source), of(bypassed("\"1\""))),
            "plls pll\ndiffer BYPASS 0 in the source, 1 in the design\n");
  EXPECT_EQ(plls_answer(of(source), of(bypassed("\"0\""))), "plls pll\n");
  EXPECT_EQ(plls_answer(of(source), of(bypassed("7"))), "plls pll\n");
}

TEST(Memories, CountedInEveryModuleAndThoseWritten) {
  // WR_PORTS of zero makes this memory one that is held but not written.
  std::string rom =
      cell("rom", "$mem_v2", "", "\"WR_PORTS\": \"00000000000000000000000000000000\"");
  std::string ram =
      cell("ram", "$mem_v2", "", "\"WR_PORTS\": \"00000000000000000000000000000001\"");
  std::string a = module("a", "", "", rom + "," + cell("r", "$memrd", ""));
  std::string b =
      module("b", "", "", ram + "," + cell("w", "$memwr_v2", "") + "," + cell("x", "$and", ""));
  // The memories are rom and the $memrd cell in a, and ram and the $memwr_v2 cell in b, 4 in all;
  // ram and $memwr_v2 are the 2 written, and $and is not counted. Neither module is marked top, so
  // this answer must not insist on a single one.
  EXPECT_EQ(memories_answer(netlist(document(a + "," + b))), "4 2\n");
  EXPECT_EQ(memories_answer(netlist(document(module("c", "", "", "")))), "0 0\n");
}

TEST(Kept, TheDeclaredCellsOfTheIce40Named) {
  std::string gb = kBlackbox, io = gb, top = module("top", "", "", "");
  // Only the first SB_GB is replaced, which is the module's name; the ports keep theirs, since the
  // answer reads nothing but the name.
  io.replace(io.find("SB_GB"), 5, "SB_IO");
  EXPECT_EQ(kept_answer(netlist(document(top))), "");
  EXPECT_EQ(kept_answer(netlist(document(top + "," + gb))), "the iCE40 cell SB_GB kept as it is\n");
  // The names come in the order of the document, and top between them is passed over because it is
  // not a blackbox.
  EXPECT_EQ(kept_answer(netlist(document(gb + "," + top + "," + io))),
            "the iCE40 cells SB_GB, SB_IO kept as they are\n");
}

}  // namespace
}  // namespace flowdata
