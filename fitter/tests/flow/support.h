// What the flow tests share: running programs, a scratch folder, files,
// and a design's netlist made by yosys.
#pragma once

#include <string>
#include <vector>

namespace galfit_test {

struct Ran {
  int status = -1;
  std::string out;  // standard output
  std::string err;  // standard error
};

// Runs ARGV (no shell) in FOLDER with standard input empty.
Ran run_program(const std::vector<std::string>& argv, const std::string& folder);

// Whether PROGRAM is on PATH.
bool have_program(const std::string& program);

// A folder of its own for a test, removed at the end.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& text) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The names of the files in the folder.
  std::vector<std::string> listing() const;

 private:
  std::string path_;
};

std::string read_text(const std::string& path);
std::string design_path(const std::string& name);   // a sample design's file
std::string fixture_path(const std::string& name);  // a hand-made fuse map
std::string galfit_binary();

// How a netlist is made from Verilog: by yosys's synth, with or without
// its ABC and optimisation passes, so that the front end meets more than
// one gate mix.
enum class Synthesis { Full, NoAbc, Prep };

// Writes NAME.opt in SCRATCH from the Verilog SOURCE with top module TOP;
// fails the test when yosys cannot.
std::string make_netlist(const Scratch& scratch, const std::string& source, const std::string& top,
                         Synthesis how = Synthesis::Full);

}  // namespace galfit_test
