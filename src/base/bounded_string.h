// The one way to write into a fixed character buffer: every helper takes
// the buffer with its size and never writes past it.
#ifndef DRUV_BASE_BOUNDED_STRING_H_
#define DRUV_BASE_BOUNDED_STRING_H_

#include <cstddef>
#include <cstring>
#include <initializer_list>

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

// Appends every one of PIECES to DESTINATION when they all fit together;
// otherwise appends none of them.  True when appended.
template <std::size_t N>
bool append_all(char (&destination)[N], std::initializer_list<const char*> pieces) {
  std::size_t length = std::strlen(destination);
  for (const char* piece : pieces) length += std::strlen(piece);
  if (length >= N) return false;
  for (const char* piece : pieces) append_string(destination, piece);
  return true;
}

// Appends LENGTH bytes of BYTES, which need hold no terminator, to the
// string of *USED bytes in DESTINATION of SIZE, when they fit with the
// terminator; otherwise leaves it as it was.  True when appended.
inline bool append_bytes(char* destination, std::size_t size, std::size_t* used, const char* bytes,
                         std::size_t length) {
  if (*used >= size || length > size - 1 - *used) return false;
  std::memcpy(destination + *used, bytes, length);
  *used += length;
  destination[*used] = '\0';
  return true;
}

// DESTINATION becomes the LENGTH bytes of BYTES as a string, when they fit
// with the terminator; otherwise it is left as it was.  True when copied.
template <std::size_t N>
bool copy_bytes(char (&destination)[N], const char* bytes, std::size_t length) {
  std::size_t used = 0;
  if (length >= N) return false;
  return append_bytes(destination, N, &used, bytes, length);
}

// A key as the unsigned code 0 to 255 that read_command_key gives for it.
constexpr int key_code(char key) { return static_cast<unsigned char>(key); }

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }

// A blank or a tab, which end a word.
constexpr bool is_blank(int c) { return c == ' ' || c == '\t'; }

// 'A' to 'Z' become 'a' to 'z'; every other code stays as it is.
constexpr int lower_case(int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

}  // namespace druv

#endif  // DRUV_BASE_BOUNDED_STRING_H_
