// A screen writer that keeps what it is given, for the line editor's tests.
#ifndef DRUV_TESTS_EDITOR_STRING_WRITER_H_
#define DRUV_TESTS_EDITOR_STRING_WRITER_H_

#include <string>

#include "editor/edit_draw.h"

namespace druv {

class StringWriter : public ScreenWriter {
 public:
  using ScreenWriter::write;
  void write(const char* data, std::size_t length) override { bytes.append(data, length); }
  std::string bytes;
};

}  // namespace druv

#endif  // DRUV_TESTS_EDITOR_STRING_WRITER_H_
