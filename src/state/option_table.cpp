/*
 * Looks up options by key and decodes their entry texts, in which fixed positions hold the key,
 * the mark and the count.
 */
#include "state/option_table.h"

namespace druv {

void clear_option_table(OptionTable& table) {
  for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
    table.entry[slot][0] = '\0';
    table.description[slot][0] = '\0';
    table.value[slot][0] = '\0';
  }
}

int find_option_slot(const OptionTable& table, int key) {
  if (key == '\0') return -1;
  for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
    if (option_key(table, slot) == key) return slot;
  }
  return -1;
}

char option_entry_char(const OptionTable& table, int slot, int position) {
  const char* entry = table.entry[slot];
  // Stops at the terminator, so bytes behind a short text are never returned: for "a", position 2
  // gives NUL at i = 1.
  for (int i = 0; i < position; ++i) {
    if (entry[i] == '\0') return '\0';
  }
  return entry[position];
}

bool is_marked_entry(const OptionTable& table, int slot) {
  return option_entry_char(table, slot, COUNT_POSITION) == FILE_SELECTION_MARK;
}

int option_argument_count(const OptionTable& table, int slot) {
  // "a 3" has its count at position 2; "i -2" has the mark there and its count, 2, at position 3.
  int position = is_marked_entry(table, slot) ? MARKED_COUNT_POSITION : COUNT_POSITION;
  char count = option_entry_char(table, slot, position);
  return count >= '0' && count <= '9' ? count - '0' : 0;
}

}  // namespace druv
