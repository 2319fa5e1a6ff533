/*
 * Checks that design notes survive the trip through text lines: write_notes turns them into lines,
 * read_notes parses them back, and a second write must give the same lines. Lines it cannot use
 * are passed over.
 */
#include "notes.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace galfit
