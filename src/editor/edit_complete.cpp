#include "editor/edit_complete.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bounded_string.h"
#include "editor/edit_text.h"

namespace druv {

namespace {

constexpr char HOME_PREFIX[] = "~/";
constexpr char QUOTE = '\'';
constexpr char ESCAPED_QUOTE[] = "'\\''";  // ends the quote, a quote, starts it again

// Characters the shell takes as they are in a word; any other makes the
// name go in quotes.
bool shell_takes_as_is(unsigned char c) {
  if (c >= 0x80) return true;
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::strchr("-_./+,:@%^", c) != nullptr && c != '\0';
}

int compare_names(const void* one, const void* other) {
  const auto* first = static_cast<const char* const*>(one);
  const auto* second = static_cast<const char* const*>(other);
  return std::strcmp(*first, *second);
}

}  // namespace

void FileNameCompletion::find(Terminal& terminal, const TextRules& rules, const char* text,
                              std::size_t cursor, bool command_line) {
  rules_ = rules;
  command_line_ = command_line;
  count_ = 0;
  kept_ = 0;
  name_room_used_ = 0;
  common_length_ = 0;
  find_word(text, cursor);
  // The folder to list: the word's folder part, "~/" standing for HOME.
  char folder[WORD_ROOM] = "";
  std::size_t folder_used = 0;
  std::size_t from = 0;
  const char* home = terminal.home_folder();
  if (std::strncmp(word_, HOME_PREFIX, 2) == 0 && folder_length_ >= 2 && home != nullptr) {
    if (!append_bytes(folder, sizeof folder, &folder_used, home, std::strlen(home))) return;
    from = 1;  // keeps the '/'
  }
  if (!append_bytes(folder, sizeof folder, &folder_used, word_ + from, folder_length_ - from))
    return;
  terminal.list_folder(folder, *this);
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
// is read, a blank.
bool FileNameCompletion::offered(const char* name, std::size_t length) const {
  if (length < prefix_length_ || std::memcmp(name, prefix_, prefix_length_) != 0) return false;
  if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
  if (name[0] == '.' && (prefix_length_ == 0 || prefix_[0] != '.')) return false;
  for (std::size_t i = 0; i < length; ++i) {
    auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (!command_line_ && is_blank(name[i])) return false;
  }
  return true;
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

// Keeps NAME, with a '/' for a folder, for the list, while there is room.
void FileNameCompletion::keep(const char* name, std::size_t length, bool is_folder) {
  std::size_t shown = length + (is_folder ? 1 : 0);
  if (kept_ == MOST_NAMES || shown + 1 > NAME_ROOM - name_room_used_) return;
  char* text = name_room_ + name_room_used_;
  std::memcpy(text, name, length);
  if (is_folder) text[length] = '/';
  text[shown] = '\0';
  name_room_used_ += shown + 1;
  names_[kept_++] = {text, shown};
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
  bool quote = false;
  for (std::size_t i = 0; command_line_ && i < used; ++i) {
    quote = quote || !shell_takes_as_is(static_cast<unsigned char>(name[i]));
  }
  if (quote)
    fits = fits && append_bytes(replacement_, sizeof replacement_, &replacement_length_, &QUOTE, 1);
  for (std::size_t i = 0; fits && i < used; ++i) {
    fits = quote && name[i] == QUOTE
               ? append_bytes(replacement_, sizeof replacement_, &replacement_length_,
                              ESCAPED_QUOTE, 4)
               : append_bytes(replacement_, sizeof replacement_, &replacement_length_, name + i, 1);
  }
  if (quote)
    fits = fits && append_bytes(replacement_, sizeof replacement_, &replacement_length_, &QUOTE, 1);
  // A file's name in an R line is a whole word: the next one can follow.
  if (count_ == 1 && !single_is_folder_ && command_line_) {
    fits = fits && append_bytes(replacement_, sizeof replacement_, &replacement_length_, " ", 1);
  }
  if (!fits) count_ = 0;  // a name longer than any line: nothing to offer
}

const char* FileNameCompletion::replacement(std::size_t* length) const {
  *length = replacement_length_;
  return replacement_;
}

void FileNameCompletion::list(ScreenWriter& out, int width) {
  const char* sorted[MOST_NAMES];
  std::size_t longest = 0;
  for (std::size_t i = 0; i < kept_; ++i) {
    sorted[i] = names_[i].text;
    if (names_[i].length > longest) longest = names_[i].length;
  }
  std::qsort(sorted, kept_, sizeof sorted[0], compare_names);
  std::size_t per_row = width > 0 ? static_cast<std::size_t>(width) / (longest + 2) : 1;
  if (per_row == 0) per_row = 1;
  static constexpr char PADDING[] = "                                ";
  for (std::size_t i = 0; i < kept_; ++i) {
    bool row_end = i % per_row == per_row - 1 || i + 1 == kept_;
    std::size_t length = std::strlen(sorted[i]);
    out.write(sorted[i], length);
    if (row_end) {
      out.write("\r\n");
      continue;
    }
    for (std::size_t pad = longest + 2 - length; pad > 0;) {
      std::size_t part = pad < sizeof PADDING - 1 ? pad : sizeof PADDING - 1;
      out.write(PADDING, part);
      pad -= part;
    }
  }
  if (count_ > kept_) {
    char more[48];
    int length = std::snprintf(more, sizeof more, "... and %zu more\r\n", count_ - kept_);
    if (length > 0) out.write(more, static_cast<std::size_t>(length));
  }
}

}  // namespace druv
