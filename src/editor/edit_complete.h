// Tab: the file name before the cursor completed from the names of its
// folder, as far as they agree.  In an R line the word is read as the
// shell reads it (single quotes, backslashes, "~/" for the home folder)
// and a name the shell would split or take for more than a name goes in
// single quotes; at a prompt that reads one word, a name holding a blank
// or a character the command interpreter takes as syntax is not offered
// at all, and the word is a name as it stands.
#ifndef DRUV_EDITOR_EDIT_COMPLETE_H_
#define DRUV_EDITOR_EDIT_COMPLETE_H_

#include <cstddef>

#include "editor/edit_draw.h"
#include "editor/line_reader.h"
#include "platform/file_system.h"
#include "platform/terminal.h"

namespace druv {

class FileNameCompletion : private FolderVisitor {
 public:
  // Finds in FILES the names that the word before CURSOR in TEXT can
  // begin; a COMMAND_LINE's word is a shell word, "~/" there standing for
  // HOME (null: none).
  void find(FileSystem& files, const char* home, const TextRules& rules, const char* text,
            std::size_t cursor, bool command_line);

  bool none() const { return count_ == 0; }
  // More than one name, which may part after what they share.
  bool parts() const { return count_ > 1; }
  // Where the word starts in the line; it runs to the cursor.
  std::size_t word_start() const { return word_start_; }
  // What goes in place of the word: the name, or what the names share, a
  // folder's with its '/', a file's in an R line with the blank after it.
  const char* replacement(std::size_t* length) const;

  // Writes the first MOST_NAMES names in sorted order, a folder's with its
  // '/', in columns to fit WIDTH by the columns each takes, each row ended;
  // the names past them are counted at the end.
  void list(ScreenWriter& out, int width);

  static constexpr std::size_t MOST_NAMES = 512;

 private:
  // A name a folder holds, with a '/' after it and its end.
  static constexpr std::size_t NAME_ROOM = 256 + 2;
  static constexpr std::size_t WORD_ROOM = EDIT_CAPACITY + 1;

  void entry(const char* name, bool is_folder) override;
  void find_word(const char* text, std::size_t cursor);
  bool offered(const char* name, std::size_t length) const;
  void keep(const char* name, std::size_t length, bool is_folder);
  void build_replacement();

  TextRules rules_;
  bool command_line_ = false;
  bool folder_refused_ = false;  // the word's folder part holds the interpreter's syntax
  std::size_t word_start_ = 0;
  char word_[WORD_ROOM] = {};      // the word as a file name, quotes taken off
  std::size_t folder_length_ = 0;  // of the word's folder part, its '/' included
  bool from_home_ = false;         // the folder part starts with "~/", for HOME
  const char* prefix_ = "";        // the part of the word after it
  std::size_t prefix_length_ = 0;
  std::size_t count_ = 0;
  char common_[WORD_ROOM] = {};  // what the names found share
  std::size_t common_length_ = 0;
  bool single_is_folder_ = false;
  // The names kept for the list, the first in sorted order, in their rooms.
  char rooms_[MOST_NAMES][NAME_ROOM];  // written before they are read
  char* sorted_[MOST_NAMES] = {};
  std::size_t kept_ = 0;
  char replacement_[WORD_ROOM] = {};
  std::size_t replacement_length_ = 0;
};

}  // namespace druv

#endif  // DRUV_EDITOR_EDIT_COMPLETE_H_
