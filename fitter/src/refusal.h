// The one way a step says that it cannot go on: a line that tells the
// user what and why, which the program prints after its tool's name.
#pragma once

#include <stdexcept>
#include <string>

namespace galfit {

class Refusal : public std::runtime_error {
 public:
  explicit Refusal(const std::string& line) : std::runtime_error(line) {}
};

}  // namespace galfit
