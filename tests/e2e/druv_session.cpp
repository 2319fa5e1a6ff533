/*
 * Gives a test its own folder, runs druv in it and hands back what druv wrote. Building a
 * Workspace makes the folder first and then the default environment, which a test may change
 * before it calls run(). That call puts the script in a file, lets the platform's run_druv() start
 * the program and wait for its end, and reads both output files back. Command lines that go
 * through the recording interpreter come back by way of a log in the same folder.
 */
#include "druv_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "druv_session_internal.h"

namespace druv_test {

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_whole(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string main_menu() {
  return crlf(
      "DRUV V2.2 1987\t\t\tMain Menu\t\tRelease A.01\n\n"
      "Operations : C : Logic Compiler      "
      "System Operations : R : Run OS Commands\n"
      "             O : Optimizer           "
      "                    E : Exit to OS\n"
      "             J : JEDEC Output/List Equations"
      "             H : Help\n"
      "             T : Test Vector Generator\n"
      "             S : Simulator\n\n");
}

void expect_session(const SessionResult& result, const std::string& stderr_bytes,
                    const std::string& what) {
  EXPECT_EQ(result.err, stderr_bytes) << what;
  EXPECT_EQ(result.out, "") << what;
  EXPECT_EQ(result.status, 0) << what;
  EXPECT_FALSE(result.timed_out) << what;
}

Workspace::Workspace() : path_(make_scratch_directory()) {
  // Set here rather than in the initializer list: environment is declared before path_, so there
  // it would be made from a path that does not exist yet.
  environment = default_environment(*this);
}

Workspace::~Workspace() {
  std::error_code ignored;  // leftovers in the temporary folder do no harm
  std::filesystem::remove_all(path_, ignored);
}

void Workspace::write_file(const std::string& name, const std::string& content) const {
  write_whole(file_path(name), content);
}

std::string Workspace::read_file(const std::string& name) const {
  return read_whole(file_path(name));
}

bool Workspace::exists(const std::string& name) const {
  std::error_code error;
  // symlink_status() does not follow links, so a link that points to nothing still counts as
  // existing.
  return std::filesystem::symlink_status(file_path(name), error).type() !=
         std::filesystem::file_type::not_found;
}

std::vector<std::string> Workspace::commands_run() const {
  std::vector<std::string> lines;
  std::istringstream log(exists(RECORD_FILE) ? read_file(RECORD_FILE) : "");
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

SessionResult Workspace::run(const std::string& script, InputKind input,
                             int timeout_seconds) const {
  SessionFiles files{file_path(".druv-test-input"), file_path(".druv-test-stderr"),
                     file_path(".druv-test-stdout")};
  write_whole(files.input, script);
  SessionResult result = run_druv(*this, files, script, input, timeout_seconds);
  // Read only now, when the child has ended.
  result.err = read_whole(files.err);
  result.out = read_whole(files.out);
  return result;
}

}  // namespace druv_test
