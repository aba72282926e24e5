/*
 * Forks children that do a piece of work at the same time, and turns the way they end into a count
 * of failures. A pipe holds them back until the last fork, and the parent then waits for them in
 * turn. Two small helpers supply the id of a finished process and build a file name from such an
 * id.
 */
#include "support/processes.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace lum::test {

int FailuresInProcesses(int count, const std::function<bool(int)>& work) {
  // The children wait until the parent closes its end of the pipe, which it does once all of them exist.
  int start[2];
  if (pipe(start) != 0) throw std::runtime_error("cannot make a pipe");
  std::vector<pid_t> children;
  int failures = 0;
  for (int i = 0; i < count; ++i) {
    const pid_t child = fork();
    if (child < 0) {
      ++failures;
      continue;
    }
    if (child == 0) {
      // The child must drop its own copy of the write end, or its read would wait for ever.
      close(start[1]);
      char ignored;
      // End of file reads as 0; an error gives -1 and counts as a failure.
      const bool started = read(start[0], &ignored, 1) == 0;
      bool succeeded = false;
      try {
        succeeded = started && work(i);
      } catch (...) {
      }
      _exit(succeeded ? 0 : 1);
    }
    children.push_back(child);
  }
  close(start[0]);
  close(start[1]);
  for (const pid_t child : children) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failures;
  }
  return failures;
}

int StoppedProcess() {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("cannot start a process");
  if (child == 0) _exit(0);
  int status = 0;
  // Waiting also reaps the child, so that its id no longer belongs to a process.
  if (waitpid(child, &status, 0) != child) throw std::runtime_error("cannot wait for a process");
  return child;
}

std::string TemporaryName(std::string_view stem, int process, unsigned count) {
  char suffix[32];
  // Process 255 with count 16 gives ".ff.10".
  std::snprintf(suffix, sizeof suffix, ".%x.%x", static_cast<unsigned>(process), count);
  return std::string(stem) + suffix;
}

}  // namespace lum::test
