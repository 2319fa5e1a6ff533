/*
 * Puts options list files into the fake file system, loads the section of tool 'c' into
 * shell.options and checks the result, the message and the table. design_load turns what the
 * reader reports into a number and a text for each of two modes. The fixture's load() marks the
 * table before it calls design_load, so that written_slots() can tell what was written. Tests that
 * need the table to survive from one load to the next call design_load directly. The last tests
 * compare reading in bulk with reading under an observer.
 */
#include "options/options_reader.h"

#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/bounded_string.h"
#include "fake_platform_test.h"
#include "state/shell_state.h"
#include "state/option_table.h"

namespace druv {
namespace {

// What every text of the table holds before a load, so that what the load
// writes, and what it leaves, shows.
constexpr char UNTOUCHED[] = "?";
// Stands in the shell fields next to the table, where a write that runs out of the table or goes
// astray would show.
constexpr char OTHER_FIELDS[] = "kept";

const char NO_FILE_LINES[] =
    "\r\n=> Options list file not available."
    "\r\n\tType program name with options."
    "\r\n\tRefer to manual for details."
    "\r\n\r\nEnter: ";
const char INVALID[] = "Invalid option";

// The two ways of reading a section, with the small integer results of the
// design: the reader's two modes, and the messages their callers write
// after them, in *SAID.  The reader itself writes nothing.
enum class LoadMode { FILE_SELECTION, OPTION_MENU };
// The numbers mean different things by mode: 1 is "listed" for the menu but "may be marked" for
// file selection, and the 2 that the menu gives for a missing file equals OPTIONS_UNMARKED.
constexpr int OPTIONS_NOTHING_TO_LIST = 0;
constexpr int OPTIONS_LISTED = 1;
constexpr int OPTIONS_MAY_BE_MARKED = 1;
constexpr int OPTIONS_UNMARKED = 2;

// Gives the reader's outcome as a number, with the caller's message in SAID. A missing section is
// reported in both modes, a missing file in the menu only: with no file both modes give 2, but
// file selection leaves SAID empty.
int design_load(LoadMode mode, std::string* said, OptionsReadObserver* observer = nullptr) {
  said->clear();
  OptionsRead read = load_tool_options(shell.options, 'c', observer);
  if (read.found == SectionFound::NO_SECTION) *said = INVALID;
  // File selection looks at the mark alone and returns here, so whether the section ended at its
  // '~' has no bearing on its result.
  if (mode == LoadMode::FILE_SELECTION)
    return read.marked ? OPTIONS_MAY_BE_MARKED : OPTIONS_UNMARKED;
  switch (read.found) {
    case SectionFound::TO_TILDE: return OPTIONS_LISTED;
    // Running out of file gives the same 0 as finding no section, even though entries read before
    // the end are already in the table. Only SAID tells the two apart.
    case SectionFound::TO_FILE_END:
    case SectionFound::NO_SECTION: return OPTIONS_NOTHING_TO_LIST;
    case SectionFound::NO_FILE: *said = NO_FILE_LINES; return 2;
  }
  // None of the cases above leads here. -1 lies outside the 0 to 2 that the random test accepts,
  // so an outcome without a case would fail there.
  return -1;
}

// For tests that check the result and the table but not the message.
int design_load(LoadMode mode, OptionsReadObserver* observer = nullptr) {
  std::string said;
  return design_load(mode, &said, observer);
}

std::string repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

class OptionsReaderTest : public FakePlatformTest {
 protected:
  void SetUp() override {
    // The base comes first because it resets the shell state, which would wipe out the marks set
    // below.
    FakePlatformTest::SetUp();
    mark_table();
    copy_string(shell.command_line, OTHER_FIELDS);
    copy_string(shell.input_name, OTHER_FIELDS);
    copy_string(shell.output_name, OTHER_FIELDS);
  }

  // The values are marked too, although a load must not write them:
  // expect_nothing_outside_entries_and_descriptions() looks for these marks afterwards.
  void mark_table() {
    for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
      copy_string(shell.options.entry[slot], UNTOUCHED);
      copy_string(shell.options.description[slot], UNTOUCHED);
      copy_string(shell.options.value[slot], UNTOUCHED);
    }
  }

  // No value means that the file does not exist, which is not the same as an empty file. The
  // change is made in the current fake, so the next load sees it.
  void set_file(const std::optional<std::string>& file) {
    if (file) {
      fake->files[OPTIONS_FILE_NAME] = *file;
    } else {
      fake->files.erase(OPTIONS_FILE_NAME);
    }
  }

  // Loads tool c over a marked table; what its caller writes goes to
  // PRINTED.
  int load(LoadMode mode, std::string* printed) {
    // Without fresh marks, slots filled by an earlier load would be counted as written by this
    // one.
    mark_table();
    // Cleared so that the check below concerns this load alone. The text in PRINTED is made up by
    // design_load and never goes through the fake console.
    fake->output.clear();
    int result = design_load(mode, printed);
    EXPECT_EQ(fake->output, "") << "the reader writes nothing";
    return result;
  }

  // The slots as "entry|description", up to the last one the load wrote.
  static std::vector<std::string> written_slots() {
    std::vector<std::string> slots;
    for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
      slots.push_back(std::string(shell.options.entry[slot]) + "|" +
                      shell.options.description[slot]);
    }
    // Only untouched slots at the end are dropped. A slot with an empty entry and no description
    // reads "|?" and stays, and a slot skipped in the middle would show as "?|?".
    std::string untouched = std::string(UNTOUCHED) + "|" + UNTOUCHED;
    while (!slots.empty() && slots.back() == untouched) slots.pop_back();
    return slots;
  }

  // What must hold after any load: the file closed, every text terminated
  // inside its slot, the values and the rest of the shell state untouched.
  void expect_nothing_outside_entries_and_descriptions(const std::string& what) {
    EXPECT_EQ(fake->open_files, 0) << what;
    for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
      // The search is bounded by the slot's size, as a text without its terminator would lead a
      // plain string comparison on into the next slot.
      EXPECT_NE(std::memchr(shell.options.entry[slot], '\0', OPTION_TEXT_SIZE), nullptr) << what;
      EXPECT_NE(std::memchr(shell.options.description[slot], '\0', OPTION_TEXT_SIZE), nullptr)
          << what;
      EXPECT_STREQ(shell.options.value[slot], UNTOUCHED) << what << " slot " << slot;
    }
    EXPECT_STREQ(shell.command_line, OTHER_FIELDS) << what;
    EXPECT_STREQ(shell.input_name, OTHER_FIELDS) << what;
    EXPECT_STREQ(shell.output_name, OTHER_FIELDS) << what;
  }
};

// In the table, mode0 is the result for file selection and mode1 the one for the menu. A '-'
// anywhere inside an entry counts as a mark, so "x 0 a-b" gives 1, while the '-' that opens an
// entry does not: "-x 0 a." gives 2. An entry without '.' runs on into the next one and takes in
// its '-'. Only the letter right after '#' selects the section, in lower case: "#cxyz" is found,
// "#C" is not. Entries are put in lower case, descriptions keep theirs.
TEST_F(OptionsReaderTest, ResultsPrintedTextsAndTable) {
  struct Case {
    const char* name;
    std::optional<std::string> file;
    int mode0;
    int mode1;
    std::string printed0;
    std::string printed1;
    std::vector<std::string> slots;
  } cases[] = {
      {"no file", std::nullopt, 2, 2, "", NO_FILE_LINES, {}},
      {"no section", "#o\n-x 0 a.\n~\n", 2, 0, INVALID, INVALID, {}},
      {"longer header word", "#cxyz\n-x 0 a.\n~\n", 2, 1, "", "", {"x 0 a|?"}},
      {"upper-case header", "#C\n-x 0 a.\n~\n", 2, 0, INVALID, INVALID, {}},
      {"header inside another section",
       "#o\n=see #c! -z 1 zed.\n~\n#c\n-y 0 b.\n~\n",
       2,
       1,
       "",
       "",
       {"z 1 zed|?"}},
      {"header at the end, one line end", "#o\n-x 0 a.\n~\n#c\n", 2, 0, INVALID, INVALID, {}},
      {"header at the end, no line end", "#o\n~\n#c", 2, 0, INVALID, INVALID, {}},
      {"header at the end, two line ends", "#c\n\n", 2, 0, "", "", {}},
      {"empty section", "#c\n~\n-x 0 a.\n", 2, 1, "", "", {}},
      {"end of file without '~'",
       "#c\n-x 0 a.\n-y -1 b.\n=B!\n",
       1,
       0,
       "",
       "",
       {"x 0 a|?", "y -1 b|B"}},
      {"first of two sections without '~'",
       "#c\n-x 0 a.\n#o\n-y 0 b.\n~\n#c\n-z 0 c.\n~\n",
       2,
       1,
       "",
       "",
       {"x 0 a|?", "y 0 b|?"}},
      {"case",
       "#c\n-L 1 Listing.\n=Name of the List\nFile!\n~\n",
       2,
       1,
       "",
       "",
       {"l 1 listing|Name of the List\nFile"}},
      {"'-' inside an unmarked entry", "#c\n-x 0 a-b.\n~\n", 1, 1, "", "", {"x 0 a-b|?"}},
      {"marked entry", "#c\n-y -2 two names.\n~\n", 1, 1, "", "", {"y -2 two names|?"}},
      {"'-' and '.' alone", "#c\n-.\n-y 0 b.\n~\n", 2, 1, "", "", {"|?", "y 0 b|?"}},
      {"two descriptions",
       "#c\n-x 1 a.\n\n\n=first!\n\n\n=second!\n~\n",
       2,
       1,
       "",
       "",
       {"x 1 a|second"}},
      {"description before the first entry", "#c\n=lost!\n-x 1 a.\n~\n", 2, 1, "", "", {"x 1 a|?"}},
      {"LF line ends",
       "#c\n-x 1 a.\n=one\ntwo!\n-y 0 b.\n~\n",
       2,
       1,
       "",
       "",
       {"x 1 a|one\ntwo", "y 0 b|?"}},
      {"CR LF line ends",
       "#c\r\n-x 1 a.\r\n=one\r\ntwo!\r\n-y 0 b.\r\n~\r\n",
       2,
       1,
       "",
       "",
       {"x 1 a|one\ntwo", "y 0 b|?"}},
      {"lone CR", "#c\n-x 1 a\rb.\n=c\rd!\n~\n", 2, 1, "", "", {"x 1 a\rb|c\rd"}},
      {"Ctrl-Z between entries", "#c\n-x 0 a.\n\x1a-y -0 b.\n~\n", 2, 0, "", "", {"x 0 a|?"}},
      {"Ctrl-Z inside an entry",
       "#c\n-x 0 ab\x1a"
       "cd.\n~\n",
       2,
       0,
       "",
       "",
       {"x 0 ab|?"}},
      {"Ctrl-Z inside a description",
       "#c\n-x 1 a.\n=de\x1a"
       "f!\n~\n",
       2,
       0,
       "",
       "",
       {"x 1 a|de"}},
      {"entry without '.'", "#c\n-x 0 a\n-y 0 b.\n~\n", 1, 1, "", "", {"x 0 a\n-y 0 b|?"}},
      {"'~' and '.' inside a description",
       "#c\n-x 1 a.\n=a~b. c!\n~\n",
       2,
       1,
       "",
       "",
       {"x 1 a|a~b. c"}},
      {"stray '-' in text", "#c\nsome - text.\n~\n", 2, 1, "", "", {" text|?"}},
      {"8-bit characters",
       "#c\n-\xc9 0 \xff.\n=\xe9\xff!\n~\n",
       2,
       1,
       "",
       "",
       {"\xc9 0 \xff|\xe9\xff"}},
      {"long word before the header",
       std::string(10000, 'w') + " #c\n-x 0 a.\n~\n",
       2,
       1,
       "",
       "",
       {"x 0 a|?"}},
      {"long header word",
       "#c" + std::string(300, 'y') + "\n-x 0 a.\n~\n",
       2,
       1,
       "",
       "",
       {"x 0 a|?"}},
  };
  // Both modes must leave the same slots. In the case "end of file without '~'", the "-1" of the
  // second entry gives file selection 1, the missing '~' gives the menu 0, and both entries are in
  // the table either way.
  for (const Case& c : cases) {
    set_file(c.file);
    std::string printed;
    EXPECT_EQ(load(LoadMode::FILE_SELECTION, &printed), c.mode0) << c.name;
    EXPECT_EQ(printed, c.printed0) << c.name;
    EXPECT_EQ(written_slots(), c.slots) << c.name;
    expect_nothing_outside_entries_and_descriptions(c.name);

    EXPECT_EQ(load(LoadMode::OPTION_MENU, &printed), c.mode1) << c.name;
    EXPECT_EQ(printed, c.printed1) << c.name;
    EXPECT_EQ(written_slots(), c.slots) << c.name;
    expect_nothing_outside_entries_and_descriptions(c.name);
  }
}

// A device or a FIFO named as the options list file could feed the reader
// for ever: it is read as no file at all.
TEST_F(OptionsReaderTest, FileThatIsNoRegularFileCountsAsMissing) {
  for (LoadMode mode : {LoadMode::FILE_SELECTION, LoadMode::OPTION_MENU}) {
    std::string missing_printed;
    set_file(std::nullopt);
    int missing = load(mode, &missing_printed);
    std::string device_printed;
    // The section is a good one, so that reading it would show: the menu would get 1 and no
    // message in place of 2 and NO_FILE_LINES.
    set_file("#c\n-x 0 a.\n~\n");
    fake->devices = {OPTIONS_FILE_NAME};
    EXPECT_EQ(load(mode, &device_printed), missing) << static_cast<int>(mode);
    EXPECT_EQ(device_printed, missing_printed) << static_cast<int>(mode);
    // The next round measures a plain missing file first, so the name must not still count as a
    // device.
    fake->devices.clear();
  }
}

TEST_F(OptionsReaderTest, EntriesAfterTheTwentiethAreDropped) {
  std::string file = "#c\n";
  std::vector<std::string> expected;
  // One entry for each slot, lettered from 'a': slot 0 is to hold "a 0 e0|d0". With the table
  // full, the "-u" and "-v" entries below find no slot.
  for (int i = 0; i < OPTION_SLOTS; ++i) {
    std::string n = std::to_string(i);
    file += "-" + std::string(1, static_cast<char>('a' + i)) + " 0 e" + n + ".\n=d" + n + "!\n";
    expected.push_back(std::string(1, static_cast<char>('a' + i)) + " 0 e" + n + "|d" + n);
  }
  // Marked, with descriptions: none of it may reach the table or the result.
  file += "-u -1 extra.\n=extra!\n-v -1 more.\n=more!\n~\n";
  set_file(file);
  std::string printed;
  EXPECT_EQ(load(LoadMode::FILE_SELECTION, &printed), OPTIONS_UNMARKED);
  EXPECT_EQ(written_slots(), expected);
  // The menu still gets "listed", because the reader goes on through the dropped entries to the
  // '~'.
  EXPECT_EQ(load(LoadMode::OPTION_MENU, &printed), OPTIONS_LISTED);
  EXPECT_EQ(written_slots(), expected);
  expect_nothing_outside_entries_and_descriptions("21 entries");
}

TEST_F(OptionsReaderTest, TextsAreCutAtSeventyNineCharacters) {
  for (std::size_t length : {78u, 79u, 80u, 300u}) {
    // "x 1 " takes four characters, so the whole entry is LENGTH long. At 80 it has 76 'e's, of
    // which 75 are kept.
    std::string entry = "x 1 " + std::string(length - 4, 'e');
    std::string description(length, 'D');
    set_file("#c\n-" + entry + ".\n=" + description + "!\n-z 0 next.\n=Next!\n~\n");
    std::size_t kept = length < 79 ? length : 79;
    // The second entry must arrive whole: the part cut off has to be read up to its '.' or '!',
    // not taken for something new.
    std::vector<std::string> expected = {entry.substr(0, kept) + "|" + description.substr(0, kept),
                                         "z 0 next|Next"};
    std::string printed;
    EXPECT_EQ(load(LoadMode::OPTION_MENU, &printed), OPTIONS_LISTED) << length;
    EXPECT_EQ(written_slots(), expected) << length;
    expect_nothing_outside_entries_and_descriptions(std::to_string(length));
  }
}

TEST_F(OptionsReaderTest, ReloadRewritesTextsAndKeepsValuesAndLaterSlots) {
  set_file("#c\n-i -1 input.\n=Input file!\n-o 1 output.\n~\n");
  // This test calls design_load itself, since load() would mark the table again and wipe out the
  // values whose survival is checked.
  clear_option_table(shell.options);
  EXPECT_EQ(design_load(LoadMode::FILE_SELECTION), OPTIONS_MAY_BE_MARKED);
  copy_string(shell.options.value[0], "in.pld ");
  copy_string(shell.options.value[1], "out.jed ");
  // Slot 5 lies past the two entries of the file. A load writes only the slots it has entries for,
  // so old texts further on stay until clear_option_table() is called.
  copy_string(shell.options.entry[5], "s 0 stale");
  copy_string(shell.options.description[5], "Stale");
  copy_string(shell.options.value[5], "#");

  // The file is read afresh: the changed texts arrive.
  fake->files[OPTIONS_FILE_NAME] = "#c\n-i -1 Source.\n=Source file!\n-o 1 dest.\n=Dest!\n~\n";
  EXPECT_EQ(design_load(LoadMode::OPTION_MENU), OPTIONS_LISTED);
  // "Source" arrives in lower case here, while the description below keeps its capital.
  EXPECT_STREQ(shell.options.entry[0], "i -1 source");
  EXPECT_STREQ(shell.options.description[0], "Source file");
  EXPECT_STREQ(shell.options.entry[1], "o 1 dest");
  EXPECT_STREQ(shell.options.description[1], "Dest");
  EXPECT_STREQ(shell.options.value[0], "in.pld ");
  EXPECT_STREQ(shell.options.value[1], "out.jed ");
  EXPECT_STREQ(shell.options.entry[5], "s 0 stale");
  EXPECT_STREQ(shell.options.description[5], "Stale");
  EXPECT_STREQ(shell.options.value[5], "#");
  EXPECT_EQ(fake->open_files, 0);
}

TEST_F(OptionsReaderTest, ClearEmptiesEveryText) {
  // SetUp has put "?" in every text, so the empty strings found below can only come from this
  // call.
  clear_option_table(shell.options);
  for (int slot = 0; slot < OPTION_SLOTS; ++slot) {
    EXPECT_STREQ(shell.options.entry[slot], "");
    EXPECT_STREQ(shell.options.description[slot], "");
    EXPECT_STREQ(shell.options.value[slot], "");
  }
}

TEST_F(OptionsReaderTest, HostileFilesStayInsideTheTable) {
  struct Case {
    const char* name;
    std::string file;
    int mode0;
    std::vector<std::string> slots;
  } cases[] = {
      {"a megabyte of '-'", "#c\n" + std::string(1 << 20, '-'), 1, {std::string(79, '-') + "|?"}},
      {"a megabyte of '='", "#c\n" + std::string(1 << 20, '='), 2, {}},
      {"a megabyte of '#'", std::string(1 << 20, '#'), 2, {}},
      {"many small entries", "#c\n" + repeat("-.=d!", 200000), 2,
       std::vector<std::string>(OPTION_SLOTS, "|d")},
  };
  // In the first case one '-' opens the entry and the rest are its text, which is cut at 79 and
  // counts as marked. The '=' run has no entry to describe, so nothing is stored. The '#' run
  // never makes a "#c" header. Each "-.=d!" is an empty entry described as "d", and only the first
  // ones find a slot.
  for (const Case& c : cases) {
    set_file(c.file);
    std::string printed;
    EXPECT_EQ(load(LoadMode::FILE_SELECTION, &printed), c.mode0) << c.name;
    EXPECT_EQ(written_slots(), c.slots) << c.name;
    expect_nothing_outside_entries_and_descriptions(c.name);
  }
}

TEST_F(OptionsReaderTest, RandomBytesStayInsideTheTable) {
  // The seed is fixed, so a round that fails fails again with the same bytes.
  std::mt19937 random(2024);
  for (int round = 0; round < 40; ++round) {
    std::string bytes(1 << 14, '\0');
    for (char& byte : bytes) {
      byte = static_cast<char>(random() & 0xFF);
      // Without '~' and Ctrl-Z the reader goes through all of the bytes.
      if (round % 2 == 0 && (byte == '~' || byte == '\x1a')) byte = '-';
    }
    // Half the rounds have a section to read; the others only the search.
    set_file(round % 2 == 0 ? "#c\n" + bytes : bytes);
    std::string printed;
    // Rounds 0 and 1 of every four use file selection, 2 and 3 the menu, so each mode meets files
    // with a section and files without the header put in front.
    int result = load(round % 4 < 2 ? LoadMode::FILE_SELECTION : LoadMode::OPTION_MENU, &printed);
    EXPECT_TRUE(result >= 0 && result <= 2) << round;
    expect_nothing_outside_entries_and_descriptions("round " + std::to_string(round));
  }
}

// Hears of everything and keeps none of it: with it the reader reads every
// character one by one, without it in bulk.
class SilentObserver : public OptionsReadObserver {
 public:
  void word_read(const WordRead&) override {}
  void text_characters(const char*, std::size_t) override {}
  void text_read(const OptionTextRead&) override {}
  void section_ended(bool, long, long) override {}
};

TEST_F(OptionsReaderTest, DroppedTextReadInBulkEndsWhereEachCharacterWould) {
  std::string twenty = "#c\n";
  // Fills every slot, so that the "-u" entry following in some of the cases is dropped text.
  for (int i = 0; i < OPTION_SLOTS; ++i) twenty += "-k 0 e.\n=d!\n";
  const std::size_t block = TextStream::BUFFER_SIZE;
  // A text one whole block long cannot end in the block it starts in, so the reader has to refill
  // its buffer in the middle of it. In the CR LF case the bytes before the CR add up to block - 1,
  // which makes the CR the last byte of one block and the LF the first of the next.
  std::string pad(block, 'p');
  struct Case {
    const char* name;
    std::string file;
    int selection;  // the result of each mode
    int menu;
  } cases[] = {
      {"a Ctrl-Z in a dropped entry", twenty + "-u " + pad + "\x1a.\n~\n", OPTIONS_UNMARKED,
       OPTIONS_NOTHING_TO_LIST},
      {"a Ctrl-Z in a cut description", "#c\n-k 0 e.\n=" + pad + "\x1a!~", OPTIONS_UNMARKED,
       OPTIONS_NOTHING_TO_LIST},
      {"a CR LF across the block before the end",
       twenty + "-u " + std::string(block - twenty.size() - 4, 'x') + "\r\n.\n~\n",
       OPTIONS_UNMARKED, OPTIONS_LISTED},
      {"the end at the first byte of a block", "#c\n-k 0 " + pad.substr(7) + ".=d!-z 1 z.~",
       OPTIONS_UNMARKED, OPTIONS_LISTED},
      {"a '~' inside dropped text", twenty + "-u ~.\n=~!~", OPTIONS_UNMARKED, OPTIONS_LISTED},
  };
  for (const Case& c : cases) {
    set_file(c.file);
    std::string printed;
    EXPECT_EQ(load(LoadMode::FILE_SELECTION, &printed), c.selection) << c.name;
    std::vector<std::string> bulk = written_slots();
    EXPECT_EQ(load(LoadMode::OPTION_MENU, &printed), c.menu) << c.name;
    // design_load does not mark the table. Without this the slots of the load before would still
    // be there and would hide whatever the observed load failed to write.
    mark_table();
    SilentObserver observer;
    EXPECT_EQ(design_load(LoadMode::OPTION_MENU, &observer), c.menu) << c.name;
    EXPECT_EQ(written_slots(), bulk) << c.name;
  }
}

// There are no expected values here: the load without an observer and the one with it check each
// other, in both modes.
TEST_F(OptionsReaderTest, RandomTextsReadAsWithAnObserver) {
  std::mt19937 random(15);
  // The space after \x1a also ends the hex escape, which would otherwise take the letters a to f
  // that follow as more digits. The NUL at the end of the array is left out of the draw.
  const char pieces[] = "-.=!~\r\n\x1a abcdefghijklmnopqrstuvwxyz";
  for (int round = 0; round < 40; ++round) {
    std::string file = "#c\n";
    // Three buffers' worth of text makes the reader refill its buffer at least twice, unless the
    // section ends earlier.
    while (file.size() < 3 * TextStream::BUFFER_SIZE) {
      // Long runs of one letter cross the block boundaries now and then.
      char piece = pieces[random() % (sizeof pieces - 1)];
      std::size_t times = random() % 8 == 0 ? random() % 300 : 1;
      // About one end of the section or text in a file, so most reach a block's end.
      if (piece == '~' || piece == '\x1a') times = random() % 150 == 0 ? 1 : 0;
      file.append(times, piece);
    }
    set_file(file);
    for (LoadMode mode : {LoadMode::FILE_SELECTION, LoadMode::OPTION_MENU}) {
      mark_table();
      int bulk = design_load(mode);
      std::vector<std::string> bulk_slots = written_slots();
      // Both loads must start from the same marks, or a slot that only the first one wrote would
      // look equal.
      mark_table();
      SilentObserver observer;
      EXPECT_EQ(design_load(mode, &observer), bulk) << round;
      EXPECT_EQ(written_slots(), bulk_slots) << round;
    }
  }
}

}  // namespace
}  // namespace druv
