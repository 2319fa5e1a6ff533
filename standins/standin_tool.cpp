// A stand-in for one of the five design tools.  It names itself and its
// arguments on standard error and, given "-o NAME", writes a small file
// NAME, so that a tool run can be followed from the menu to the output.
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#ifndef STANDIN_TOOL_NAME
#define STANDIN_TOOL_NAME "tool"
#endif

namespace {

const char* argument_after(int argc, char** argv, const char* flag) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], flag) == 0) return argv[i + 1];
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // The same bytes as on POSIX: a line ends in "\n" alone.
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::fprintf(stderr, "%s (stand-in) called with:", STANDIN_TOOL_NAME);
  for (int i = 1; i < argc; ++i) std::fprintf(stderr, " [%s]", argv[i]);
  std::fprintf(stderr, "\n");

  const char* output = argument_after(argc, argv, "-o");
  if (output == nullptr) return 0;
  const char* input = argument_after(argc, argv, "-i");
  std::FILE* file = std::fopen(output, "w");
  if (file == nullptr) {
    std::fprintf(stderr, "%s (stand-in): cannot write %s\n", STANDIN_TOOL_NAME, output);
    return 1;
  }
  std::fprintf(file, "Written by the stand-in %s.\n", STANDIN_TOOL_NAME);
  std::fprintf(file, "Input: %s\n", input ? input : "(none given)");
  std::fprintf(file, "A real tool would put its results here.\n");
  return std::fclose(file) == 0 ? 0 : 1;
}
