// Fuzzes the help viewer: any help file bytes and any answers to its
// prompts.  HEAD is the console input; the help file is "$druvhlp.txt" or a
// drive's "X:druvhelp.txt" among the files of the input.
#include <string>

#include "console/console_input.h"
#include "fuzz_input.h"
#include "menu/help_viewer.h"
#include "state/shell_state.h"

using namespace druv;
using namespace druv_fuzz;

namespace {

// The help text as the viewer reads it: CR LF folded, cut at Ctrl-Z.
std::string as_text(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && bytes[i] != 0x1A; ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

// OUTPUT with each CR LF read back as LF.
std::string without_cr_lf(const std::string& output) {
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    if (output[i] == '\r' && i + 1 < output.size() && output[i + 1] == '\n') continue;
    text += output[i];
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input = parse_fuzz_input(data, size);
  FakePlatform fake(input.head);
  install_files(fake, input);
  install_machine(&fake, &fake);
  clear_shell_state();

  int status = run_program([] { show_help(); });
  bool ended = status != -1;
  check(!ended || status == 0, "the end of input ends with status 0");

  // The end of input ends the program where it stands, as exit(3) does:
  // the help file may be open still then.
  check(fake.open_files <= (ended ? 1 : 0), "the help file is closed on every way back");
  check(consumed_whole_lines(input.head, fake.input_consumed()), "each prompt takes whole lines");
  check(every_line_feed_follows_cr(fake.output), "line ends go out as CR LF");
  check(fake.executed.empty() && fake.deleted.empty(), "help runs nothing and deletes nothing");

  // Past the question, everything but the pause prompts is help text in
  // file order: the section is a piece of the file.
  auto help = fake.files.find(HELP_FILE_NAME);
  const std::string question = "\r\nHelp on what command: ";
  std::size_t asked = fake.output.find(question);
  if (help != fake.files.end() && asked != std::string::npos && !ended &&
      help->second.find("<CR> to continue") == std::string::npos) {
    std::string shown = without_cr_lf(fake.output.substr(asked + question.size()));
    const std::string pause = "\n<CR> to continue, S to stop: ";
    for (std::size_t at; (at = shown.find(pause)) != std::string::npos;)
      shown.erase(at, pause.size());
    check(shown == "No help message for this command" ||
              as_text(help->second).find(shown) != std::string::npos,
          "the text shown comes from the help file");
  }
  install_machine(nullptr, nullptr);
  return 0;
}
