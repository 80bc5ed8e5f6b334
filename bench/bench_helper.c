/* Two measurements the benchmark needs at C speed, without an interpreter's
   own cost in the figures:
     bench_helper floor LIST      reads every "in PATH" file of LIST and writes
                                  every "out SIZE PATH" file with SIZE bytes:
                                  the I/O that any Makefile generator must do;
     bench_helper rename LIST     the same, each output written under a
                                  temporary name and renamed into place;
     bench_helper spawn N PROG... runs PROG with its arguments N times, one
                                  after the other, with standard output to
                                  /dev/null, and prints the mean time of one
                                  run in microseconds (it stops at the first
                                  run that does not end with status 0);
     bench_helper run PROG...     runs PROG once, standard output and error to
                                  /dev/null, and prints its wall seconds, its
                                  own peak resident kilobytes, its exit status
                                  and its CPU seconds. Started from this small
                                  process, the peak is the program's: a child
                                  forked from a large interpreter counts the
                                  interpreter's pages until it replaces
                                  itself. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

static char buffer[1 << 20];

static void die(const char *what, const char *path) {
  fprintf(stderr, "bench_helper: %s %s\n", what, path);
  exit(1);
}

static void read_whole(const char *path) {
  int fd = open(path, O_RDONLY);
  if (fd < 0) die("cannot open", path);
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) {
  }
  if (n < 0) die("cannot read", path);
  close(fd);
}

static void write_whole(const char *path, long size) {
  int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) die("cannot create", path);
  while (size > 0) {
    long chunk = size < (long)sizeof buffer ? size : (long)sizeof buffer;
    ssize_t n = write(fd, buffer, (size_t)chunk);
    if (n <= 0) die("cannot write", path);
    size -= n;
  }
  if (close(fd) != 0) die("cannot close", path);
}

static int floor_run(const char *list, int rename_into_place) {
  FILE *f = fopen(list, "r");
  if (f == NULL) die("cannot open", list);
  memset(buffer, '#', sizeof buffer);
  char line[8192];
  while (fgets(line, sizeof line, f) != NULL) {
    line[strcspn(line, "\n")] = '\0';
    if (strncmp(line, "in ", 3) == 0) {
      read_whole(line + 3);
    } else if (strncmp(line, "out ", 4) == 0) {
      char *end;
      long size = strtol(line + 4, &end, 10);
      if (rename_into_place) {
        char temporary[8300];
        snprintf(temporary, sizeof temporary, "%s.tmp", end + 1);
        write_whole(temporary, size);
        if (rename(temporary, end + 1) != 0) die("cannot rename", temporary);
      } else {
        write_whole(end + 1, size);
      }
    }
  }
  fclose(f);
  return 0;
}

static int spawn_run(int count, char **argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  struct timespec start, stop;
  clock_gettime(CLOCK_MONOTONIC, &start);
  for (int i = 0; i < count; i++) {
    pid_t pid;
    if (posix_spawn(&pid, argv[0], &actions, NULL, argv, environ) != 0) die("cannot run", argv[0]);
    int status;
    if (waitpid(pid, &status, 0) != pid) die("cannot wait for", argv[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) die("failed:", argv[0]);
  }
  clock_gettime(CLOCK_MONOTONIC, &stop);
  double total = (stop.tv_sec - start.tv_sec) * 1e6 + (stop.tv_nsec - start.tv_nsec) / 1e3;
  printf("%.1f\n", total / count);
  return 0;
}

static int measured_run(char **argv) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  struct timespec start, stop;
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], &actions, NULL, argv, environ) != 0) die("cannot run", argv[0]);
  int status;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) die("cannot wait for", argv[0]);
  clock_gettime(CLOCK_MONOTONIC, &stop);
  double seconds = (stop.tv_sec - start.tv_sec) + (stop.tv_nsec - start.tv_nsec) / 1e9;
  double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
               usage.ru_stime.tv_usec / 1e6;
  int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  printf("%.6f %ld %d %.6f\n", seconds, usage.ru_maxrss, code, cpu);
  return 0;
}

int main(int argc, char **argv) {
  if (argc == 3 && strcmp(argv[1], "floor") == 0) return floor_run(argv[2], 0);
  if (argc == 3 && strcmp(argv[1], "rename") == 0) return floor_run(argv[2], 1);
  if (argc >= 4 && strcmp(argv[1], "spawn") == 0) return spawn_run(atoi(argv[2]), argv + 3);
  if (argc >= 3 && strcmp(argv[1], "run") == 0) return measured_run(argv + 2);
  fprintf(stderr,
          "usage: bench_helper floor|rename LIST | bench_helper spawn N PROGRAM [ARGUMENT...]"
          " | bench_helper run PROGRAM [ARGUMENT...]\n");
  return 2;
}
