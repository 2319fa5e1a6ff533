// Reads one tool's section of the options list file into the option table.
#ifndef DRUV_OPTIONS_OPTIONS_READER_H_
#define DRUV_OPTIONS_OPTIONS_READER_H_

#include <cstddef>

#include "state/option_table.h"
#include "text/section_search.h"

namespace druv {

constexpr char OPTIONS_FILE_NAME[] = "$druvopt.txt";

// What the options list reader found of a tool's section.
enum class SectionFound { NO_FILE, NO_SECTION, TO_FILE_END, TO_TILDE };

// What a load of a section gives, and what its two readers make of it.
// File selection asks the marked entries when MARKED, else "Specify File: "
// (after "Invalid option" when there is no section).  The option menu lists
// the entries of a section read up to its '~', lists nothing (after
// "Invalid option" when there is no section), or, with no options list
// file, has the whole command line typed.
struct OptionsRead {
  SectionFound found;
  bool marked;  // a stored character of an entry is a '-'
};

// The message of a missing section, and of a missing options list file at
// the option menu, which is then followed by the typed command line.
constexpr char NO_SECTION_MESSAGE[] = "Invalid option";
constexpr char NO_OPTIONS_FILE_MESSAGE[] =
    "\n=> Options list file not available."
    "\n\tType program name with options."
    "\n\tRefer to manual for details."
    "\n\nEnter: ";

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
  // The characters of an entry or description as they are read, stored or
  // not: a run of plain text, or one character.
  virtual void text_characters(const char* characters, std::size_t count) = 0;
  virtual void text_read(const OptionTextRead& text) = 0;
  // At the section's '~' (AT_TILDE), or at the end of the file.
  virtual void section_ended(bool at_tilde, long line, long offset) = 0;
};

// Fills the entry and description texts of TABLE from slot 0 with the
// section of tool LETTER; the values and the slots beyond the section are
// untouched.  OBSERVER, when given, hears of each step.  Writes nothing.
OptionsRead load_tool_options(OptionTable& table, int letter,
                              OptionsReadObserver* observer = nullptr);

}  // namespace druv

#endif  // DRUV_OPTIONS_OPTIONS_READER_H_
