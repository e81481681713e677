#pragma once

#include <chrono>
#include <fstream>
#include <string>

using BenchmarkClock = std::chrono::steady_clock;

inline double secondsSince(BenchmarkClock::time_point start) {
  return std::chrono::duration<double>(BenchmarkClock::now() - start).count();
}

// A child's own timing of its work, handed to the parent in a file of one number.
inline void writeSeconds(const std::string& path, double seconds) {
  std::ofstream(path) << seconds << "\n";
}

// The number of such a file; 0 when there is none.
inline double readSeconds(const std::string& path) {
  double seconds = 0.0;
  std::ifstream(path) >> seconds;
  return seconds;
}
