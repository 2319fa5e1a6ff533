// "\n" as CR LF, the way DRUV writes every line end.
#ifndef DRUV_TESTS_CRLF_H_
#define DRUV_TESTS_CRLF_H_

#include <string>

namespace druv_test {

inline std::string crlf(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

}  // namespace druv_test

#endif  // DRUV_TESTS_CRLF_H_
