// Tool runs end to end: file selection, the names shown, the output
// conflict dialog, the execute prompt and the command line that reaches
// the stand-in tool through the recording interpreter.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

#include "druv_session.h"
#include "tools/tool_table.h"

namespace druv_test {
namespace {

const std::string SPECIFY_FILE = crlf("\nSpecify File: ");
const std::string NEW_NAME = "Specify new destination filename: ";
// Shown by names() in the place of a file name: the input's when an `i` entry has no answer, the
// output's when the conflict dialog gets an empty new name.
const std::string NO_INPUT = "<No input file specified>";
const std::string NO_OUTPUT = "<No output file specified>";
// Kept with bare line feeds, unlike SPECIFY_FILE, because its uses pass it through crlf, directly
// or inside tool_run. Converting it here as well would apply crlf twice.
const std::string COMPILING = "\nCompiling\n\n";
const std::string OPTIONS_FILE = "$druvopt.txt";

// One row of the tool table, held as strings so that the expected text can be put together with +.
struct Tool {
  char letter;
  std::string program;
  std::string banner;
  std::string extension;
  std::string display_name;
};

// The tools as DRUV's own table has them; the unit tests hold its texts.
std::vector<Tool> tools() {
  std::vector<Tool> tools;
  for (const druv::ToolEntry& tool : druv::TOOLS) {
    tools.push_back({tool.letter, tool.program, tool.banner, tool.extension, tool.display_name});
  }
  return tools;
}

// Filled before main runs. The loops over it take in whatever rows druv::TOOLS has, so a tool
// added there is tested here too.
const std::vector<Tool> TOOLS = tools();

// Both names are placed as given, so a caller must pass the blank that follows a name typed at a
// marked entry: "design.pld " there, "design.pld" after Specify File.
std::string names(const std::string& display_name, const std::string& input,
                  const std::string& output) {
  return crlf("\nInput File: " + input + "\n" + display_name + " Output Destination: " + output +
              "\n");
}

// Fits runs that took the name at Specify File, since the input is fixed without a trailing blank.
std::string compiler_names(const std::string& output) {
  return names("Compiler", "design.pld", output);
}

// The description and the first argument prompt of an option with one argument.
std::string argument_prompt(const std::string& description) {
  // DESCRIPTION is the text between `=` and `!` in the options list: "=Design to read!" gives
  // "Design to read". For an entry with two arguments the caller adds the second prompt.
  return crlf("\n" + description + "\n\n") + "Enter [arg 1]: ";
}

// Ends at the prompt without a line end, so whatever the answer brings follows directly.
std::string conflict_dialog(const std::string& output) {
  return crlf("File [" + output + "] already exists\n\n" + "Type N to specify a new file\n" +
              "     D to delete [" + output + "]\n" + "     <CR> to cancel the command\n\n" +
              "Enter: ");
}

// What the stand-in tool started by LINE writes: the program's name and each
// word after it.
std::string standin_output(const std::string& line) {
  // Splitting at white space drops the number of blanks: "lgc -i design.pld  -o design.int" gives
  // [-i] [design.pld] [-o] [design.int]. Exact spacing therefore has to be checked through the
  // echoed line or commands_run.
  std::istringstream words(line);
  std::string program;
  words >> program;
  std::string text = program + " (stand-in) called with:";
  for (std::string word; words >> word;) text += " [" + word + "]";
  return text + "\n";
}

// The banner, the echo of LINE and what the tool writes when it runs.
std::string tool_run(const std::string& banner, const std::string& line) {
  return crlf(banner + "Command line [" + line + "]\n") + standin_output(line);
}

// BODY must end with a line feed so that the closing `~` stands on a line of its own: section('l',
// "-x 0 y.\n") gives "#l\n-x 0 y.\n~\n".
std::string section(char letter, const std::string& body) {
  return std::string("#") + letter + "\n" + body + "~\n";
}

// A workspace holding design.pld and, unless OPTIONS is empty, the options list.
void prepare(Workspace& workspace, const std::string& options) {
  // The content is fixed because the test of an output naming its input compares it afterwards. An
  // empty OPTIONS means no options list file at all, which DRUV treats differently from a file
  // without a section for the tool.
  workspace.write_file("design.pld", "design\n");
  if (!options.empty()) workspace.write_file(OPTIONS_FILE, options);
}

// A minus before the count marks an entry that is asked while the file is selected, with that many
// prompts. So `-i -1` asks once, `-o 1` gets the derived output name without a question, and `-v
// 0` stays off the line unless it is chosen in the option menu.
const std::string MARKED_INPUT_BODY =
    "-i -1 input file.\n=Design to read!\n"
    "-o 1 output file.\n"
    "-v 0 verbose.\n";

TEST(ToolRunEndToEnd, EveryToolRunsFromFileSelectionToItsCommandLine) {
  std::string options;
  // All sections go in one file, so each run also has to pick out the one with its own letter.
  for (const Tool& tool : TOOLS) options += section(tool.letter, MARKED_INPUT_BODY);
  for (const Tool& tool : TOOLS) {
    Workspace workspace;
    prepare(workspace, options);
    std::string output = "design." + tool.extension;
    // A typed answer brings a blank after it and the entries are parted by another, hence two
    // blanks before -o. The derived output name has none after it.
    std::string line = tool.program + " -i design.pld  -o " + output;

    // After the letter and the name, the first empty line executes the tool, the second ends the
    // wait, and e leaves DRUV.
    SessionResult result = workspace.run(std::string(1, tool.letter) + "\ndesign.pld\n\n\ne\n");

    EXPECT_EQ(result.err, MENU + argument_prompt("Design to read") +
                              names(tool.display_name, "design.pld ", output) + EXECUTE_MENU +
                              tool_run(tool.banner, line) + WAIT + MENU)
        << tool.letter;
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(workspace.commands_run(), std::vector<std::string>{line});
    EXPECT_NE(workspace.read_file(output).find("Input: design.pld"), std::string::npos);
  }
}

TEST(ToolRunEndToEnd, WithoutOptionsFileTheNameIsAskedAndTheProgramRunsAlone) {
  Workspace workspace;
  prepare(workspace, "");
  // The upper-case letter selects the same tool as the lower-case one in the table.
  SessionResult result = workspace.run("O\ndesign.pld\n\n\ne\n");
  EXPECT_EQ(result.err, MENU + SPECIFY_FILE + names("Optimizer", "design.pld", "design.opt") +
                            EXECUTE_MENU + tool_run("\nRunning Optimizer\n\n", "optimize") + WAIT +
                            MENU);
  // The names are still derived and shown, but without option entries nothing carries them to the
  // line. The tool gets no output name and design.opt is not written.
  EXPECT_EQ(workspace.commands_run(), std::vector<std::string>{"optimize"});
  EXPECT_FALSE(workspace.exists("design.opt"));
}

// None of the bodies has a marked entry, so Specify File is asked in each row. An `i` entry that
// is not marked has received no answer, and the input is then shown as missing although a name was
// typed.
TEST(ToolRunEndToEnd, InputAndOutputEntriesDecideTheNamesShown) {
  struct Case {
    const char* name;
    std::string body;
    std::string input_shown;
    std::string output_shown;
  } cases[] = {
      {"unmarked i entry", "-i 1 input file.\n-o 1 output file.\n", NO_INPUT, "design.int"},
      {"no i and no o entry", "-l 0 listing.\n", "design.pld", "design.int"},
      {"o entry alone", "-o 1 output file.\n", "design.pld", "design.int"},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    prepare(workspace, section('c', c.body));
    // Only the first word of the answer becomes the file name. The x cancels at the execute
    // prompt, so nothing may be recorded.
    SessionResult result = workspace.run("c\ndesign.pld extra words\nx\n\ne\n");
    EXPECT_EQ(result.err, MENU + SPECIFY_FILE + names("Compiler", c.input_shown, c.output_shown) +
                              EXECUTE_MENU + WAIT + MENU)
        << c.name;
    EXPECT_TRUE(workspace.commands_run().empty()) << c.name;
  }
}

// Without an `o` entry the destination shown is output_name, which the
// option menu fills with the last answer typed there.
TEST(ToolRunEndToEnd, WithoutOutputEntryTheLastOptionAnswerIsShownAsDestination) {
  Workspace workspace;
  prepare(workspace, section('c', "-d 1 define.\n=Symbol to define!\n"));
  // The first o opens the option menu, d picks the entry and FAST answers it. Of the three empty
  // lines, one leaves the menu, one executes and one ends the wait.
  SessionResult result = workspace.run("c\ndesign.pld\no\nd\nFAST\n\n\n\ne\n");
  std::string menu_shown = crlf(
      "\nAvailable Options\n"
      "\n  [d]   1 define"
      "\n  <CR> to return to previous menu\n\nEnter: ");
  // The names are shown twice: first with the derived design.int, then with FAST. The answer keeps
  // its trailing blank on the command line but not in the destination shown.
  EXPECT_EQ(result.err, MENU + SPECIFY_FILE + compiler_names("design.int") + EXECUTE_MENU +
                            menu_shown + argument_prompt("Symbol to define") +
                            "Enter: " + compiler_names("FAST") + EXECUTE_MENU +
                            tool_run(COMPILING, "lgc -d FAST ") + WAIT + MENU);
}

TEST(ToolRunEndToEnd, FileSelectionEndsWithoutAName) {
  // ANSWERS holds only what the selection itself reads, and SHOWN is what stands between the menu
  // and the wait. The row with count 0 reads nothing, so it has no answer line.
  struct Case {
    const char* name;
    std::string options;
    std::string answers;
    std::string shown;
  } cases[] = {
      {"empty line at Specify File", "", "\n", SPECIFY_FILE},
      {"empty answer to the marked entry", section('c', MARKED_INPUT_BODY), "\n",
       argument_prompt("Design to read")},
      // Nothing is asked, and at the start there is no name to reuse.
      {"marked entry with count 0", section('c', "-k -0 keep.\n"), "", ""},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    prepare(workspace, c.options);
    // The empty line added here ends the wait. An answer too many or too few would shift e to
    // another prompt.
    SessionResult result = workspace.run("c\n" + c.answers + "\ne\n");
    EXPECT_EQ(result.err, MENU + c.shown + WAIT + MENU) << c.name;
    EXPECT_TRUE(workspace.commands_run().empty()) << c.name;
  }
}

TEST(ToolRunEndToEnd, MissingInputFileIsReportedForEveryTool) {
  Workspace workspace;
  prepare(workspace, "");
  std::string script;
  std::string expected = MENU;
  for (const Tool& tool : TOOLS) {
    // All tools share one session, so each failed selection must also bring back a menu that takes
    // the next letter. The empty line ends that tool's wait.
    script += std::string(1, tool.letter) + "\nmissing.pld\n\n";
    expected += SPECIFY_FILE + crlf("\n[missing.pld] does not exist") + WAIT + MENU;
  }
  SessionResult result = workspace.run(script + "e\n");
  EXPECT_EQ(result.err, expected);
  EXPECT_TRUE(workspace.commands_run().empty());
}

// The marked entries are asked in table order and the last answer read is
// the input name, whichever entry asked it.
TEST(ToolRunEndToEnd, MarkedEntriesAreAskedInsteadOfSpecifyFile) {
  // The count -2 brings two prompts, [arg 1] and [arg 2], and both answers go behind the one
  // switch.
  const std::string sources = "-s -2 sources.\n=Source and library!\n";
  const std::string input = "-i -1 input file.\n=Design to read!\n";
  const std::string rest = "-l 0 listing.\n-o 1 output file.\n";
  const std::string ask_sources = argument_prompt("Source and library") + "Enter [arg 2]: ";
  const std::string ask_input = argument_prompt("Design to read");

  {
    Workspace workspace;
    prepare(workspace, section('c', sources + input + rest));
    // The `i` entry stands last here, so its answer design.pld is the last one read and becomes
    // the input name. lib.pld and more.pld are not looked for, though neither exists.
    SessionResult result = workspace.run("c\nlib.pld\nmore.pld\ndesign.pld\n\n\ne\n");
    // The listing entry is not on the line, because an entry with a plain count of 0 has to be
    // chosen first.
    std::string line = "lgc -s lib.pld more.pld  -i design.pld  -o design.int";
    EXPECT_EQ(result.err, MENU + ask_sources + ask_input +
                              names("Compiler", "design.pld ", "design.int") + EXECUTE_MENU +
                              tool_run(COMPILING, line) + WAIT + MENU);
    EXPECT_EQ(workspace.commands_run(), std::vector<std::string>{line});
  }
  {
    Workspace workspace;
    prepare(workspace, section('c', input + sources + rest));
    // With the entries the other way round, the second source is the last answer. It is reported
    // as missing although design.pld, given to the `i` entry, exists.
    SessionResult result = workspace.run("c\ndesign.pld\nlib.pld\nmissing.pld\n\ne\n");
    EXPECT_EQ(result.err, MENU + ask_input + ask_sources + crlf("\n[missing.pld] does not exist") +
                              WAIT + MENU);
    EXPECT_TRUE(workspace.commands_run().empty());
  }
}

TEST(ToolRunEndToEnd, ExistingOutputFileBringsTheConflictDialog) {
  // ANSWERS starts at the first dialog and includes the empty line that ends the wait. In the
  // first row, N and other.int meet a second existing file, N and fresh.int get through, and the
  // last two empty lines execute and end the wait. In the D row the file is gone before X cancels,
  // so old_output_kept is false there.
  struct Case {
    const char* name;
    std::string answers;
    std::string expected;  // after the first dialog
    std::vector<std::string> commands;
    bool old_output_kept;
  } cases[] = {
      {"N, an existing name, then a new one",
       "N\nother.int\nN\nfresh.int\n\n\n",
       NEW_NAME + compiler_names("other.int") + conflict_dialog("other.int") + NEW_NAME +
           compiler_names("fresh.int") + EXECUTE_MENU + tool_run(COMPILING, "lgc -o fresh.int") +
           WAIT,
       {"lgc -o fresh.int"},
       true},
      {"N and an empty name", "n\n\n\n", NEW_NAME + compiler_names(NO_OUTPUT) + WAIT, {}, true},
      {"D, then X", "D\nX\n\n", compiler_names("design.int") + EXECUTE_MENU + WAIT, {}, false},
      {"empty line", "\n\n", WAIT, {}, true},
      {"another key, then an empty line",
       "q\n\n\n",
       conflict_dialog("design.int") + WAIT,
       {},
       true},
      {"N and a name too long for the o entry",
       "n\n" + std::string(80, 'n') + "\n\n",
       NEW_NAME + crlf("\nOutput file name too long") + WAIT,
       {},
       true},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    prepare(workspace, section('c', "-o 1 output file.\n"));
    workspace.write_file("design.int", "old\n");
    // The second existing file makes the first row's new name conflict again.
    workspace.write_file("other.int", "other\n");

    SessionResult result = workspace.run("c\ndesign.pld\n" + c.answers + "e\n");

    EXPECT_EQ(result.err, MENU + SPECIFY_FILE + compiler_names("design.int") +
                              conflict_dialog("design.int") + c.expected + MENU)
        << c.name;
    EXPECT_EQ(workspace.commands_run(), c.commands) << c.name;
    EXPECT_EQ(workspace.exists("design.int"), c.old_output_kept) << c.name;
    // Where D was chosen there is no file left to read.
    if (c.old_output_kept) {
      EXPECT_EQ(workspace.read_file("design.int"), "old\n") << c.name;
    }
    // Naming other.int at the prompt must not change it, in the row that does so as in the rest.
    EXPECT_EQ(workspace.read_file("other.int"), "other\n") << c.name;
  }
}

TEST(ToolRunEndToEnd, DeleteThenExecuteWritesTheOutputAfresh) {
  Workspace workspace;
  prepare(workspace, section('j', "-o 1 output file.\n"));
  workspace.write_file("design.jed", "old\n");
  // The d deletes the old file, the first empty line executes and the second ends the wait.
  SessionResult result = workspace.run("j\ndesign.pld\nd\n\n\ne\n");
  // Expected twice, since the names are shown again once the old file is deleted.
  std::string shown = names("Device Map", "design.pld", "design.jed");
  EXPECT_EQ(result.err,
            MENU + SPECIFY_FILE + shown + conflict_dialog("design.jed") + shown + EXECUTE_MENU +
                tool_run("\nGenerating Device Map\n\n", "jm -o design.jed") + WAIT + MENU);
  // This text can come only from the new run, as the old file held just "old".
  EXPECT_NE(workspace.read_file("design.jed").find("stand-in jm"), std::string::npos);
}

TEST(ToolRunEndToEnd, ExecutePromptCancelsOrAsksAgain) {
  // EXPECTED is what follows the first execute menu. A key that is not offered brings a one-line
  // prompt each time, not the whole menu again, and an empty line there still executes.
  struct Case {
    const char* name;
    std::string answers;
    std::string expected;
  } cases[] = {
      {"upper-case X", "X\n", ""},
      {"a key not offered, then x", "q\nx\n", crlf("\nType one of the above options: ")},
      {"two keys not offered, then execute", "q\n?\n\n",
       crlf("\nType one of the above options: ") + crlf("\nType one of the above options: ") +
           tool_run(COMPILING, "lgc -o design.int")},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    prepare(workspace, section('c', "-o 1 output file.\n"));
    SessionResult result = workspace.run("c\ndesign.pld\n" + c.answers + "\ne\n");
    EXPECT_EQ(result.err, MENU + SPECIFY_FILE + compiler_names("design.int") + EXECUTE_MENU +
                              c.expected + WAIT + MENU)
        << c.name;
  }
}

// Without an options list file O asks for the whole command line, which
// runs as typed without the banner, like a line at R: never cut, never
// stored short of a NUL.
TEST(ToolRunEndToEnd, OptionsWithoutOptionsFileRunTheTypedLineWithoutBanner) {
  // Four characters and 76 make exactly 80, the longest line that still runs.
  const std::string long_line = "lgc " + std::string(76, 'q');
  const std::string not_run = crlf("\n=> Line not run: longer than 80 characters\n");
  const std::string nul = crlf("\n=> Line not run: it holds a NUL byte\n");
  // SAID is the echoed line with the tool's output, or the reason for refusing. The rows with a
  // NUL give their length explicitly, because a string built from the bare literal would end at
  // the first NUL.
  struct Case {
    std::string line;
    std::string said;
    std::vector<std::string> runs;
  } cases[] = {
      {"lgc -q  typed\tline",
       crlf("Command line [lgc -q  typed\tline]\n") +
           "lgc (stand-in) called with: [-q] [typed] [line]\n",
       {"lgc -q  typed\tline"}},
      {long_line,
       crlf("Command line [" + long_line + "]\n") + standin_output(long_line),
       {long_line}},
      // Cut to 80 characters this would remove "build".
      {"rm -r build" + std::string(69, '-') + "old", not_run, {}},
      {std::string("rm -r build\0-old", 17), nul, {}},
      {std::string("\0rm -r build", 12), nul, {}},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    prepare(workspace, "");
    workspace.write_file("build", "kept\n");
    // The O is answered with a prompt for a whole line. That line is run or refused at once,
    // without going back to the execute menu, so the next empty line already ends the wait.
    SessionResult result = workspace.run("c\ndesign.pld\nO\n" + c.line + "\n\ne\n");
    expect_session(result,
                   MENU + SPECIFY_FILE + compiler_names("design.int") + EXECUTE_MENU +
                       crlf("\n=> Options list file not available."
                            "\n\tType program name with options."
                            "\n\tRefer to manual for details."
                            "\n\nEnter: ") +
                       c.said + WAIT + MENU,
                   c.line);
    EXPECT_EQ(workspace.commands_run(), c.runs) << c.line;
    EXPECT_TRUE(workspace.exists("build")) << c.line;
  }
}

// The output name typed in the option menu is not tested for a conflict,
// but a tool never runs to write over its own input, by any of its names.
TEST(ToolRunEndToEnd, OptionMenuOutputNamingTheInputIsNotRun) {
  struct Case {
    std::string output;
    bool runs;
  } cases[] = {
      {"design.pld", false},
      {"link.pld", false},  // a hard link to design.pld
      {"other.int", true},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    prepare(workspace, section('c', MARKED_INPUT_BODY));
    // A second name for the same file, which a comparison of the two names alone would not
    // recognise.
    std::filesystem::create_hard_link(workspace.file_path("design.pld"),
                                      workspace.file_path("link.pld"));
    // The first o opens the option menu and the second picks its `o` entry. The three empty lines
    // then leave the menu, execute and end the wait.
    SessionResult result = workspace.run("c\ndesign.pld\no\no\n" + c.output + "\n\n\n\ne\n");
    // The typed output name is followed by a blank, unlike a derived one.
    std::string line = "lgc -i design.pld  -o " + c.output + " ";
    std::string after_banner =
        c.runs
            ? crlf("Command line [" + line + "]\n") + standin_output(line)
            : crlf("\n=> Command not run: the output file [" + c.output + "] is the input file\n");
    // The refusal stands where the echo of the line would be, after the banner. A search is enough
    // here, as the menus before it are compared in full by other tests.
    EXPECT_NE(result.err.find(crlf(COMPILING) + after_banner + WAIT + MENU), std::string::npos)
        << c.output << "\n"
        << result.err;
    EXPECT_EQ(workspace.commands_run().size(), c.runs ? 1u : 0u) << c.output;
    // Holds for other.int as well: a run that goes ahead must leave its input alone.
    EXPECT_EQ(workspace.read_file("design.pld"), "design\n") << c.output;
  }
}

std::string name_refused(const std::string& name) {
  return crlf("\n=> Command not run: the file name [" + name +
              "] holds a character the command interpreter would not take as a name\n");
}

// The command line goes to the interpreter as it stands: an input or
// output file name it would read as more than a name is never handed to
// it, however it was typed.  Option answers are spliced as they stand.
TEST(ToolRunEndToEnd, ANameTheInterpreterWouldMisreadIsNotRun) {
#ifdef _WIN32
  // Characters that cmd.exe acts on itself: command separators, redirections, the escape, variable
  // expansion and the quote.
  const std::vector<std::string> refused = {"a&b.int", "a|b.int", "a<b.int", "a>b.int",
                                            "a^b.int", "a%b.int", "a\"b.int"};
  // The two platforms differ both ways: `;`, `$` and parentheses pass here but are refused in the
  // POSIX list, while `%` and `^` are refused here and pass there.
  const std::vector<std::string> taken = {"a;b.int", "a$b.int", "a(b).int"};
#else
  // In the first name a shell would end the command at `;` and run touch. ${IFS} stands for the
  // blank there, since a name typed with a real blank would be cut at it.
  const std::vector<std::string> refused = {"x;touch${IFS}PWNED;y.pld",
                                            "a&b.pld",
                                            "a|b.pld",
                                            "a<b.pld",
                                            "a>b.pld",
                                            "a(b.pld",
                                            "a)b.pld",
                                            "a$b.pld",
                                            "a`b`.pld",
                                            "a\\b.pld",
                                            "a\"b.pld",
                                            "a'b.pld",
                                            "a*.pld",
                                            "a?.pld",
                                            "a[b].pld",
                                            "#b.pld",
                                            "a\001b.pld",
                                            "~b.pld"};
  // `#` and `~` have their special meaning to the shell at the start of a word, so they pass
  // inside a name while "#b.pld" and "~b.pld" are refused.
  const std::vector<std::string> taken = {"a#b.pld", "a~b.pld", "a{b}.pld", "a=b!.pld",
                                          "a,b+c@d%e^f.pld"};
#endif
  struct Case {
    std::string name;
    bool runs;
  };
  std::vector<Case> cases;
  for (const std::string& name : refused) cases.push_back({name, false});
  for (const std::string& name : taken) cases.push_back({name, true});
  for (const Case& c : cases) {
#ifndef _WIN32
    // As the input, typed at the marked entry's prompt.
    Workspace input_run;
    // The input file has to exist under its name, and Windows does not allow `<`, `>`, `|` or `"`
    // in one, so this half is built for POSIX alone.
    prepare(input_run, section('c', MARKED_INPUT_BODY));
    input_run.write_file(c.name, "design\n");
    SessionResult input_result = input_run.run("c\n" + c.name + "\n\n\ne\n");
    // The output is the input's name up to its first dot plus the new extension: "a#b.pld" gives
    // "a#b.int".
    std::string input_line =
        "lgc -i " + c.name + "  -o " + c.name.substr(0, c.name.find('.') + 1) + "int";
    // For a name that is taken, the comparison ends with the echoed line; the recorded command
    // below shows that it was also handed on. A refused name must lead straight to the wait and
    // the menu.
    std::string after_input_banner =
        c.runs ? crlf("Command line [" + input_line + "]\n") : name_refused(c.name) + WAIT + MENU;
    EXPECT_NE(input_result.err.find(crlf(COMPILING) + after_input_banner), std::string::npos)
        << c.name << "\n"
        << input_result.err;
    EXPECT_EQ(input_run.commands_run().size(), c.runs ? 1u : 0u) << c.name;
#endif
    // As the output, typed in the option menu.
    Workspace output_run;
    prepare(output_run, section('c', MARKED_INPUT_BODY));
    // The output need not exist beforehand, so this half runs on both platforms with a harmless
    // input name.
    SessionResult output_result = output_run.run("c\ndesign.pld\no\no\n" + c.name + "\n\n\n\ne\n");
    std::string output_line = "lgc -i design.pld  -o " + c.name + " ";
    std::string after_output_banner =
        c.runs ? crlf("Command line [" + output_line + "]\n") : name_refused(c.name) + WAIT + MENU;
    EXPECT_NE(output_result.err.find(crlf(COMPILING) + after_output_banner), std::string::npos)
        << c.name << "\n"
        << output_result.err;
    // The count tells that a refused name did not reach the interpreter at all, not merely that a
    // message was shown.
    EXPECT_EQ(output_run.commands_run().size(), c.runs ? 1u : 0u) << c.name;
  }
}

// A switch's answer is meant to carry what the tool is given: it goes on
// the line as it stands.
TEST(ToolRunEndToEnd, OptionAnswersAreSplicedAsTheyStand) {
  Workspace workspace;
  // The `;` in the answer would be refused in a file name under POSIX, so this holds the line
  // between checked names and unchecked switch answers.
  prepare(workspace, section('c', MARKED_INPUT_BODY + "-d 1 define.\n=Symbol to define!\n"));
  SessionResult result = workspace.run("c\ndesign.pld\no\nd\nA;B\n\n\n\ne\n");
  // Looks at the echoed line only, because a POSIX shell ends the tool's command at the `;` and
  // takes B as another one.
  EXPECT_NE(result.err.find("Command line [lgc -i design.pld  -o design.int -d A;B ]"),
            std::string::npos)
      << result.err;
}

TEST(ToolRunEndToEnd, OptionMenuChoicesReachTheCommandLineOfThatRunOnly) {
  Workspace workspace;
  // All three entries are unmarked, so both runs ask for the file at Specify File, and the `o`
  // entry makes the first run leave design.int for the second to meet.
  prepare(workspace,
          section('c', "-o 1 output file.\n-l 0 listing.\n-d 1 define.\n=Symbol to define!\n"));
  // The second run meets the output of the first and deletes it.
  SessionResult result =
      workspace.run("c\ndesign.pld\no\nl\nd\nFAST\n\n\n\nc\ndesign.pld\nd\n\n\ne\n");
  // A switch without an argument leaves three blanks before the next entry: -l, then `-d FAST`
  // with its own trailing blank.
  std::string first = "lgc -o design.int -l   -d FAST ";
  std::string menu_shown = crlf(
      "\nAvailable Options\n"
      "\n  [o]   1 output file"
      "\n  [l]   0 listing"
      "\n  [d]   1 define"
      "\n  <CR> to return to previous menu\n\nEnter: ");
  // After l the option menu gives just "Enter: " again, not its list. The second run's line has
  // neither -l nor -d, so the choices of the first were dropped.
  EXPECT_EQ(result.err, MENU + SPECIFY_FILE + compiler_names("design.int") + EXECUTE_MENU +
                            menu_shown + "Enter: " + argument_prompt("Symbol to define") +
                            "Enter: " + compiler_names("design.int") + EXECUTE_MENU +
                            tool_run(COMPILING, first) + WAIT + MENU + SPECIFY_FILE +
                            compiler_names("design.int") + conflict_dialog("design.int") +
                            compiler_names("design.int") + EXECUTE_MENU +
                            tool_run(COMPILING, "lgc -o design.int") + WAIT + MENU);
  EXPECT_EQ(workspace.commands_run(), (std::vector<std::string>{first, "lgc -o design.int"}));
}

TEST(ToolRunEndToEnd, NoSectionForTheToolIsAnInvalidOption) {
  Workspace workspace;
  // The options list file exists but has no section for c, which is a different case from having
  // no file.
  prepare(workspace, section('s', "-o 1 output file.\n"));
  SessionResult result = workspace.run("c\ndesign.pld\no\n\n\ne\n");
  std::string shown = compiler_names("design.int") + EXECUTE_MENU;
  // The message comes once while the file is selected, before Specify File, and again when o asks
  // for the option menu. The run can still go on, with the program name alone.
  EXPECT_EQ(result.err, MENU + "Invalid option" + SPECIFY_FILE + shown + "Invalid option" + shown +
                            tool_run(COMPILING, "lgc") + WAIT + MENU);
}

// After O, J and S the names stay for the next tool command; after C and
// T they are emptied.  An S section whose only marked entry has count 0
// asks nothing and so reuses whatever name is kept.
TEST(ToolRunEndToEnd, NamesAreKeptOnlyAfterOptimizerDeviceMapAndSimulator) {
  SKIP_ON_WINDOWS("swaps the options list file with a POSIX shell command");
  // The marked entry makes DRUV skip Specify File, and its count of 0 means that no answer
  // replaces the kept name.
  const std::string reuse_options = section('s', "-k -0 keep names.\n-o 1 output file.\n");
  for (const Tool& tool : TOOLS) {
    Workspace workspace;
    // No `o` entry: the first run writes no output file to meet later.
    prepare(workspace, section(tool.letter, "-l 0 listing.\n"));
    workspace.write_file("reuse.txt", reuse_options);
    std::string output = "design." + tool.extension;
    std::string first = tool.program;
    // The quotes keep the shell from expanding $druvopt as a variable. The swap works within one
    // session only because the options list is read again for the next tool command.
    std::string swap = "cp reuse.txt '$druvopt.txt'";

    // The first run takes the name, an empty line to execute and one for the wait. Then r runs the
    // swap, an empty line leaves the OS prompt, and s starts the second run.
    SessionResult result = workspace.run(std::string(1, tool.letter) + "\ndesign.pld\n\n\nr\n" +
                                         swap + "\n\ns\n\n\ne\n");

    bool kept = tool.letter == 'o' || tool.letter == 'j' || tool.letter == 's';
    // The two empty lines after s serve both outcomes. With a kept name they execute the simulator
    // and end its wait. Without one, s goes straight to the wait: the first line ends that and the
    // second makes the menu ask for a command again.
    std::string second_run = kept ? names("Simulator", "design.pld", "design.sim") + EXECUTE_MENU +
                                        tool_run("\nSimulating\n\n", "sim -k   -o design.sim") +
                                        WAIT + MENU
                                  : WAIT + MENU + "Enter Command: ";
    EXPECT_EQ(result.err, MENU + SPECIFY_FILE + names(tool.display_name, "design.pld", output) +
                              EXECUTE_MENU + tool_run(tool.banner, first) + WAIT + MENU +
                              crlf("\nOS command (<CR> return to DRUV): ") +
                              "System (<CR> to return)> " + MENU + second_run)
        << tool.letter;
    // The swap is typed at R and goes through the same interpreter, so it is recorded between the
    // tool runs.
    std::vector<std::string> commands = {first, swap};
    if (kept) commands.push_back("sim -k   -o design.sim");
    EXPECT_EQ(workspace.commands_run(), commands) << tool.letter;
  }
}

// The runner takes lines of up to 123 characters; a longer one is echoed
// and then refused, with the reason.
TEST(ToolRunEndToEnd, AssembledLineOfMoreThan123CharactersIsEchoedButNotRun) {
  // The last length that runs and the first that does not.
  for (std::size_t length : {123u, 124u}) {
    Workspace workspace;
    prepare(workspace, section('c', "-a 1 first.\n=First!\n-b 1 second.\n=Second!\n"));
    // "lgc -a A  -b B " is 13 characters and the two answers.
    std::string a(55, 'a');
    // For 123 this is 123 - 13 - 55 = 55 characters, for 124 it is 56. Splitting the length over
    // two answers keeps each well below the whole line's limit.
    std::string b(length - 13 - a.size(), 'b');
    std::string line = "lgc -a " + a + "  -b " + b + " ";
    ASSERT_EQ(line.size(), length);

    // Each letter in the option menu is followed by its answer. The three empty lines leave the
    // menu, execute and end the wait.
    SessionResult result = workspace.run("c\ndesign.pld\no\na\n" + a + "\nb\n" + b + "\n\n\n\ne\n");

    std::string echo = crlf(COMPILING + "Command line [" + line + "]\n");
    std::string refused = crlf("\n=> Command not run: longer than 123 characters\n");
    std::string end =
        length == 123 ? echo + standin_output(line) + WAIT + MENU : echo + refused + WAIT + MENU;
    // Keeps the subtraction in the next statement from wrapping around when the output is short.
    ASSERT_GE(result.err.size(), end.size());
    EXPECT_EQ(result.err.substr(result.err.size() - end.size()), end) << length;
    EXPECT_EQ(workspace.commands_run().size(), length == 123 ? 1u : 0u) << length;
  }
}

TEST(ToolRunEndToEnd, OutputNameThatWouldNotFitEndsTheRun) {
  // The input has no dot, so ".int" is added to the whole name: 76 characters become 80 and 77
  // become 81. The `o` entry has less room than the name alone, which is why 76 is refused with it
  // and passes without an options list.
  struct Case {
    std::size_t length;
    std::string options;
    bool refused;
  } cases[] = {
      {76, section('c', "-o 1 output file.\n"), true},
      {76, "", false},
      {77, "", true},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    prepare(workspace, c.options);
    std::string input(c.length, 'a');
    workspace.write_file(input, "design\n");
    // Where the name fits, x cancels at the execute prompt and the empty line ends the wait.
    SessionResult result = workspace.run("c\n" + input + "\nx\n\ne\n");
    // Refused: the x goes to the wait, and the empty line to the menu.
    std::string after = c.refused
                            ? crlf("\nOutput file name too long") + WAIT + MENU + "Enter Command: "
                            : names("Compiler", input, input + ".int") + EXECUTE_MENU + WAIT + MENU;
    EXPECT_EQ(result.err, MENU + SPECIFY_FILE + after) << c.length;
  }
}

}  // namespace
}  // namespace druv_test

namespace druv_test {
namespace {

// A tool run whose interpreter ended badly says so before the wait.
TEST(ToolRunEndToEnd, FailedToolSaysHowItEnded) {
  SKIP_ON_WINDOWS("the interpreter is a /bin/sh script");
  // SAID is empty for status 0, so a tool that ends well must add nothing between the echoed line
  // and the wait.
  struct Case {
    std::string interpreter_body;
    std::string said;
  } cases[] = {
      {"exit 3", "\n=> Command failed: exit status 3\n"},
      {"kill -TERM $$", "\n=> Command failed: ended by signal 15\n"},
      {"exit 0", ""},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    prepare(workspace, "");
    workspace.write_file("interpreter", "#!/bin/sh\n" + c.interpreter_body + "\n");
    // Without the execute permission the interpreter could not start, and a different message
    // would appear.
    std::filesystem::permissions(workspace.file_path("interpreter"),
                                 std::filesystem::perms::owner_all);
    // Replaces the recording interpreter, so this test relies on the transcript and not on
    // commands_run.
    workspace.environment["COMSPEC"] = workspace.file_path("interpreter");
    expect_session(workspace.run("c\ndesign.pld\n\n\ne\n"),
                   MENU + SPECIFY_FILE + compiler_names("design.int") + EXECUTE_MENU +
                       crlf(COMPILING + "Command line [lgc]\n" + c.said) + WAIT + MENU,
                   c.interpreter_body);
  }
}

// The tools whose output name is their input's own, and a hard link that
// makes another name the same file: D keeps the input and asks again.
// A file that exists but cannot be read is still an existing output file.
// Root reads every file, so as root druv runs as nobody.
TEST(ToolRunEndToEnd, UnreadableOutputFileBringsTheConflictDialog) {
  SKIP_ON_WINDOWS("file modes are POSIX");
#ifndef _WIN32
  Workspace workspace;
  prepare(workspace, "");
  workspace.write_file("design.int", "old\n");
  // The empty line after the name cancels the conflict dialog and the next one ends the wait.
  workspace.write_file("script", "c\ndesign.pld\n\n\ne\n");
  std::string as_user;
  // File modes do not stop root from reading, so the case would not arise without a change of
  // user.
  if (::geteuid() == 0) {
    if (run_shell(workspace, "command -v setpriv && id nobody").status != 0) {
      GTEST_SKIP() << "running as root without setpriv or the user nobody";
    }
    as_user = "setpriv --reuid=nobody --regid=nogroup --clear-groups ";
  }
  // The other user must be able to enter the directory and read the input, while the output allows
  // nobody anything. This has to come after the files are written.
  ASSERT_EQ(
      run_shell(workspace, "chmod 755 . && chmod 644 design.pld && chmod 000 design.int").status,
      0);
  // The shell opens script, err and status itself before or after DRUV runs, so the other user
  // needs no right to write in the workspace.
  ShellResult run = run_shell(
      workspace, as_user + "'" + std::string(DRUV_BINARY) + "' <script 2>err; echo $? >status");
  ASSERT_EQ(workspace.read_file("status"), "0\n") << run.err;
  // A directory above the workspace may be closed to the other user. The input then seems to be
  // missing, which says nothing about the dialog.
  if (workspace.read_file("err").find("does not exist") != std::string::npos) {
    GTEST_SKIP() << "the user cannot reach the workspace";
  }
  EXPECT_EQ(workspace.read_file("err"), MENU + SPECIFY_FILE + compiler_names("design.int") +
                                            conflict_dialog("design.int") + WAIT + MENU);
  // The mode must be restored before the content can be read back by an ordinary user.
  ASSERT_EQ(run_shell(workspace, "chmod 644 design.int").status, 0);
  EXPECT_EQ(workspace.read_file("design.int"), "old\n");
#endif
}

TEST(ToolRunEndToEnd, DeleteNeverRemovesTheRunsOwnInput) {
  // In the x rows the input already has the tool's own extension, so the derived output is the
  // same name. In the last row o turns y.int into y.opt, which the test links to the same file.
  struct Case {
    char letter;
    std::string display_name;
    std::string input;
    std::string output;
  } cases[] = {
      {'o', "Optimizer", "x.opt", "x.opt"},   {'c', "Compiler", "x.int", "x.int"},
      {'t', "Test Vector", "x.tst", "x.tst"}, {'s', "Simulator", "x.sim", "x.sim"},
      {'o', "Optimizer", "y.int", "y.opt"},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    workspace.write_file(c.input, "the design\n");
    if (c.output != c.input) {
      std::filesystem::create_hard_link(workspace.file_path(c.input),
                                        workspace.file_path(c.output));
    }
    std::string refused = crlf("\n=> [" + c.output + "] is the input file; not deleted\n");
    // The d is refused and the dialog is shown again. The first empty line then cancels it and the
    // second ends the wait.
    expect_session(workspace.run(std::string(1, c.letter) + "\n" + c.input + "\nd\n\n\ne\n"),
                   MENU + SPECIFY_FILE + names(c.display_name, c.input, c.output) +
                       conflict_dialog(c.output) + refused + conflict_dialog(c.output) + WAIT +
                       MENU,
                   c.input);
    // In the x rows the file has just this one name, so deleting the output would have lost the
    // design itself.
    EXPECT_EQ(workspace.read_file(c.input), "the design\n") << c.input;
    EXPECT_TRUE(workspace.commands_run().empty()) << c.input;
  }
}

}  // namespace
}  // namespace druv_test
