// The columns code points take in the line editor's tests, as a UTF-8
// terminal's wcwidth gives them for the few the tests use.
#ifndef DRUV_TESTS_EDITOR_TEST_WIDTHS_H_
#define DRUV_TESTS_EDITOR_TEST_WIDTHS_H_

#include <cstdint>

#include "platform/terminal.h"

namespace druv {

inline int test_width(std::uint32_t point) {
  if (point >= 0x80 && point < 0xA0) return -1;  // C1 controls
  if ((point >= 0x300 && point <= 0x36F) || point == 0x200D || point == 0xFE0F) return 0;
  if (point >= 0x202A && point <= 0x202E) return 0;    // bidi, as glibc
  if (point >= 0x4E00 && point <= 0x9FFF) return 2;    // ideographs
  if (point >= 0x1F300 && point <= 0x1FAFF) return 2;  // emoji
  return 1;
}

inline TextRules utf8_rules() {
  TextRules rules;
  rules.utf8 = true;
  rules.width = test_width;
  return rules;
}

}  // namespace druv

#endif  // DRUV_TESTS_EDITOR_TEST_WIDTHS_H_
