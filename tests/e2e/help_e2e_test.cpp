/*
 * Drives druv's help command from the main menu and compares standard error with text put together
 * from the expected prompts, help text and menus. A test writes a help file into a fresh
 * Workspace, runs a script and checks the result. The script needs a line for each answer druv
 * reads: h, the answer to the help prompt, an empty line for a pause and for the final wait, then
 * e to exit. One line too few or too many shifts the later answers to the wrong prompts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "druv_session.h"

namespace druv_test {
namespace {

// Input is not echoed, so in the expected text whatever druv writes next follows directly after
// the colon of these prompts.
const std::string DRIVE_PROMPT = crlf("\n=> No help file on disk; specify drive: ");
const std::string HELP_PROMPT = crlf("\nHelp on what command: ");
const std::string PAUSE = crlf("\n<CR> to continue, S to stop: ");
// Has no line end of its own: WAIT, which comes next, begins with one.
const std::string NOT_FOUND = "No help message for this command";

// The first menu and prompt, as every session begins.
const std::string START = main_menu() + PROMPT;
// What follows a command that ends with the wait, up to the exit.
const std::string WAIT_THEN_MENU = WAIT + main_menu() + PROMPT;

// "#c" alone on its line, then LINES numbered text lines, then '~'.
std::string numbered_section(int lines, char letter = 'c') {
  // The line end after the tag is shown as part of the text, so a section of N lines puts out N +
  // 1 newlines. The paging tests count on this: 44 lines make 45 newlines.
  std::string text = std::string("#") + letter + "\n";
  for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\n";
  return text + "~\n";
}

// Text lines FIRST to LAST as the help viewer writes them.
std::string numbered_lines(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) text += "line " + std::to_string(i) + "\n";
  return crlf(text);
}

TEST(HelpEndToEnd, HelpFileInCurrentDirectoryIsUsedWithoutDrivePrompt) {
  SKIP_ON_WINDOWS("drive letters name drives on Windows");
  Workspace workspace;
  workspace.write_file("$druvhlp.txt", "#c\ncurrent directory\n~\n");
  // A decoy: if druv asked for a drive or preferred this file, the drive prompt or "drive a" would
  // show up in the output.
  workspace.write_file("a:druvhelp.txt", "#c\ndrive a\n~\n");
  SessionResult result = workspace.run("h\nc\n\ne\n");
  EXPECT_EQ(result.err, START + HELP_PROMPT + crlf("\ncurrent directory\n") + WAIT_THEN_MENU);
  EXPECT_EQ(result.status, 0);
}

TEST(HelpEndToEnd, DriveAnswerOpensDriveQualifiedNameInCurrentDirectory) {
  SKIP_ON_WINDOWS("drive letters name drives on Windows");
  Workspace workspace;
  workspace.write_file("a:druvhelp.txt", "#c\ndrive a\n~\n");
  // The answer is upper case and the file name lower case, so druv has to lower the letter before
  // it opens the file.
  SessionResult result = workspace.run("h\nA\nc\n\ne\n");
  EXPECT_EQ(result.err, START + DRIVE_PROMPT + HELP_PROMPT + crlf("\ndrive a\n") + WAIT_THEN_MENU);
  EXPECT_EQ(result.status, 0);
}

TEST(HelpEndToEnd, DirectoryNamedLikeHelpFileIsNotOpened) {
  Workspace workspace;
  // On POSIX a folder can be opened for reading, so a successful open alone does not prove that
  // there is a help file. druv has to go on to the drive prompt as if the name were absent.
  ASSERT_TRUE(std::filesystem::create_directory(workspace.file_path("$druvhlp.txt")));
  SessionResult result = workspace.run("h\nq\n\ne\n");
  EXPECT_EQ(result.err, START + DRIVE_PROMPT + crlf("\nNo help file on drive q:") + WAIT_THEN_MENU);
}

// Each H reads the file afresh from its start.
TEST(HelpEndToEnd, SecondHelpCommandFindsSectionAgain) {
  Workspace workspace;
  workspace.write_file("$druvhlp.txt", "#c\ncompile\n~\n#o\noptimize\n~\n");
  // The last request is for c, which stands before o in the file. A search that went on from where
  // the previous one ended would find neither the second o nor this c.
  SessionResult result = workspace.run("h\no\n\nh\no\n\nh\nc\n\ne\n");
  const std::string optimize = HELP_PROMPT + crlf("\noptimize\n") + WAIT_THEN_MENU;
  EXPECT_EQ(result.err,
            START + optimize + optimize + HELP_PROMPT + crlf("\ncompile\n") + WAIT_THEN_MENU);
}

// The drive key stays in command_key and decides the main loop's next steps.
TEST(HelpEndToEnd, NoHelpFileOnNamedDrive) {
  SKIP_ON_WINDOWS("drive letters name drives on Windows");
  struct Case {
    std::string answer;
    std::string after_prompt;
  } cases[] = {
      {"A", crlf("\nNo help file on drive a:") + WAIT_THEN_MENU},
      {"b:", crlf("\nNo help file on drive b:") + WAIT_THEN_MENU},
      // A drive of r waits as well: the message stays on the screen.
      {"r", crlf("\nNo help file on drive r:") + WAIT_THEN_MENU},
      {"", crlf("\nNo help file on drive \n:") + PROMPT},
  };
  // An empty answer is the odd case: the line end itself is taken as the drive and printed before
  // the colon, and druv returns to the prompt with neither wait nor menu.
  for (const Case& c : cases) {
    Workspace workspace;
    // No answer in the table names drive c, so this file must stay unopened.
    workspace.write_file("c:druvhelp.txt", "#c\nwrong drive\n~\n");
    // Only a case that waits gets the extra empty line; otherwise the main prompt would read it.
    std::string wait_answer = c.after_prompt.find(WAIT) != std::string::npos ? "\n" : "";
    SessionResult result = workspace.run("h\n" + c.answer + "\n" + wait_answer + "e\n");
    EXPECT_EQ(result.err, START + DRIVE_PROMPT + c.after_prompt) << "answer [" << c.answer << "]";
    EXPECT_EQ(result.status, 0);
  }
}

TEST(HelpEndToEnd, CommandAnswerSelectsSectionAndNextStepOfMainLoop) {
  // There is no section for t, so that known letter gives the not-found message. The answers x,
  // blank and NUL give no message at all and go straight to the wait. Only the first character
  // counts: "compile" works like "c", but " c" does not.
  const std::string file =
      "#c\ncompile text\n~\n#r\nrun text\n~\n#e\nexit text\n~\n#h\nhelp text\n~\n";
  struct Case {
    std::string answer;
    std::string script_rest;  // after the answer line, up to the exit
    std::string after_prompt;
  } cases[] = {
      {"C", "\ne\n", crlf("\ncompile text\n") + WAIT_THEN_MENU},
      {"c", "\ne\n", crlf("\ncompile text\n") + WAIT_THEN_MENU},
      {"compile", "\ne\n", crlf("\ncompile text\n") + WAIT_THEN_MENU},
      {"h", "\ne\n", crlf("\nhelp text\n") + WAIT_THEN_MENU},
      // Help on E does not end the program: only the main prompt's E does.
      {"e", "\ne\n", crlf("\nexit text\n") + WAIT_THEN_MENU},
      // Help on R waits, so that it can be read before the menu comes back.
      {"r", "\ne\n", crlf("\nrun text\n") + WAIT_THEN_MENU},
      {"t", "\ne\n", NOT_FOUND + WAIT_THEN_MENU},
      {"x", "\ne\n", WAIT_THEN_MENU},
      {" c", "\ne\n", WAIT_THEN_MENU},
      {std::string(1, '\0'), "\ne\n", WAIT_THEN_MENU},
      {"", "e\n", PROMPT},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    workspace.write_file("$druvhlp.txt", file);
    // Built from std::string parts, so the answer that is a single NUL byte reaches the script
    // intact.
    SessionResult result = workspace.run("h\n" + c.answer + "\n" + c.script_rest);
    EXPECT_EQ(result.err, START + HELP_PROMPT + c.after_prompt) << "answer [" << c.answer << "]";
    EXPECT_EQ(result.status, 0);
  }
}

// What the viewer writes after "Help on what command: " for one letter.
TEST(HelpEndToEnd, SectionSearchAndText) {
  // A tag is a word that begins with '#' and the lower-case letter; the rest of the word is
  // ignored, however long. It counts anywhere in the file, even inside another section, and the
  // first one wins. "~#e" is no tag, because the word begins with '~'. A tag that ends the file,
  // or has just one line end after it, is not found, and CR LF counts as one line end there.
  const std::string long_word(300, 'w');
  struct Case {
    const char* name;
    // Strings with Ctrl-Z are split after \x1a, because the hex escape would otherwise swallow the
    // a of "after".
    std::string file;
    char letter;
    // Starts with the character that ended the tag word and stops before '~', Ctrl-Z or the end of
    // the file. In "#r run\nsee #e here\n~" the letter e therefore shows " here\n".
    std::string shown;  // as read from the file; each "\n" goes out as CR LF
  } cases[] = {
      {"longer tag word", "#compiler\nabc\n~\n", 'c', "\nabc\n"},
      {"upper-case tag", "#C\nabc\n~\n#c", 'c', NOT_FOUND},
      {"tilde run into tag", "x ~#e one\n~\n", 'e', NOT_FOUND},
      {"tag inside another section", "#r run\nsee #e here\n~\n#e real\n~\n", 'e', " here\n"},
      {"first tag in file wins", "#c first~\n#c second~\n", 'c', " first"},
      {"tag in mid-line, tilde in mid-word", "intro #h help text~gone", 'h', " help text"},
      {"text exactly as read", "#t\tTab\r\n  two  \n\n~rest", 't', "\tTab\n  two  \n\n"},
      {"lone CR ends the tag", "#c\rtext~", 'c', "\rtext"},
      {"empty section", "#c\n~\n", 'c', "\n"},
      {"no tilde: to the last character", "#s\nlast line", 's', "\nlast line"},
      {"Ctrl-Z ends the section",
       "#j\nbefore\x1a"
       "after~",
       'j', "\nbefore"},
      {"tag last word, nothing after", "text #o", 'o', NOT_FOUND},
      {"tag last word, one line end", "text #o\n", 'o', NOT_FOUND},
      {"tag last word, one CR LF", "text #o\r\n", 'o', NOT_FOUND},
      {"tag last word, line end then Ctrl-Z",
       "text #o\n\x1a"
       "more",
       'o', NOT_FOUND},
      {"tag then two line ends", "#o\n\n", 'o', "\n\n"},
      {"tag then one character", "#o x", 'o', " x"},
      {"long word before tag", long_word + " #c\nfound~", 'c', "\nfound"},
      {"long tag word", "#c" + long_word + "\nlong tag~", 'c', "\nlong tag"},
      {"no file text at all", "", 'c', NOT_FOUND},
  };
  for (const Case& c : cases) {
    Workspace workspace;
    workspace.write_file("$druvhlp.txt", c.file);
    SessionResult result = workspace.run(std::string("h\n") + c.letter + "\n\ne\n");
    EXPECT_EQ(result.err, START + HELP_PROMPT + crlf(c.shown) + WAIT_THEN_MENU) << c.name;
  }
}

TEST(HelpEndToEnd, FortyFiveNewlinesPauseAfterTwentiethAndFortieth) {
  Workspace workspace;
  workspace.write_file("$druvhlp.txt", numbered_section(44));
  // The three empty lines answer the first pause, the second pause and the final wait.
  SessionResult result = workspace.run("h\nc\n\n\n\ne\n");
  EXPECT_EQ(result.err, START + HELP_PROMPT + crlf("\n") + numbered_lines(1, 19) + PAUSE +
                            numbered_lines(20, 39) + PAUSE + numbered_lines(40, 44) +
                            WAIT_THEN_MENU);
}

TEST(HelpEndToEnd, TwentyNewlinesThenTildePauseOnceAndEnd) {
  Workspace workspace;
  // 19 lines make exactly 20 newlines: the pause comes as soon as the twentieth is out, although
  // only the tilde follows.
  workspace.write_file("$druvhlp.txt", numbered_section(19));
  SessionResult result = workspace.run("h\nc\n\n\ne\n");
  EXPECT_EQ(result.err,
            START + HELP_PROMPT + crlf("\n") + numbered_lines(1, 19) + PAUSE + WAIT_THEN_MENU);
}

TEST(HelpEndToEnd, LineWiderThanScreenCountsAsOneLine) {
  Workspace workspace;
  std::string wide(200, 'w');
  // substr(3) cuts off "#c\n", so the numbered lines carry on the section that the wide line
  // began.
  workspace.write_file("$druvhlp.txt", "#c\n" + wide + "\n" + numbered_section(40).substr(3));
  SessionResult result = workspace.run("h\nc\n\n\n\ne\n");
  EXPECT_EQ(result.err, START + HELP_PROMPT + crlf("\n" + wide + "\n") + numbered_lines(1, 18) +
                            PAUSE + numbered_lines(19, 38) + PAUSE + numbered_lines(39, 40) +
                            WAIT_THEN_MENU);
}

// Help on R stopped at a pause still waits before the menu comes back.
TEST(HelpEndToEnd, HelpOnRunStoppedAtAPauseWaits) {
  Workspace workspace;
  workspace.write_file("$druvhlp.txt", numbered_section(44, 'r'));
  // The s stops the text at the first pause; the empty line after it is for the wait, which still
  // comes.
  SessionResult result = workspace.run("h\nr\ns\n\ne\n");
  EXPECT_EQ(result.err,
            START + HELP_PROMPT + crlf("\n") + numbered_lines(1, 19) + PAUSE + WAIT_THEN_MENU);
}

TEST(HelpEndToEnd, PauseAnswer) {
  const std::string first_page = crlf("\n") + numbered_lines(1, 19) + PAUSE;
  const std::string rest = numbered_lines(20, 39) + PAUSE + numbered_lines(40, 44);
  struct Case {
    std::string answer;
    bool stops;
  } cases[] = {
      {"s", true}, {"S", true},   {"stop", true}, {"Stop now", true},
      {"", false}, {" s", false}, {"x", false},   {std::string(200, 'x'), false},
  };
  // The first character decides, in either case: "Stop now" stops, while " s" goes on. The answer
  // of 200 characters must be consumed whole, or its remainder would answer the second pause.
  for (const Case& c : cases) {
    Workspace workspace;
    workspace.write_file("$druvhlp.txt", numbered_section(44));
    // An answer that goes on leads to the second pause, which needs a line of its own before the
    // one for the wait.
    std::string second_answer = c.stops ? "" : "\n";
    SessionResult result = workspace.run("h\nc\n" + c.answer + "\n" + second_answer + "\ne\n");
    EXPECT_EQ(result.err, START + HELP_PROMPT + first_page + (c.stops ? "" : rest) + WAIT_THEN_MENU)
        << "answer [" << c.answer << "]";
  }
}

TEST(HelpEndToEnd, EndOfInputAtPauseEndsProgram) {
  Workspace workspace;
  workspace.write_file("$druvhlp.txt", numbered_section(44));
  SessionResult result = workspace.run("h\nc\n");
  // With no input left, druv ends the line and exits; neither the wait nor the menu appears.
  EXPECT_EQ(result.err, START + HELP_PROMPT + crlf("\n") + numbered_lines(1, 19) + PAUSE + "\r\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(result.timed_out);
}

TEST(HelpEndToEnd, CrLfHelpFileReadsLikeLfFile) {
  // Section c has 31 newlines and so pauses once, which is why its script below has one more empty
  // line than those for h and e.
  std::string lf = "before\n#h\n\tindented line\n~\n" + numbered_section(30) + "#e\nend\n";
  std::string with_cr_lf = crlf(lf);
  for (const char* script : {"h\nc\n\n\ne\n", "h\nh\n\ne\n", "h\ne\n\ne\n"}) {
    Workspace lf_workspace;
    lf_workspace.write_file("$druvhlp.txt", lf);
    Workspace cr_lf_workspace;
    cr_lf_workspace.write_file("$druvhlp.txt", with_cr_lf);
    SessionResult from_lf = lf_workspace.run(script);
    EXPECT_EQ(cr_lf_workspace.run(script).err, from_lf.err) << script;
    // A doubled CR would mean that a line end was converted twice. As both outputs have to be
    // equal, checking one covers the other.
    EXPECT_EQ(from_lf.err.find('\r' + std::string("\r")), std::string::npos);
  }
}

std::string read_source_file(const std::string& name) {
  std::ifstream in(std::string(DRUV_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The demo workspace's help file: a section for every command letter, each
// shown whole, and the compiler's long enough to page.
TEST(HelpEndToEnd, DemoHelpFileHasEveryCommand) {
  const std::string file = read_source_file("demo/$druvhlp.txt");
  // read_source_file() returns an empty string for a missing file, so that case stops here.
  ASSERT_FALSE(file.empty());
  std::istringstream lines(file);
  // A line may have at most 79 characters, a tab counting as one.
  for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 80u) << line;

  for (char letter : std::string("cehjorst")) {
    Workspace workspace;
    std::filesystem::copy(std::string(DRUV_SOURCE_DIR) + "/demo", workspace.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    // The tag has to stand alone on its line, and a line end must come before it, so a section at
    // the very start of the file would not be found.
    std::string tag = std::string("\n#") + letter + "\n";
    std::size_t start = file.find(tag);
    ASSERT_NE(start, std::string::npos) << letter;
    // Moves to the line end after the letter, not past it, because the viewer shows that newline
    // too. For "\n#c\n", 4 characters long, start goes up by 3.
    start += tag.size() - 1;
    std::size_t end = file.find('~', start);
    ASSERT_NE(end, std::string::npos) << letter;
    std::string section = file.substr(start, end - start);

    // Five empty lines are enough for four pauses and the wait. Any left over go to the main
    // prompt, whose output is cut off below.
    SessionResult result =
        workspace.run(std::string("h\n") + letter + "\n" + std::string(5, '\n') + "e\n");
    std::string after_prompt = START + HELP_PROMPT;
    // Has to hold before the substr() below, which drops this many characters without looking at
    // them.
    ASSERT_EQ(result.err.compare(0, after_prompt.size(), after_prompt), 0) << letter;
    std::string shown = result.err.substr(after_prompt.size());
    // Keeps what comes before the first wait: the help text with its pauses.
    shown = shown.substr(0, shown.find(WAIT));
    std::size_t pauses = 0;
    // Taking out each pause prompt joins the pages again, so the text can be compared with the
    // section in one piece, while the loop counts the pauses.
    for (std::size_t at; (at = shown.find(PAUSE)) != std::string::npos; ++pauses) {
      shown.erase(at, PAUSE.size());
    }
    EXPECT_EQ(shown, crlf(section)) << letter;
    auto newlines = static_cast<std::size_t>(std::count(section.begin(), section.end(), '\n'));
    // One pause for each full 20 newlines: 19 give none, 20 give one and 45 give two.
    EXPECT_EQ(pauses, newlines / 20) << letter;
    if (letter == 'c') {
      EXPECT_GE(pauses, 1u);
    }
  }
}

}  // namespace
}  // namespace druv_test
