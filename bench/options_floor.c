/* A plain C reader of an options list file, for the options load to be
 * measured against: options_floor FILE LETTER reads FILE twice, as a tool
 * command does (once for the file selection, once for the option menu).
 * Each pass reads the file in 4 KiB blocks as a DOS text stream (CR LF is
 * one newline, Ctrl-Z ends it), finds the section tag word by word, and
 * keeps the first 79 characters of the first 20 entries and descriptions
 * up to the '~'.  It does no more than that: no prompts, no checks. */
#include <fcntl.h>
#include <unistd.h>

#define SLOTS 20
#define TEXT_SIZE 80
#define END (-1)

static char spec[SLOTS][TEXT_SIZE];
static char description[SLOTS][TEXT_SIZE];

static int fd;
static unsigned char block[4096];
static size_t next, used;
static int held = END - 1; /* a byte read after a lone CR */
static int ended;

static int raw_byte(void) {
  if (held != END - 1) {
    int byte = held;
    held = END - 1;
    return byte;
  }
  if (next == used) {
    ssize_t got = read(fd, block, sizeof block);
    if (got <= 0) return END;
    used = (size_t)got;
    next = 0;
  }
  return block[next++];
}

static int next_char(void) {
  if (ended) return END;
  int c = raw_byte();
  if (c == END || c == 0x1A) {
    ended = 1;
    return END;
  }
  if (c != '\r') return c;
  int after = raw_byte();
  if (after == '\n') return '\n';
  held = after;
  return '\r';
}

static int is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/* Reads words until one that starts with '#' and LETTER; 1 when found. */
static int find_tag(int letter) {
  for (;;) {
    int c;
    do c = next_char();
    while (is_space(c));
    if (c == END) return 0;
    int first = c, second = END;
    for (c = next_char(); c != END && !is_space(c); c = next_char())
      if (second == END) second = c;
    if (c == END) return 0;
    if (first == '#' && second == letter) return 1;
  }
}

/* Reads up to STOP into TEXT (null: dropped), keeping 79 characters. */
static void read_text(char *text, int stop, int lower) {
  int length = 0, c;
  for (c = next_char(); c != END && c != stop; c = next_char()) {
    if (text == NULL || length == TEXT_SIZE - 1) continue;
    if (lower && c >= 'A' && c <= 'Z') c += 'a' - 'A';
    text[length++] = (char)c;
  }
  if (text != NULL) text[length] = '\0';
}

static int load(const char *name, int letter) {
  fd = open(name, O_RDONLY);
  if (fd < 0) return 1;
  next = used = 0;
  held = END - 1;
  ended = 0;
  if (find_tag(letter)) {
    int slot = -1, c;
    while ((c = next_char()) != END && c != '~') {
      if (c == '-') {
        if (slot < SLOTS) ++slot;
        read_text(slot < SLOTS ? spec[slot] : NULL, '.', 1);
      } else if (c == '=') {
        read_text(slot >= 0 && slot < SLOTS ? description[slot] : NULL, '!', 0);
      }
    }
  }
  close(fd);
  return 0;
}

int main(int argc, char **argv) {
  if (argc != 3) return 2;
  if (load(argv[1], argv[2][0]) != 0 || load(argv[1], argv[2][0]) != 0) return 1;
  /* The texts are used, so that no pass can be left out. */
  return spec[0][0] == '\0' && description[0][0] == '\0' && spec[SLOTS - 1][0] == '\0' ? 3 : 0;
}
