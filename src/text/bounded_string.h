// The one way to write into a fixed character buffer: every helper takes
// the buffer with its size and never writes past it.
#ifndef DRUV_TEXT_BOUNDED_STRING_H_
#define DRUV_TEXT_BOUNDED_STRING_H_

#include <cstddef>
#include <cstring>

namespace druv {

// Copies SOURCE into DESTINATION when it fits whole with its terminator;
// otherwise leaves DESTINATION as it was.  True when copied.
inline bool copy_string(char* destination, std::size_t size, const char* source) {
  std::size_t length = std::strlen(source);
  if (length >= size) return false;
  std::memcpy(destination, source, length + 1);
  return true;
}

// Appends SOURCE to the string in DESTINATION when it fits whole;
// otherwise leaves DESTINATION as it was.  True when appended.
inline bool append_string(char* destination, std::size_t size, const char* source) {
  std::size_t used = std::strlen(destination);
  return used < size && copy_string(destination + used, size - used, source);
}

template <std::size_t N>
bool copy_string(char (&destination)[N], const char* source) {
  return copy_string(destination, N, source);
}

template <std::size_t N>
bool append_string(char (&destination)[N], const char* source) {
  return append_string(destination, N, source);
}

// 'A' to 'Z' become 'a' to 'z'; every other code stays as it is.
constexpr int lower_case(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace druv

#endif  // DRUV_TEXT_BOUNDED_STRING_H_
