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
