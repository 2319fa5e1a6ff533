/* The least the help viewer's paging costs: page_floor FILE reads FILE in
 * 64 KiB blocks up to its first '~' (or a Ctrl-Z), writes it to standard
 * error with each line end (LF, or CR LF) as CR LF, and after every 20
 * line ends writes the pause prompt and what it holds, then reads one
 * answer line from standard input a byte at a time, as DRUV must.  The
 * '~', Ctrl-Z and CRs are found with memchr, once a block and again past
 * each one found; each line is found with memchr and copied whole, its
 * CR LF after it, into the output buffer.  It does no more: no menu, no
 * section search. */
#include <fcntl.h>
#include <string.h>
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

static void put(const char *data, size_t length) {
  if (used + length > sizeof output) flush_output();
  memcpy(output + used, data, length);
  used += length;
}

static void skip_answer_line(void) {
  char byte;
  while (read(0, &byte, 1) == 1 && byte != '\n') {
  }
}

static int lines;

/* After every 20 line ends. */
static void pause_after_line(void) {
  static const char prompt[] = "\r\n<CR> to continue, S to stop: ";
  put(prompt, sizeof prompt - 1);
  flush_output();
  skip_answer_line();
  lines = 0;
}

/* LENGTH bytes of a line and its CR LF, in one go (a line longer than
 * the output buffer in two). */
static inline void put_line(const char *text, size_t length) {
  if (used + length + 2 > sizeof output) flush_output();
  if (length + 2 > sizeof output) {
    put(text, length);
    put("\r\n", 2);
  } else {
    memcpy(output + used, text, length);
    output[used + length] = '\r';
    output[used + length + 1] = '\n';
    used += length + 2;
  }
  if (++lines == PAGE_LINES) pause_after_line();
}

/* The first of the three bytes that stop plain text, or END. */
static const char *special(const char *from, const char *end) {
  static const char stops[] = {'\r', 0x1a, '~'};
  for (int i = 0; i < 3; ++i) {
    const char *found = memchr(from, stops[i], (size_t)(end - from));
    if (found) end = found;
  }
  return end;
}

int main(int argc, char **argv) {
  int fd = argc == 2 ? open(argv[1], O_RDONLY) : -1;
  if (fd < 0) return 1;
  static char input[65536];
  int cr = 0; /* a CR ended the last block */
  ssize_t got;
  while ((got = read(fd, input, sizeof input)) > 0) {
    const char *p = input, *end = input + got;
    if (cr) {
      cr = 0;
      if (*p == '\n') {
        put_line(p, 0);
        ++p;
      } else {
        put("\r", 1);
      }
    }
    while (p < end) {
      const char *stop = special(p, end);
      for (;;) {
        const char *newline = memchr(p, '\n', (size_t)(stop - p));
        if (!newline) break;
        put_line(p, (size_t)(newline - p));
        p = newline + 1;
      }
      /* The text before the stop, which ends no line. */
      put(p, (size_t)(stop - p));
      p = stop;
      if (p == end) break;
      if (*p != '\r') goto done; /* '~' or Ctrl-Z */
      if (p + 1 == end) {
        cr = 1;
        break;
      }
      if (p[1] == '\n') {
        put_line(p, 0);
        p += 2;
      } else {
        put("\r", 1);
        ++p;
      }
    }
  }
done:
  flush_output();
  close(fd);
  return 0;
}
