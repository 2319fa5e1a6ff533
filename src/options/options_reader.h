// Reads one tool's section of the options list file into the option table.
#ifndef DRUV_OPTIONS_OPTIONS_READER_H_
#define DRUV_OPTIONS_OPTIONS_READER_H_

#include "text/section_search.h"

namespace druv {

constexpr char OPTIONS_FILE_NAME[] = "$druvopt.txt";

// The modes of load_tool_options.
enum LoadMode : int { LOAD_FOR_FILE_SELECTION = 0, LOAD_FOR_OPTION_MENU = 1 };

// The results of load_tool_options; each mode reads them its own way, so
// values are shared between the two.
enum OptionsLoad : int {
  OPTIONS_NOTHING_TO_LIST = 0,  // menu mode: no section, or no '~'
  OPTIONS_LISTED = 1,           // menu mode: read up to '~'
  OPTIONS_MAY_BE_MARKED = 1,    // file selection: some entry holds a '-'
  OPTIONS_UNMARKED = 2,         // file selection: ask the name plainly
  OPTIONS_FILE_MISSING = 2,     // menu mode: no options list file
};

enum class OptionTextKind { ENTRY, DESCRIPTION };

// One entry or description as the reader took it in.
struct OptionTextRead {
  OptionTextKind kind;
  int slot;   // the slot it went to; dropped unless 0 to OPTION_SLOTS - 1
  long line;  // of its '-' or '='
  long offset;
  long end_line;  // of its '.' or '!', or of the end of the file
  long end_offset;
  bool ended;       // false when the end of the file cut it off
  int length;       // characters read, stored or not
  bool holds_mark;  // a stored character is a '-'
};

// Told what the reader does, so druv-check can say where and why.
class OptionsReadObserver : public SectionSearchObserver {
 public:
  // Each character of an entry or description as read, stored or not.
  virtual void text_character(int c) = 0;
  virtual void text_read(const OptionTextRead& text) = 0;
  // At the section's '~' (AT_TILDE), or at the end of the file.
  virtual void section_ended(bool at_tilde, long line, long offset) = 0;
};

// Fills the entry and description texts from slot 0 with the section of
// tool LETTER; the values and the slots beyond the section are untouched.
// OBSERVER, when given, hears of each step.
OptionsLoad load_tool_options(int letter, LoadMode mode, OptionsReadObserver* observer = nullptr);

}  // namespace druv

#endif  // DRUV_OPTIONS_OPTIONS_READER_H_
