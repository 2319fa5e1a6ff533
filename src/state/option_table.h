// The options of the tool run in progress: entry, description and value
// texts of up to 20 options, as read from the options list file.
#ifndef DRUV_STATE_OPTION_TABLE_H_
#define DRUV_STATE_OPTION_TABLE_H_

#include "base/bounded_string.h"

namespace druv {

constexpr int OPTION_SLOTS = 20;
constexpr int OPTION_TEXT_SIZE = 80;  // 79 characters and the terminator

// Positions in an entry text: the key, the count or the file-selection
// mark, and the count of a marked entry.
constexpr int KEY_POSITION = 0;
constexpr int COUNT_POSITION = 2;
constexpr int MARKED_COUNT_POSITION = 3;
constexpr char FILE_SELECTION_MARK = '-';
// The value of an option chosen that takes no arguments.
constexpr char CHOSEN_WITHOUT_ARGUMENTS[] = "#";

struct OptionTable {
  char entry[OPTION_SLOTS][OPTION_TEXT_SIZE];
  char description[OPTION_SLOTS][OPTION_TEXT_SIZE];
  char value[OPTION_SLOTS][OPTION_TEXT_SIZE];
};

// Empties the three texts of every slot.
void clear_option_table(OptionTable& table);

// The first slot of all 20 whose key is KEY, or -1.  An empty entry text
// has no key.
int find_option_slot(const OptionTable& table, int key);

// The key of SLOT as an unsigned code, as read_command_key gives a key.
inline int option_key(const OptionTable& table, int slot) {
  return key_code(table.entry[slot][KEY_POSITION]);
}

// The character at POSITION of the entry text of SLOT, or NUL past its end.
char option_entry_char(const OptionTable& table, int slot, int position);

// The argument count of SLOT, 0 to 9: the digit after the mark or in its place.
int option_argument_count(const OptionTable& table, int slot);

// True when the entry text of SLOT carries the file-selection mark.
bool is_marked_entry(const OptionTable& table, int slot);

}  // namespace druv

#endif  // DRUV_STATE_OPTION_TABLE_H_
