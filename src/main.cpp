// DRUV: a menu front end that runs a logic design tool chain.
#include <cstring>

#include "console/console_input.h"
#include "editor/line_editor.h"
#include "menu/main_loop.h"
#include "platform/file_system.h"
#include "platform/platform.h"

namespace {

// Where the installed launchers are; the build names its install folder.
#ifndef DRUV_DATA_DIR
#define DRUV_DATA_DIR "/usr/share/druv"
#endif

constexpr char USAGE[] =
    "Usage: druv\n"
    "       druv --help | --version\n"
    "DRUV is a text-mode menu front end for a programmable-logic design tool\n"
    "chain. From one main menu it runs the five tools (lgc, optimize, jm, testv,\n"
    "sim) through the command interpreter, runs operating-system commands typed\n"
    "one per line and pages help text.\n"
    "\n"
    "DRUV reads its answers from standard input, a line at a time, and writes\n"
    "every prompt and message to standard error. Other arguments are ignored.\n"
    "\n"
    "Environment:\n"
    "  COMSPEC         the command interpreter, started as: COMSPEC /C LINE\n"
    "  DRUV_NO_EDIT    1 turns the line editor off at a terminal\n"
    "  XDG_STATE_HOME  the history of R lines is kept in its druv/history\n"
    "                  (default ~/.local/state/druv/history)\n"
    "\n"
    "Data files, in the current directory:\n"
    "  $druvopt.txt    the options list file: each tool's switches\n"
    "  $druvhlp.txt    the help file\n"
    "\n"
    "Options:\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
// The launchers are shell scripts, for POSIX systems alone.
// clang-format off
#ifndef _WIN32
    "To try it, start DRUV on a fresh copy of a ready workspace:\n"
    "  " DRUV_DATA_DIR "/run-demo.sh\n"
    "                  the demo, with stand-in tools (package druv-demo)\n"
    "  " DRUV_DATA_DIR "/examples/open-flow/run.sh\n"
    "                  the open flow: yosys, Berkeley ABC, Icarus Verilog, nextpnr\n"
    "                  and icestorm, for an iCE40 (package druv-examples)\n"
    "\n"
#endif
    // clang-format on
    "See 'man druv' for the rest.\n";

constexpr char VERSION[] = "druv " DRUV_VERSION "\n";

// What druv writes to standard output, instead of starting, for each
// argument that is given alone.
struct Answer {
  const char* argument;
  const char* text;
};
constexpr Answer ANSWERS[] = {{"--help", USAGE}, {"--version", VERSION}};

// The line editor at the terminal of standard input and standard error,
// or null when they are none or it is turned off: console input then
// reads the console's bytes as they come.
druv::LineReader* terminal_line_editor(druv::Platform& platform, druv::FileSystem& files) {
  druv::Terminal* terminal = platform.terminal();
  if (terminal == nullptr) return nullptr;
  static druv::LineEditor editor(
      *terminal,
      druv::EditorServices{files, platform.history_file(), platform.environment_value("HOME")});
  return &editor;
}

// The machine: the platform's services and its file system in use for
// the design's routines, and the console's lines from its editor.
void wire_machine() {
  druv::Platform& platform = druv::system_platform();
  druv::FileSystem& files = druv::system_file_system();
  druv::set_platform(&platform);
  druv::set_file_system(&files);
  druv::read_lines_with(terminal_line_editor(platform, files));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2) {
    for (const Answer& answer : ANSWERS) {
      if (std::strcmp(argv[1], answer.argument) == 0) {
        druv::write_standard_output(answer.text, std::strlen(answer.text));
        return 0;
      }
    }
  }
  wire_machine();
  druv::run_main_loop();
}
