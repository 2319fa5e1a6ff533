#include "editor/edit_complete.h"

#include <cstdio>
#include <cstring>

#include "base/bounded_string.h"
#include "editor/edit_text.h"
#include "platform/interpreter_syntax.h"

namespace druv {

namespace {

constexpr char HOME_PREFIX[] = "~/";
constexpr std::size_t HOME_PREFIX_LENGTH = sizeof HOME_PREFIX - 1;
constexpr char QUOTE = '\'';
constexpr char ESCAPED_QUOTE[] = "'\\''";  // ends the quote, a quote, starts it again
constexpr std::size_t COLUMN_GAP = 2;

// Characters the shell takes as they are in a word; any other makes the
// name go in quotes.
bool shell_takes_as_is(unsigned char c) {
  if (c >= 0x80) return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("-_./+,:@%^", c) != nullptr;
}

bool holds_control(const char* name, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

void write_blanks(ScreenWriter& out, std::size_t count) {
  static constexpr char BLANKS[] = "                                ";
  while (count > 0) {
    std::size_t part = count < sizeof BLANKS - 1 ? count : sizeof BLANKS - 1;
    out.write(BLANKS, part);
    count -= part;
  }
}

}  // namespace

void FileNameCompletion::find(FileSystem& files, const char* home, const TextRules& rules,
                              const char* text, std::size_t cursor, bool command_line) {
  rules_ = rules;
  command_line_ = command_line;
  count_ = 0;
  kept_ = 0;
  common_length_ = 0;
  replacement_length_ = 0;
  find_word(text, cursor);
  from_home_ = command_line_ && home != nullptr && folder_length_ >= HOME_PREFIX_LENGTH &&
               std::strncmp(word_, HOME_PREFIX, HOME_PREFIX_LENGTH) == 0;
  // Where one word is read it is a name as it stands: one the interpreter
  // would not take as a name is completed no further.
  folder_refused_ = !command_line_ && holds_interpreter_syntax(word_, folder_length_);
  if (folder_refused_) return;
  // The folder to list: the word's folder part, "~/" standing for HOME.
  char folder[WORD_ROOM] = "";
  std::size_t folder_used = 0;
  std::size_t from = 0;
  if (from_home_) {
    if (!append_bytes(folder, sizeof folder, &folder_used, home, std::strlen(home))) return;
    from = 1;  // keeps the '/'
  }
  if (!append_bytes(folder, sizeof folder, &folder_used, word_ + from, folder_length_ - from))
    return;
  files.list_folder(folder, *this);
  build_replacement();
}

// The word before the cursor: from the last blank, or in an R line the
// last blank the shell splits at, its quotes and backslashes taken off.
void FileNameCompletion::find_word(const char* text, std::size_t cursor) {
  std::size_t used = 0;
  bool quoted = false;
  word_start_ = 0;
  for (std::size_t i = 0; i < cursor; ++i) {
    char c = text[i];
    if (command_line_ && quoted) {
      if (c == QUOTE) {
        quoted = false;
      } else if (used < WORD_ROOM - 1) {
        word_[used++] = c;
      }
      continue;
    }
    if (command_line_ && c == QUOTE) {
      quoted = true;
      continue;
    }
    if (command_line_ && c == '\\' && i + 1 < cursor) {
      if (used < WORD_ROOM - 1) word_[used++] = text[++i];
      continue;
    }
    if (is_blank(c)) {
      used = 0;
      word_start_ = i + 1;
      continue;
    }
    if (used < WORD_ROOM - 1) word_[used++] = c;
  }
  word_[used] = '\0';
  folder_length_ = 0;
  for (std::size_t i = 0; i < used; ++i) {
    if (word_[i] == '/') folder_length_ = i + 1;
  }
  prefix_ = word_ + folder_length_;
  prefix_length_ = used - folder_length_;
}

// A name the word can begin: hidden ones only for a word that starts
// with a '.'; never one holding a control character, nor, where one word
// is read, a blank or what the interpreter would take as more than a name.
bool FileNameCompletion::offered(const char* name, std::size_t length) const {
  if (length < prefix_length_ || std::memcmp(name, prefix_, prefix_length_) != 0) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  if (name[0] == '.' && (prefix_length_ == 0 || prefix_[0] != '.')) return false;
  if (holds_control(name, length)) return false;
  if (command_line_) return true;
  for (std::size_t i = 0; i < length; ++i) {
    if (is_blank(name[i])) return false;
  }
  // The word as it would stand: its folder part, then the name.
  char word[WORD_ROOM + NAME_ROOM];
  std::size_t used = 0;
  return append_bytes(word, sizeof word, &used, word_, folder_length_) &&
         append_bytes(word, sizeof word, &used, name, length) &&
         !holds_interpreter_syntax(word, used);
}

void FileNameCompletion::entry(const char* name, bool is_folder) {
  std::size_t length = std::strlen(name);
  if (!offered(name, length)) return;
  if (count_ == 0) {
    if (!copy_bytes(common_, name, length)) return;
    common_length_ = length;
    single_is_folder_ = is_folder;
  } else {
    std::size_t shared = 0;
    while (shared < common_length_ && shared < length && common_[shared] == name[shared]) ++shared;
    common_length_ = shared;
  }
  ++count_;
  keep(name, length, is_folder);
}

// Keeps NAME, with a '/' for a folder, in its sorted place among the
// first MOST_NAMES; one that sorts after them all is only counted.
void FileNameCompletion::keep(const char* name, std::size_t length, bool is_folder) {
  char shown[NAME_ROOM];
  std::size_t used = 0;
  if (!append_bytes(shown, sizeof shown - 1, &used, name, length) ||
      (is_folder && !append_bytes(shown, sizeof shown - 1, &used, "/", 1))) {
    return;
  }
  shown[used] = '\0';
  std::size_t low = 0;
  std::size_t high = kept_;
  while (low < high) {
    std::size_t middle = (low + high) / 2;
    if (std::strcmp(sorted_[middle], shown) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == MOST_NAMES) return;
  // Full: the last name's room goes to the new one.
  char* room = kept_ < MOST_NAMES ? rooms_[kept_++] : sorted_[MOST_NAMES - 1];
  std::memmove(sorted_ + low + 1, sorted_ + low, (kept_ - 1 - low) * sizeof sorted_[0]);
  std::memcpy(room, shown, used + 1);
  sorted_[low] = room;
}

void FileNameCompletion::build_replacement() {
  replacement_length_ = 0;
  replacement_[0] = '\0';
  if (count_ == 0) return;
  if (count_ > 1 && rules_.utf8) {
    // What they share ends with a whole character.
    while (common_length_ > 0 &&
           is_utf8_continuation(static_cast<unsigned char>(common_[common_length_]))) {
      --common_length_;
    }
  }
  char name[WORD_ROOM];
  std::size_t used = 0;
  bool fits = append_bytes(name, sizeof name, &used, word_, folder_length_) &&
              append_bytes(name, sizeof name, &used, common_, common_length_) &&
              (count_ > 1 || !single_is_folder_ || append_bytes(name, sizeof name, &used, "/", 1));
  // "~/" stays as it is, for the shell to read as the home folder.
  std::size_t plain = from_home_ ? HOME_PREFIX_LENGTH : 0;
  bool quote = false;
  for (std::size_t i = plain; command_line_ && i < used; ++i) {
    quote = quote || !shell_takes_as_is(static_cast<unsigned char>(name[i]));
  }
  auto append = [this, &fits](const char* text, std::size_t length) {
    fits =
        fits && append_bytes(replacement_, sizeof replacement_, &replacement_length_, text, length);
  };
  append(name, plain);
  if (quote) append(&QUOTE, 1);
  for (std::size_t i = plain; i < used; ++i) {
    if (quote && name[i] == QUOTE) {
      append(ESCAPED_QUOTE, sizeof ESCAPED_QUOTE - 1);
    } else {
      append(name + i, 1);
    }
  }
  if (quote) append(&QUOTE, 1);
  // A file's name in an R line is a whole word: the next one can follow.
  if (count_ == 1 && !single_is_folder_ && command_line_) append(" ", 1);
  if (!fits) count_ = 0;  // a name longer than any line: nothing to offer
}

const char* FileNameCompletion::replacement(std::size_t* length) const {
  *length = replacement_length_;
  return replacement_;
}

void FileNameCompletion::list(ScreenWriter& out, int width) {
  int widest = 0;
  for (std::size_t i = 0; i < kept_; ++i) {
    int columns = shown_columns(rules_, sorted_[i], std::strlen(sorted_[i]));
    if (columns > widest) widest = columns;
  }
  std::size_t column_width = static_cast<std::size_t>(widest) + COLUMN_GAP;
  std::size_t per_row = width > 0 ? static_cast<std::size_t>(width) / column_width : 1;
  if (per_row == 0) per_row = 1;
  for (std::size_t i = 0; i < kept_; ++i) {
    int columns = write_shown(out, rules_, sorted_[i], std::strlen(sorted_[i]));
    if (i % per_row == per_row - 1 || i + 1 == kept_) {
      out.write("\r\n");
    } else {
      write_blanks(out, column_width - static_cast<std::size_t>(columns));
    }
  }
  if (count_ > kept_) {
    char more[48];
    int length = std::snprintf(more, sizeof more, "... and %zu more\r\n", count_ - kept_);
    if (length > 0) out.write(more, static_cast<std::size_t>(length));
  }
}

}  // namespace druv
