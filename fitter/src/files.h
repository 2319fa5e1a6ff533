// Whole files in and out: an output is written beside its place under a
// temporary name and renamed at the end, so that nothing half-written is
// ever left where the output goes.
#pragma once

#include <string>
#include <vector>

namespace galfit {

// Throws Refusal when PATH cannot be read.
std::string read_file(const std::string& path, const std::string& what);
// Throws Refusal when PATH cannot be written; a failed write leaves PATH
// as it was.
void write_file_whole(const std::string& path, const std::string& text);
// The lines of TEXT, each without what follows a '#' on it: line N of the
// text is element N - 1.
std::vector<std::string> uncommented_lines(const std::string& text);
// Whether A and B name the same existing file.
bool same_file(const std::string& a, const std::string& b);

}  // namespace galfit
