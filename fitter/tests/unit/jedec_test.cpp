#include "jedec.h"

#include <gtest/gtest.h>

#include "refusal.h"

namespace galfit {
namespace {

TEST(FuseChecksum, AddsBytesOfEightFusesLowFuseFirst) {
  // Fuses 0 and 9 blown: bytes 0x01 and 0x02; a padded last byte 0x80.
  std::vector<bool> fuses(20, false);
  fuses[0] = fuses[9] = true;
  fuses[19] = true;  // bit 3 of the third byte
  EXPECT_EQ(fuse_checksum(fuses), 0x01 + 0x02 + 0x08);
  // 2194 fuses fill 274 bytes and leave two fuses, worth 0x03; the sum 69873 passes 65535 and
  // wraps to 0x10F1.
  EXPECT_EQ(fuse_checksum(std::vector<bool>(2194, true)),
            (274 * 0xFF + 0x03) & 0xFFFF);  // in 16 bits
}

TEST(Jedec, WrittenFilesReadBackWithTheirChecksumsRight) {
  std::vector<bool> fuses(100, false);
  for (std::size_t i = 0; i < fuses.size(); i += 3) fuses[i] = true;
  JedecText text;
  text.header = "\r\ntest\r\n";
  text.notes = {"MODULE x", "PIN 1 a"};
  text.pin_count = 20;
  text.line_width = 32;
  text.groups = {{96, 4}};
  text.vectors = {"01HLXZCKN01HLXZCKN0N", "C1100000NX00000000XN"};
  std::string written = write_jedec(fuses, text);
  EXPECT_EQ(written.front(), kStx);
  EXPECT_NE(written.find("L0096 1001*"), std::string::npos);
  JedecFile read = read_jedec(written);
  EXPECT_EQ(read.fuses, fuses);
  EXPECT_EQ(read.notes, text.notes);
  EXPECT_EQ(read.vectors, text.vectors);  // the pins' characters, not the vector's number
  EXPECT_EQ(read.pin_count, 20);
  EXPECT_EQ(read.header, text.header);
  std::size_t etx = written.find(kEtx);
  EXPECT_EQ(written.substr(etx + 1, 4), hex4(byte_sum(written.substr(0, etx + 1))));
}

TEST(Jedec, ReadsFieldsAcrossLinesSkipsOthersAndTakesTheDefault) {
  std::string text =
      std::string(1, kStx) + "head*QF12*F1*X0*J1 2*L0004 0 0\r\n0\n0*G0*C0000*" + kEtx + "0000";
  JedecFile read = read_jedec(text);
  // F1 presets the twelve fuses to 1, then L0004 clears fuses 4 to 7, its digits spread over
  // spaces and line breaks.
  EXPECT_EQ(read.fuses, (std::vector<bool>{1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1}));
  EXPECT_EQ(read.pin_count, 0);
}

TEST(Jedec, RefusesWhatIsNoFuseMap) {
  // The literals break after \x03 because a hex escape would take in the digits that follow.
  const char* cases[] = {
      "\x02no fields at all",
      "\x02h*QF2*L0 011*\x03"
      "0000",
      "\x02h*L0 01*\x03"
      "0000",  // no QF
      "\x02h*QF2*L0 0x*\x03"
      "0000",
      "\x02h*QF2*C12*\x03"
      "0000",
      "\x02h*QF2*L0 00",  // no end
  };
  for (const char* text : cases) {
    EXPECT_THROW(read_jedec(text), Refusal) << text;
  }
}

// What a damaged map is refused with is one line, its own bytes quoted
// as printable text, and says what is wrong, a number of any length
// included.
TEST(Jedec, RefusalsQuoteTheMapInOneLine) {
  struct Case {
    std::string text;
    std::string said;
  };
  const Case cases[] = {
      {"\x02h*QF2*L0 00*\x02\x03\r\n", "a field that does not end with '*' (???\?)"},
      {"\x02h*QF2194*L123456789012 1*\x03",
       "an L field at fuse 123456789012, past any map's fuses"},
      {"\x02h*QF2194*QF5892*\x03", "its QF fields give two fuse counts, 2194 and 5892"},
      {"\x02h*QF2*L0 0\x1b"
       "1*\x03",
       "an L field with a fuse state '?'"},
      {"\x02h*QF2*C12\n34*\x03", "its fuse checksum field C12?34 is not four hex digits"},
  };
  for (const Case& c : cases) {
    try {
      read_jedec(c.text);
      ADD_FAILURE() << "taken: " << c.said;
    } catch (const Refusal& refusal) {
      EXPECT_EQ(std::string(refusal.what()), c.said);
    }
  }
}

TEST(Jedec, WithVectorsReplacesTheVectorsAndMakesTheSumRight) {
  std::vector<bool> fuses(8, false);
  JedecText text;
  text.vectors = {"01HL"};
  std::string first = write_jedec(fuses, text);
  std::string second = with_vectors(first, {"10LH", "CKNZ"});
  EXPECT_EQ(second.find("01HL"), std::string::npos);
  EXPECT_NE(second.find("QF8*\r\nQV2*"), std::string::npos);
  EXPECT_NE(second.find("V0002 CKNZ*"), std::string::npos);
  JedecFile read = read_jedec(second);  // would throw on a wrong checksum
  EXPECT_EQ(read.vectors, (std::vector<std::string>{"10LH", "CKNZ"}));
}

}  // namespace
}  // namespace galfit
