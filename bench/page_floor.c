/* The least the help viewer's paging costs in system calls: page_floor FILE
 * reads FILE in 4 KiB blocks, writes it to standard error with each "\n"
 * as CR LF, and after every 20 newlines writes what it holds and reads one
 * answer line from standard input a byte at a time, as DRUV must.  It does
 * no more than that: no prompt text, no section search. */
#include <fcntl.h>
#include <unistd.h>

#define PAGE_LINES 20

static char output[8192];
static size_t used;

static void flush_output(void) {
  size_t done = 0;
  while (done < used) {
    ssize_t written = write(2, output + done, used - done);
    if (written <= 0) break;
    done += (size_t)written;
  }
  used = 0;
}

static void skip_answer_line(void) {
  char byte;
  while (read(0, &byte, 1) == 1 && byte != '\n') {
  }
}

int main(int argc, char **argv) {
  int fd = argc == 2 ? open(argv[1], O_RDONLY) : -1;
  if (fd < 0) return 1;
  char input[4096];
  int lines = 0;
  ssize_t got;
  while ((got = read(fd, input, sizeof input)) > 0) {
    for (ssize_t i = 0; i < got; ++i) {
      if (used > sizeof output - 2) flush_output();
      if (input[i] == '\n') {
        output[used++] = '\r';
        ++lines;
      }
      output[used++] = input[i];
      if (lines == PAGE_LINES) {
        flush_output();
        skip_answer_line();
        lines = 0;
      }
    }
  }
  flush_output();
  close(fd);
  return 0;
}
