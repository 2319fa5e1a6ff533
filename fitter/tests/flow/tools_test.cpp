// galfit's commands as a wrapper calls them: the messages of a fit, the
// name notes, the listing of a netlist and of any map, damaged maps,
// outputs written whole, the pin file's lines, the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "own_jedec.h"
#include "support.h"

namespace galfit_test {
namespace {

// The netlist of sample design NAME in SCRATCH, named NAME.opt.
void sample_netlist(const Scratch& scratch, const std::string& name) {
  // The returned name is dropped because the tests pass NAME.opt themselves, relative to the
  // scratch folder. The sample's file and its top module must share NAME.
  make_netlist(scratch, design_path(name + ".v"), name);
}

// Takes the arguments by value because it puts the program in front of them. Relative names are
// resolved in the scratch folder, so sample designs and fixtures outside it are given by their
// full path.
Ran galfit(const Scratch& scratch, std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), galfit_binary());
  return run_program(arguments, scratch.path());
}

// A text without a line end comes back whole: find gives npos, and npos + 1 wraps round to 0.
std::string without_first_line(const std::string& text) { return text.substr(text.find('\n') + 1); }

// Three successful fits compare the messages on standard error in full: pins chosen by galfit,
// pins given by a file, and a registered design under another message prefix.
TEST(FitMessages, SayWhereTheDesignWentAndThePinsChosen) {
  Scratch scratch;
  sample_netlist(scratch, "decoder");
  // Without -p galfit chooses the pins and has to report them, or the user could not wire the
  // chip. The 64 products are 8 output cells of 8 each in simple mode.
  Ran chosen = galfit(scratch, {"fit", "-i", "decoder.opt", "-o", "a.jed", "-d", "gal16v8"});
  EXPECT_EQ(chosen.status, 0);
  EXPECT_EQ(chosen.err,
            "jm: decoder fits the GAL16V8 in simple mode: 7 of 8 output cells, 7 of 64 products\n"
            "jm: pins chosen: a[15] 2, a[14] 3, a[13] 4, a[12] 5, a[11] 6, phi2 7, rw 8, wr_n 13, "
            "rd_n 14, rom_n 15, exp_n 16, acia_n 17, via_n 18, ram_n 19\n");
  // With the pins given, the "pins chosen" line is gone. The atf16v8b is fitted and reported as a
  // GAL16V8.
  Ran given = galfit(scratch, {"fit", "-i", "decoder.opt", "-o", "b.jed", "-d", "atf16v8b", "-p",
                               design_path("decoder.pcf")});
  EXPECT_EQ(given.err,
            "jm: decoder fits the GAL16V8 in simple mode: 7 of 8 output cells, 7 of 64 products\n");

  sample_netlist(scratch, "counter16");
  // The -T option replaces the "jm" at the start of every message line with the given word.
  Ran held =
      galfit(scratch, {"fit", "-i", "counter16.opt", "-o", "c.jed", "-d", "gal16v8", "-T", "make"});
  // The total is 60 and not 64 because in registered mode a combinational cell spends one of its 8
  // products on its output enable: 4 count bits of 8 and 4 other cells of 7 give 32 + 28.
  EXPECT_EQ(
      held.err,
      "make: counter16 fits the GAL16V8 in registered mode: 5 of 8 output cells, 15 of 60 "
      "products\n"
      "make: pins chosen: clk 1, en 2, clear 3, carry 15, count[0] 16, count[1] 17, count[2] 18, "
      "count[3] 19\n"
      "make: pin 11 enables the registered outputs: hold it low\n");
}

// Checks that the notes in a fuse map keep what the fuses cannot tell: the module's name, port
// directions and ranges, the bit on each pin, and where each register sits and starts.
TEST(NameNotes, RebuildTheModuleItsPortsAndItsRegisters) {
  Scratch scratch;
  // The ports are awkward by design: a counts upwards from 1, q does not end at 0, and a[5] to
  // a[8] and unused feed nothing. The register hidden has no port and starts at 0, which the
  // GAL16V8 can only give by holding it inverted, since its registered pins start high.
  scratch.write(
      "named.v",
      "module named(input clk, input [1:8] a, input unused, output reg [3:2] q, output y);\n"
      "  reg hidden = 1'b0;\n"
      "  always @(posedge clk) begin q <= a[1:2]; hidden <= a[3]; end\n"
      "  assign y = hidden ^ a[4];\nendmodule\n");
  make_netlist(scratch, scratch.file("named.v"), "named");
  Ran fit = galfit(scratch, {"fit", "-i", "named.opt", "-o", "named.jed", "-d", "gal16v8"});
  // Stops here on failure, because the rest reads the map this fit writes.
  ASSERT_EQ(fit.status, 0) << fit.err;
  // A search and not an equality, since the fit writes other message lines around this one.
  EXPECT_NE(fit.err.find("jm: read by no logic, without a pin: a[5], a[6], a[7], a[8], unused\n"),
            std::string::npos)
      << fit.err;
  std::vector<std::string> notes = read_own_jedec(scratch.read("named.jed")).notes;
  // Order counts as well as content. Port a is noted with its full range [1:8] although only a[1]
  // to a[4] have pins, so the module can be rebuilt with its real width.
  std::vector<std::string> expected = {
      "MODULE named",
      "PORT input clk",
      "PORT input [1:8] a",
      "PORT input unused",
      "PORT output [3:2] q",
      "PORT output y",
      "PIN 1 clk",
      "PIN 2 a[1]",
      "PIN 3 a[2]",
      "PIN 4 a[3]",
      "PIN 5 a[4]",
      "PIN 6 (unused)",
      "PIN 7 (unused)",
      "PIN 8 (unused)",
      "PIN 9 (unused)",
      "PIN 10 (GND)",
      "PIN 11 (OE held low)",
      "PIN 12 (unused)",
      "PIN 13 (unused)",
      "PIN 14 (unused)",
      "PIN 15 (unused)",
      "PIN 16 (register hidden)",
      "PIN 17 y",
      "PIN 18 q[2]",
      "PIN 19 q[3]",
      "PIN 20 (VCC)",
      "REGISTER q[3] ON PIN 19 STARTS 1",
      "REGISTER q[2] ON PIN 18 STARTS 1",
      "REGISTER hidden ON PIN 16 INVERTED STARTS 0",
  };
  EXPECT_EQ(notes, expected);
}

// A netlist can be listed directly or fitted first and its map listed afterwards; both ways must
// give the same text. The map needs neither -d nor -p.
TEST(Listing, OfANetlistIsTheListingOfItsMap) {
  Scratch scratch;
  sample_netlist(scratch, "decoder");
  std::string pins = design_path("decoder.pcf");
  Ran listed =
      galfit(scratch, {"list", "-i", "decoder.opt", "-o", "a.lst", "-d", "gal16v8", "-p", pins});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(scratch.read("a.lst"), read_text(fixture_path("decoder.lst")));
  // Its status is not checked here: without a map the list command below fails, and its ASSERT
  // stops the test.
  galfit(scratch, {"fit", "-i", "decoder.opt", "-o", "decoder.jed", "-d", "gal16v8", "-p", pins});
  Ran read_back = galfit(scratch, {"list", "-i", "decoder.jed", "-o", "b.lst"});
  ASSERT_EQ(read_back.status, 0) << read_back.err;
  EXPECT_EQ(without_first_line(scratch.read("b.lst")), without_first_line(scratch.read("a.lst")));
}

// The simple-mode fixture written as other tools may write it: no QP, no
// F, L fields in odd widths and across lines, fields of other kinds,
// lower-case checksum digits.
std::string as_another_tool_writes(const OwnJedec& map) {
  // The header gives the fuse count as a fixed 2194, so the function suits only a GAL16V8's map.
  std::string text = "\x02Some other assembler\r\n*QF2194*G0*J1 2*X0*N a note of its own*\r\n";
  // Eleven does not divide 2194, so a reader that expects whole rows fails: 199 fields of 11 cover
  // fuses 0 to 2188 and a last one holds the remaining 5.
  for (int first = 0; first < map.fuse_count; first += 11) {
    // The fuse number is ended by a line break instead of a space, and the reader has to accept
    // either.
    text += "L" + std::to_string(first) + "\r\n";
    // A space goes before each fuse whose number is a multiple of 4, so the field at 11 reads as
    // groups of 1, 4, 4 and 2 digits.
    for (int i = first; i < first + 11 && i < map.fuse_count; ++i)
      text += (i % 4 ? "" : " ") + std::to_string(map.fuses[i]);
    text += "*\r\n";
  }
  std::string sum = map.counted_fuse_sum;
  // The cast to unsigned char is needed because tolower is undefined for a negative value.
  for (char& c : sum) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  text += "C" + sum + "*\r\n\x03";
  // The transmission checksum is the sum of all bytes from STX to ETX, both included, modulo
  // 65536. It has to be taken before its own digits are appended.
  unsigned total = 0;
  for (char c : text) total += static_cast<unsigned char>(c);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04x", total & 0xFFFF);
  return text + digits;
}

TEST(Listing, ReadsAMapAsAnotherToolWritesIt) {
  Scratch scratch;
  scratch.write("other.jed",
                as_another_tool_writes(read_own_jedec(read_text(fixture_path("simple16.jed")))));
  // Given no -d and no QP field, galfit has to recognise the GAL16V8 by its 2194 fuses.
  Ran listed = galfit(scratch, {"list", "-i", "other.jed", "-o", "other.lst"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(without_first_line(scratch.read("other.lst")),
            without_first_line(read_text(fixture_path("simple16.lst"))));
}

// Each case damages a good map in one way and expects one line naming the fault, with both the
// stated and the counted value where a checksum is wrong.
TEST(Listing, RefusesADamagedMapInOneLine) {
  const std::string good = read_text(fixture_path("simple16.jed"));
  // Replaces the first occurrence only. If the fixture no longer holds the text, find gives npos
  // and replace throws std::out_of_range, so a case cannot run on an undamaged map unnoticed.
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  OwnJedec own = read_own_jedec(good);
  // The sum another tool wrote, leaving out the CRs of the CR LF lines.
  unsigned sum = 0;
  // The + 1 takes in the ETX, which belongs to the sum. Each CR left out lowers it by 13.
  for (char c : good.substr(0, good.find('\x03') + 1))
    sum += c == '\r' ? 0 : static_cast<unsigned char>(c);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%04X", sum & 0xFFFF);
  const std::string without_crs = digits;
  // The same map after its line ends were made LF, its checksum left as
  // written.
  auto lf_ends = [](std::string text) {
    // Once the CR is erased, at stands on the LF, so the search goes on from there without
    // skipping anything.
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
      text.erase(at, 1);
    return text;
  };
  // The line member holds only the reason; the loop adds the fixed start of the message and the
  // line end.
  struct Case {
    std::string text;
    std::string line;
  };
  // Where digits follow \x03 in a literal, the string is split in two, as the hex escape would
  // otherwise swallow them. The transmission cases also expect word that the fuse checksum is
  // right, which tells the user that the fuses themselves are whole.
  const Case cases[] = {
      {replaced("C" + own.written_fuse_sum, "C1234"),
       "its fuse checksum is 1234 but its fuses sum to " + own.counted_fuse_sum},
      {replaced("\x03" + own.written_file_sum,
                "\x03"
                "0001"),
       "its transmission checksum is 0001 but its bytes sum to " + own.counted_file_sum +
           "; its fuse checksum, " + own.written_fuse_sum + ", is right"},
      {replaced("\x03" + own.written_file_sum, "\x03" + without_crs),
       "its transmission checksum is " + without_crs + " but its bytes sum to " +
           own.counted_file_sum + " (" + without_crs +
           " without the CRs of its line ends); its fuse checksum, " + own.written_fuse_sum +
           ", is right"},
      {lf_ends(good),
       "its transmission checksum is " + own.written_file_sum + " but its bytes sum to " +
           without_crs + " (" + own.written_file_sum +
           " with a CR before each LF: its line ends were changed after it was written); its "
           "fuse checksum, " +
           own.written_fuse_sum + ", is right"},
      {replaced("QF2194", "QF3000"),
       "its QF3000 is no map of a GAL16V8 (QF2194), GAL20V8 (QF2706), GAL22V10 (QF5892), PAL16 "
       "(QF2048) or PAL20 (QF2560)"},
      {replaced("QF2194", "QF2706"), "its QP20 does not match the GAL20V8's 24 pins"},
      {replaced("QP20", "QP24"), "its QP24 does not match the GAL16V8's 20 pins"},
      {replaced("QF2194*", "QF2000*"), "its L field at fuse 2048 goes past its 2000 fuses"},
      {replaced("QF2194*", "*"), "it has no QF field giving its fuse count"},
      {"not a fuse map\n", "it holds no fields (no '*' after its header)"},
  };
  Scratch scratch;
  for (const Case& c : cases) {
    std::string text = c.text;
    // Damage beside the checksum under test must not trip the other one.
    if (c.line.find("transmission") == std::string::npos &&
        text.find('\x03') != std::string::npos) {
      // Changing a field also changes the byte sum, so the sum is set to 0000, which in a JEDEC
      // file means that none is given. The choice hangs on the word "transmission" in the expected
      // line: a new case about that checksum must contain it.
      text = text.substr(0, text.find('\x03') + 1) + "0000";
    }
    scratch.write("bad.jed", text);
    Ran listed = galfit(scratch, {"list", "-i", "bad.jed", "-o", "bad.lst"});
    EXPECT_EQ(listed.status, 1);
    EXPECT_EQ(listed.err, "jm: bad.jed is no usable fuse map: " + c.line + "\n");
    // Every case uses the same two file names, so this holds for a later case only because no
    // earlier one left a listing.
    EXPECT_FALSE(scratch.exists("bad.lst"));
  }
}

// Covers two ways of losing a file: a refused fit whose output already exists, and an output that
// names the input.
TEST(Outputs, AreWrittenWholeOrNotAtAll) {
  Scratch scratch;
  sample_netlist(scratch, "parity");
  scratch.write("map.jed", "what was there\n");
  Ran refused = galfit(scratch, {"fit", "-i", "parity.opt", "-o", "map.jed", "-d", "gal22v10"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(scratch.read("map.jed"), "what was there\n");
  for (const std::string& name : scratch.listing()) EXPECT_NE(name.rfind(".galfit", 0), 0u) << name;

  scratch.write("fixture.jed", read_text(fixture_path("simple16.jed")));
  // Opening the output for writing would empty the map before it was read, so galfit has to
  // refuse, and the file must keep its content.
  Ran over = galfit(scratch, {"list", "-i", "fixture.jed", "-o", "fixture.jed"});
  EXPECT_EQ(over.status, 1);
  EXPECT_EQ(over.err, "jm: the output fixture.jed would write over an input; name it otherwise\n");
  EXPECT_EQ(scratch.read("fixture.jed"), read_text(fixture_path("simple16.jed")));
}

TEST(PinFiles, TakeTheOptionsOfTheIce40FlowAndComments) {
  Scratch scratch;
  scratch.write("and.v",
                "module gate(input a, input b, output y);\n  assign y = a & b;\nendmodule\n");
  // The netlist is named after the top module, gate, and not after and.v.
  make_netlist(scratch, scratch.file("and.v"), "gate");
  // The -pullup option takes a value, which must not be read as the port's name, while -nowarn
  // takes none and lets a name pass that the design does not have. Without -nowarn such a name is
  // refused, as in the no_such_port case.
  scratch.write("pins.pcf",
                "# where the gate goes\n\nset_io -pullup yes a 5   # with a pull-up on the iCE40\n"
                "set_io -nowarn other 6\nset_io b 4\nset_io y 12\n");
  Ran fit = galfit(scratch,
                   {"fit", "-i", "gate.opt", "-o", "gate.jed", "-d", "gal16v8", "-p", "pins.pcf"});
  EXPECT_EQ(fit.status, 0) << fit.err;
  OwnNotes notes = read_own_notes(read_own_jedec(scratch.read("gate.jed")).notes);
  // Comparing the whole map also shows that pin 6, asked for by the unknown name, was given to
  // nothing.
  EXPECT_EQ(notes.pin_bits, (std::map<int, std::string>{{5, "a"}, {4, "b"}, {12, "y"}}));

  // The first line is good, so the message has to count lines and name the second, together with
  // the word it did not know.
  scratch.write("bad.pcf", "set_io a 5\nset_location b 4\n");
  Ran bad = galfit(scratch,
                   {"fit", "-i", "gate.opt", "-o", "gate.jed", "-d", "gal16v8", "-p", "bad.pcf"});
  EXPECT_EQ(bad.err, "jm: the pin file bad.pcf line 2 is not \"set_io NAME PIN\": set_location\n");
  scratch.write("short.pcf", "set_io a\n");
  Ran short_line = galfit(
      scratch, {"fit", "-i", "gate.opt", "-o", "gate.jed", "-d", "gal16v8", "-p", "short.pcf"});
  EXPECT_EQ(short_line.err, "jm: the pin file short.pcf line 1 is not \"set_io NAME PIN\"\n");
}

// A wrong command line exits with 2 and shows the usage on standard error; when asked for, help
// and version go to standard output.
TEST(CommandLine, UsageVersionAndDevice) {
  Scratch scratch;
  Ran none = galfit(scratch, {});
  EXPECT_EQ(none.status, 2);
  EXPECT_EQ(none.err.rfind("usage: galfit fit -i NETLIST", 0), 0u) << none.err;
  Ran unknown = galfit(scratch, {"fit", "-i", "x", "-o", "y", "-z", "1"});
  EXPECT_EQ(unknown.status, 2);
  Ran version = galfit(scratch, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("galfit ", 0), 0u);
  Ran help = galfit(scratch, {"--help"});
  EXPECT_EQ(help.out.rfind("usage: ", 0), 0u);
  sample_netlist(scratch, "decoder");
  // The name has the form of a device but is not in the list, and the message answers with the
  // names that are.
  Ran device = galfit(scratch, {"fit", "-i", "decoder.opt", "-o", "a.jed", "-d", "gal18v10"});
  EXPECT_EQ(device.err,
            "jm: no such device gal18v10: say gal16v8, gal20v8, gal22v10, atf16v8b, atf20v8b "
            "or atf22v10c\n");
  // The end of the message is the system's own text for a missing file, so this line depends on
  // the platform's wording.
  Ran missing = galfit(scratch, {"fit", "-i", "nothing.opt", "-o", "a.jed", "-d", "gal16v8"});
  EXPECT_EQ(missing.err, "jm: cannot read the netlist nothing.opt: No such file or directory\n");
  scratch.write("text.opt", "hello\n");
  // The file has the usual .opt ending, so it is the content that must give it away.
  Ran text = galfit(scratch, {"fit", "-i", "text.opt", "-o", "a.jed", "-d", "gal16v8"});
  EXPECT_EQ(text.err, "jm: text.opt is no netlist that yosys writes (RTLIL, BLIF or JSON)\n");
}

}  // namespace
}  // namespace galfit_test
