/*
 * Starts a program with posix_spawn, waits for it, and fills a ChildRun from its exit status, the
 * elapsed wall time and the resource usage that wait4 returns for that one child. BestRuns then
 * folds repeated runs together.
 */
#include "ChildRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

extern char** environ;

ChildRun runChild(const std::vector<std::string>& arguments, const std::string& stdoutPath) {
  ChildRun run;
  if (arguments.empty()) {
    return run;
  }
  std::vector<char*> argv;
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, stdoutPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  // argv[0] is taken as a path, with no search of PATH. On failure run keeps its defaults, so
  // status stays -1.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    return run;
  }
  int status = 0;
  struct rusage usage {};
  // A signal can interrupt the wait, so EINTR tries again instead of reading an unset status.
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A child ended by a signal has no exit code and reports -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}

void BestRuns::add(const ChildRun& run, double workSeconds) {
  seconds = std::min(seconds, workSeconds);
  processSeconds = std::min(processSeconds, run.seconds);
  peakKilobytes = std::max(peakKilobytes, run.peakKilobytes);
}
