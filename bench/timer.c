/* Times programs side by side: each round starts every case once, in an
 * order that turns round by round, so drift in the machine's speed falls on
 * all cases alike.  Prints one line per case: the median and the smallest
 * wall time of a run, in microseconds.
 *
 *   timer ROUNDS CASE [::: CASE ...]
 *   CASE = [-n COUNT] [-i IN] [-o OUT] [-e ERR] PROGRAM [ARG ...]
 *
 * -n starts the program COUNT times, one after the other, in each run (the
 * cost of COUNT process starts); -i, -o, -e redirect its standard input,
 * output and error (default /dev/null for all three).  A program that
 * cannot be started, or ends with a status other than 0, stops the timer
 * with status 1. */
#include <errno.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

#define MAX_CASES 8
#define SEPARATOR ":::"

struct Case {
  char **argv;
  const char *in, *out, *err;
  long count;
  double *times;
};

static double now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e6 + t.tv_nsec / 1e3;
}

static int start_once(const struct Case *c) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, c->in, O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, c->out, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, c->err, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t child;
  int error = posix_spawnp(&child, c->argv[0], &files, NULL, c->argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (error != 0) {
    fprintf(stderr, "timer: cannot start %s: %s\n", c->argv[0], strerror(error));
    return -1;
  }
  int status;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fprintf(stderr, "timer: %s ended with status 0x%x\n", c->argv[0], status);
    return -1;
  }
  return 0;
}

static int compare_doubles(const void *a, const void *b) {
  double x = *(const double *)a, y = *(const double *)b;
  return (x > y) - (x < y);
}

/* Reads one CASE from ARGV, up to the separator or the end; returns the
 * index after it, or -1 on a usage error. */
static int parse_case(int argc, char **argv, int i, struct Case *c) {
  c->in = c->out = c->err = "/dev/null";
  c->count = 1;
  for (; i + 1 < argc && argv[i][0] == '-' && strlen(argv[i]) == 2; i += 2) {
    switch (argv[i][1]) {
      case 'n': c->count = strtol(argv[i + 1], NULL, 10); break;
      case 'i': c->in = argv[i + 1]; break;
      case 'o': c->out = argv[i + 1]; break;
      case 'e': c->err = argv[i + 1]; break;
      default: return -1;
    }
  }
  if (i >= argc || strcmp(argv[i], SEPARATOR) == 0 || c->count < 1) return -1;
  c->argv = argv + i;
  while (i < argc && strcmp(argv[i], SEPARATOR) != 0) ++i;
  if (i < argc) argv[i++] = NULL; /* ends this case's argument vector */
  return i;
}

int main(int argc, char **argv) {
  long rounds = argc > 1 ? strtol(argv[1], NULL, 10) : 0;
  struct Case cases[MAX_CASES];
  int n = 0;
  for (int i = 2; i < argc; ++n) {
    i = n < MAX_CASES ? parse_case(argc, argv, i, &cases[n]) : -1;
    if (i < 0) {
      n = 0; /* usage error */
      break;
    }
  }
  if (rounds < 1 || n == 0) {
    fprintf(stderr, "usage: timer ROUNDS [-n COUNT] [-i IN] [-o OUT] [-e ERR] PROGRAM [ARG ...] "
                    "[::: ...]\n");
    return 2;
  }
  for (int k = 0; k < n; ++k) {
    cases[k].times = calloc((size_t)rounds, sizeof(double));
    if (cases[k].times == NULL) return 1;
  }
  for (long r = 0; r < rounds; ++r) {
    for (int j = 0; j < n; ++j) {
      struct Case *c = &cases[(j + r) % n];
      double start = now_us();
      for (long k = 0; k < c->count; ++k) {
        if (start_once(c) != 0) return 1;
      }
      c->times[r] = now_us() - start;
    }
  }
  for (int k = 0; k < n; ++k) {
    qsort(cases[k].times, (size_t)rounds, sizeof(double), compare_doubles);
    double median = rounds % 2 ? cases[k].times[rounds / 2]
                               : (cases[k].times[rounds / 2 - 1] + cases[k].times[rounds / 2]) / 2;
    printf("%.1f %.1f\n", median, cases[k].times[0]);
  }
  return 0;
}
