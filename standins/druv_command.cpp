// The stand-in command interpreter: "druv-command /C LINE" runs LINE with
// the POSIX shell and ends with its exit status.  Windows has an
// interpreter of its own; there this one hands the line to it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef _WIN32
#include <unistd.h>
#endif

int main(int argc, char** argv) {
  bool run_switch =
      argc == 3 && (std::strcmp(argv[1], "/C") == 0 || std::strcmp(argv[1], "/c") == 0);
  if (!run_switch) {
    std::fprintf(stderr, "usage: %s /C COMMAND-LINE\n", argc > 0 ? argv[0] : "druv-command");
    return 2;
  }
#ifdef _WIN32
  return std::system(argv[2]);
#else
  execl("/bin/sh", "sh", "-c", argv[2], static_cast<char*>(nullptr));
  std::perror("druv-command: /bin/sh");
  return 127;
#endif
}
