// A file opened for reading together with the DOS text stream that reads
// it; the file is closed when the object goes away.
#ifndef DRUV_PLATFORM_TEXT_FILE_H_
#define DRUV_PLATFORM_TEXT_FILE_H_

#include "platform/file_system.h"

namespace druv {

class TextFile {
 public:
  TextFile() : text_(nullptr) {}
  TextFile(const char* name, FileRule rule) : TextFile() { open(name, rule); }
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Closes the file held, if any, and opens NAME from its start.
  bool open(const char* name, FileRule rule) {
    file_system().open_for_reading(name, rule, file_);
    text_ = TextStream(file_.get());
    return is_open();
  }

  bool is_open() const { return file_.get() != nullptr; }
  TextStream& text() { return text_; }

 private:
  InputFileSlot file_;
  TextStream text_;
};

}  // namespace druv

#endif  // DRUV_PLATFORM_TEXT_FILE_H_
