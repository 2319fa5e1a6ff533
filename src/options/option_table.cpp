/*
 * Clears, finds and decodes the slots of the shared option table; the argument count is read
 * through the bounded character lookup.
 */
#include "options/option_table.h"

#include "menu/shell_state.h"

namespace druv {

void clear_option_table() {
  OptionTable& table = shell.options;
  for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
    table.spec[slot][0] = '\0';
    table.description[slot][0] = '\0';
    table.value[slot][0] = '\0';
  }
}

int find_option_slot(int key) {
  if (key == '\0') return -1;
  for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
    if (static_cast<unsigned char>(shell.options.spec[slot][KEY_POSITION]) == key) return slot;
  }
  return -1;
}

char option_entry_char(int slot, int position) {
  const char* spec = shell.options.spec[slot];
  // Clearing a slot ends only its first byte, so old text may remain behind it; stopping at the
  // terminator keeps that from being read.
  for (int i = 0; i < position; ++i) {
    if (spec[i] == '\0') return '\0';
  }
  return spec[position];
}

bool is_marked_entry(int slot) { return option_entry_char(slot, COUNT_POSITION) == FILE_SELECTION_MARK; }

int option_argument_count(int slot) {
  char count = option_entry_char(slot, is_marked_entry(slot) ? MARKED_COUNT_POSITION : COUNT_POSITION);
  // '3' gives 3; a non-digit or an entry that ends too early gives 0.
  return count >= '0' && count <= '9' ? count - '0' : 0;
}

}  // namespace druv
