#include "notes.h"

#include <gtest/gtest.h>

#include "config.h"
#include "fuse_map.h"
#include "jedec.h"
#include "listing.h"
#include "model.h"

namespace galfit {
namespace {

TEST(Notes, ReadBackWhatTheyWrite) {
  DesignNotes notes;
  notes.module = "top";
  // The braces hold width, lowest index and whether the range ascends: {2, 4, false} prints as
  // [5:4].
  notes.ports = {{"a", PortDirection::Input, {8, 1, true}},
                 {"q", PortDirection::Output, {4, 0, false}},
                 {"d", PortDirection::Inout, {1, 0, false}},
                 {"b", PortDirection::Input, {2, 4, false}}};
  notes.pins = {{2, "a[1]"}, {10, "(GND)"}, {19, "q[3]"}, {16, "(register r)"}};
  notes.registers = {{"q[3]", 19, false, 1}, {"r", 16, true, 0}};
  std::vector<std::string> written = write_notes(notes);
  EXPECT_EQ(written[1], "PORT input [1:8] a");
  EXPECT_EQ(written[2], "PORT output [3:0] q");
  EXPECT_EQ(written[3], "PORT inout d");
  EXPECT_EQ(written[4], "PORT input [5:4] b");
  written.push_back("a note of another tool");
  written.push_back("PIN");
  DesignNotes read = read_notes(written);
  EXPECT_EQ(write_notes(read), write_notes(notes));
  EXPECT_EQ(read.port_bit_on(2), "a[1]");
  // Names in parentheses are pin uses other than port bits, so the lookup gives an empty string.
  EXPECT_EQ(read.port_bit_on(10), "");
  EXPECT_EQ(read.port_bit_on(16), "");
  // Bit names start at the right-hand end of the range, which is 8 in [1:8].
  EXPECT_EQ(port_bit_names(read.ports[0]).front(), "a[8]");
}

TEST(Notes, WithoutAModuleThereAreNone) {
  EXPECT_FALSE(read_notes({"PIN 2 a", "PORT input a"}).present());
  EXPECT_FALSE(read_notes({"MODULE 2bad"}).present());
  EXPECT_TRUE(read_notes({"MODULE good"}).present());
}

// A map whose notes another tool made: each a name of the design the
// listing and the model show.
std::string map_with_notes(const std::vector<std::string>& notes) {
  JedecText text;
  text.notes = notes;
  return write_jedec(encode_fuses(DeviceConfig::blank(DeviceKind::Gal16V8, Mode::Simple)), text);
}

// Control characters in names (an escape sequence, say) are shown as '?'
// in the listing and the model, never sent.
TEST(Notes, NamesAreShownNotSent) {
  FuseMap map = read_fuse_map(
      map_with_notes({"MODULE top", "PORT input a", "PIN 2 a", "PIN 3 \x1b[2J\x1b]0;owned\x07",
                      "REGISTER r\x1b[31m ON PIN 19 STARTS 0"}),
      "map.jed");
  for (const std::string& text : {listing_text(map.config, map.notes, "map.jed"),
                                  model_text(map.config, map.notes, "map.jed", "test")}) {
    for (char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << text;
  }
  EXPECT_EQ(map.notes.pins.at(3), "?[2J?]0;owned?");
}

// However many notes a map holds, and however wide their ports, it is
// read in time linear in their size: a field's end is found once, and the
// port bit on a pin without spelling out every bit of every port.
TEST(Notes, ManyAreReadInTimeLinearInTheirSize) {
  std::vector<std::string> notes = {"MODULE top"};
  for (int k = 0; k < 20000; ++k) notes.push_back("PORT input [4095:0] w" + std::to_string(k));
  for (int pin = 1; pin <= 19; ++pin) {
    if (pin != 10)
      notes.push_back("PIN " + std::to_string(pin) + " w19999[" + std::to_string(pin) + "]");
  }
  for (int k = 0; k < 100000; ++k) notes.push_back("a note of another tool");
  FuseMap map = read_fuse_map(map_with_notes(notes), "map.jed");
  EXPECT_EQ(map.notes.port_bit_on(19), "w19999[19]");
  EXPECT_NE(listing_text(map.config, map.notes, "map.jed").find("\nw19999[2] -|  2 "),
            std::string::npos);
}

}  // namespace
}  // namespace galfit
