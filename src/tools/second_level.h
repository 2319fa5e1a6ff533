// The screens of a tool run's second menu level: the file names, the
// output conflict dialog and the execute prompt.
#ifndef DRUV_TOOLS_SECOND_LEVEL_H_
#define DRUV_TOOLS_SECOND_LEVEL_H_

#include "state/shell_state.h"

namespace druv {

// Written when an output name does not fit its buffer or the `o` value;
// the run then ends and no file is touched.
constexpr char OUTPUT_NAME_TOO_LONG[] = "\nOutput file name too long";

// Stores NAME as the value of the `o` entry, when there is one.  False when
// the name does not fit there; the value is then left as it was.
bool set_output_entry(const char* name);

void show_filenames(int letter, const char* input, const char* output);

// True when the run may go on to the execute prompt, false when it ends here.
bool check_output_conflict(int letter, const char* input, FileName& output);

void show_execute_menu();
void execute_prompt(int letter, const char* input, FileName& output);

}  // namespace druv

#endif  // DRUV_TOOLS_SECOND_LEVEL_H_
