// Reads one tool's section of the options list file into the option table.
#ifndef DRUV_OPTIONS_OPTIONS_READER_H_
#define DRUV_OPTIONS_OPTIONS_READER_H_

namespace druv {

constexpr char OPTIONS_FILE_NAME[] = "$druvopt.txt";

// Modes and results of load_tool_options.
constexpr int LOAD_FOR_FILE_SELECTION = 0;
constexpr int LOAD_FOR_OPTION_MENU = 1;
constexpr int OPTIONS_NOTHING_TO_LIST = 0;  // menu mode: no section, or no '~'
constexpr int OPTIONS_LISTED = 1;           // menu mode: read up to '~'
constexpr int OPTIONS_MAY_BE_MARKED = 1;    // file selection: some entry holds a '-'
constexpr int OPTIONS_UNMARKED = 2;         // file selection: ask the name plainly
constexpr int OPTIONS_FILE_MISSING = 2;     // menu mode: no options list file

// Fills the entry and description texts from slot 0 with the section of
// tool LETTER; the values and the slots beyond the section are untouched.
int load_tool_options(int letter, int mode);

}  // namespace druv

#endif  // DRUV_OPTIONS_OPTIONS_READER_H_
