// Tab: the file name before the cursor completed from the names of its
// folder, as far as they agree.  In an R line the word is read as the
// shell reads it (single quotes, backslashes) and a name the shell would
// split or take for more than a name goes in single quotes; at a prompt
// that reads one word, names holding a blank are not offered at all.
#ifndef DRUV_EDITOR_EDIT_COMPLETE_H_
#define DRUV_EDITOR_EDIT_COMPLETE_H_

#include <cstddef>

#include "editor/edit_draw.h"
#include "editor/line_reader.h"
#include "platform/terminal.h"

namespace druv {

class FileNameCompletion : private FolderVisitor {
 public:
  // Finds the names that the word before CURSOR in TEXT can begin; a
  // COMMAND_LINE's word is a shell word.
  void find(Terminal& terminal, const TextRules& rules, const char* text, std::size_t cursor,
            bool command_line);

  bool none() const { return count_ == 0; }
  // More than one name, which may part after what they share.
  bool parts() const { return count_ > 1; }
  // Where the word starts in the line; it runs to the cursor.
  std::size_t word_start() const { return word_start_; }
  // What goes in place of the word: the name, or what the names share, a
  // folder's with its '/', a file's in an R line with the blank after it.
  const char* replacement(std::size_t* length) const;

  // Writes the names, sorted, in columns to fit WIDTH, a folder's with its
  // '/', each row ended; names past the room kept are counted at the end.
  void list(ScreenWriter& out, int width);

 private:
  struct Name {
    const char* text;
    std::size_t length;  // with the '/' of a folder
  };
  static constexpr std::size_t MOST_NAMES = 512;
  static constexpr std::size_t NAME_ROOM = 16384;
  static constexpr std::size_t WORD_ROOM = EDIT_CAPACITY + 1;

  void entry(const char* name, bool is_folder) override;
  void find_word(const char* text, std::size_t cursor);
  bool offered(const char* name, std::size_t length) const;
  void keep(const char* name, std::size_t length, bool is_folder);
  void build_replacement();

  TextRules rules_;
  bool command_line_ = false;
  std::size_t word_start_ = 0;
  char word_[WORD_ROOM] = {};      // the word as a file name, quotes taken off
  std::size_t folder_length_ = 0;  // of the word's folder part, its '/' included
  const char* prefix_ = "";        // the part of the word after it
  std::size_t prefix_length_ = 0;
  std::size_t count_ = 0;
  char common_[WORD_ROOM] = {};  // what the names found share
  std::size_t common_length_ = 0;
  bool single_is_folder_ = false;
  Name names_[MOST_NAMES] = {};
  std::size_t kept_ = 0;
  char name_room_[NAME_ROOM] = {};
  std::size_t name_room_used_ = 0;
  char replacement_[WORD_ROOM] = {};
  std::size_t replacement_length_ = 0;
};

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_COMPLETE_H_
