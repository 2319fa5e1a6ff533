// flowdata: answers the open flow's questions about a netlist that yosys
// wrote, or a design that nextpnr-ice40 placed, from their JSON, so that
// the wrappers never read those files by their layout.  The answer goes
// to standard output as lines of text; a refusal, its reason alone, to
// standard error, with status 1.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <sstream>
#include <string>

#include "files.h"
#include "json.h"
#include "netlist_json.h"
#include "netlist_questions.h"
#include "nextpnr_questions.h"
#include "refusal.h"

namespace flowdata {
namespace {

// Also the status when the answer cannot be written out in full, so a question ends with 0 only
// once its whole answer is written and flushed.
constexpr int kRefused = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: flowdata QUESTION FILE...\n"
    "Of a netlist in yosys's JSON:\n"
    "  ports NETLIST       the top module's ports and their bits\n"
    "  registers NETLIST   what holds state, and the clocks\n"
    "  loads NETLIST       what the flip-flops with an asynchronous load mean\n"
    "  kept NETLIST        the iCE40 cells it declares\n"
    "  memories NETLIST    how many memories it holds\n"
    "  plls SOURCE DESIGN  how the PLLs of two netlists differ\n"
    "  unoffset DESIGN NAMES\n"
    "                      DESIGN without the offsets of the wires NAMES gives (BIT NAME a line)\n"
    "  unprefix PREFIX DESIGN\n"
    "                      DESIGN with PREFIX.X named X where no other net or cell is\n"
    "Of nextpnr-ice40's results:\n"
    "  used REPORT         the logic cells, I/O cells and block RAM used\n"
    "  fmax REPORT         each clock's Fmax against its target\n"
    "  path REPORT         the longest path that no clock times\n"
    "  placed ROUTED       where the port bits, flip-flops, PLLs and RAM went\n";

// FRACTIONS goes to the parser as given: the questions that read a report (used, fmax, path) set
// it, those that read a netlist leave it false.
JsonValue read_json(const std::string& path, bool fractions = false) {
  return galfit::parse_json(galfit::read_file(path, "the JSON"), fractions);
}

Netlist read_netlist_file(const std::string& path) { return netlist_of(read_json(path)); }

// The names of NAMES, the second word of each line.
std::set<std::string> given_names(const std::string& path) {
  std::set<std::string> names;
  std::istringstream lines(galfit::read_file(path, "the names"));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string bit, name;
    // A line of fewer than two words gives no name, and words after the second are ignored: "4
    // count spare" gives count. A name given for several bits is kept once.
    if (words >> bit >> name) names.insert(name);
  }
  return names;
}

// A source that cannot be read counts as empty text instead of ending the run. loads_answer then
// finds no if to judge by and still gives its warning, in the general wording.
std::string source_text(const std::string& path) {
  try {
    return galfit::read_file(path, "the source");
  } catch (const galfit::Refusal&) {
    return "";
  }
}

// FILES is the number of arguments after the question's name. ANSWER gets them as an array and may
// index no further than FILES - 1. They need not all be files: unprefix takes a prefix first.
struct Question {
  const char* name;
  int files;
  std::string (*answer)(const char* const* files);
};

// run takes the first entry whose name matches, so names must differ. The lambdas capture nothing,
// which lets them convert to the plain function pointer in Question.
const Question kQuestions[] = {
    {"ports", 1, [](const char* const* f) { return ports_answer(read_netlist_file(f[0])); }},
    {"registers", 1,
     [](const char* const* f) { return registers_answer(read_netlist_file(f[0])); }},
    {"loads", 1,
     [](const char* const* f) { return loads_answer(read_netlist_file(f[0]), source_text); }},
    {"kept", 1, [](const char* const* f) { return kept_answer(read_netlist_file(f[0])); }},
    {"memories", 1, [](const char* const* f) { return memories_answer(read_netlist_file(f[0])); }},
    {"plls", 2,
     [](const char* const* f) {
       return plls_answer(read_netlist_file(f[0]), read_netlist_file(f[1]));
     }},
    {"unoffset", 2,
     [](const char* const* f) {
       return json_text(without_offsets(read_json(f[0]), given_names(f[1])));
     }},
    {"unprefix", 2,
     [](const char* const* f) { return json_text(without_prefix(read_json(f[1]), f[0])); }},
    {"used", 1, [](const char* const* f) { return used_answer(read_json(f[0], true)); }},
    {"fmax", 1, [](const char* const* f) { return fmax_answer(read_json(f[0], true)); }},
    {"path", 1, [](const char* const* f) { return untimed_path_answer(read_json(f[0], true)); }},
    {"placed", 1, [](const char* const* f) { return placed_answer(read_netlist_file(f[0])); }},
};

int run(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    std::fputs(kUsageText, stdout);
    return 0;
  }
  for (const Question& question : kQuestions) {
    if (argc < 2 || std::strcmp(argv[1], question.name) != 0) continue;
    // The 2 stands for the program and the question: plls with its two files makes argc 4. A wrong
    // count ends the search and gives the usage.
    if (argc != question.files + 2) break;
    // Built whole before anything is printed, so a refusal leaves standard output empty.
    std::string answer;
    try {
      answer = question.answer(argv + 2);
    } catch (const galfit::Refusal& refusal) {
      std::fprintf(stderr, "%s\n", refusal.what());
      return kRefused;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "%s\n", error.what());
      return kRefused;
    }
    // stdio buffers the text, so a full disk may show only at the flush; the write and the flush
    // are both checked.
    if (std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size() ||
        std::fflush(stdout) != 0) {
      std::fprintf(stderr, "could not write the answer: %s\n", std::strerror(errno));
      return kRefused;
    }
    return 0;
  }
  std::fputs(kUsageText, stderr);
  return kUsage;
}

}  // namespace
}  // namespace flowdata

int main(int argc, char** argv) { return flowdata::run(argc, argv); }
