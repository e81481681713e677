#pragma once

#include <string>
#include <vector>

// One timed run of a program in a child process, so that the peak resident memory is the
// program's own.
struct ChildRun {
  int status = -1;  // exit status; -1 when it could not start or did not exit normally
  double seconds = 0.0;
  long peakKilobytes = 0;
};

// arguments[0] is the program's path; its standard output goes to stdoutPath.
ChildRun runChild(const std::vector<std::string>& arguments,
                  const std::string& stdoutPath = "/dev/null");

// The best of repeated runs of one side: the least times and the greatest peak memory.
struct BestRuns {
  double seconds = 1e30;         // the measured work alone
  double processSeconds = 1e30;  // the whole child process
  long peakKilobytes = 0;

  // workSeconds is the child's own timing of its work.
  void add(const ChildRun& run, double workSeconds);
  // A run whose work is the whole process.
  void add(const ChildRun& run) { add(run, run.seconds); }
};
