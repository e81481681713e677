// Times Olvenna on generated ang scans beside two floors measured in the same run: reading the
// file's bytes, and a bare loop that parses the same numbers with std::from_chars.
//   OlvennaBenchmark [points-per-side (1000)] [work directory ($TMPDIR or /tmp)]
// Two scans: grains of about 20 points across, whose points share their orientation, and grains
// of one point, where nearly every point has an orientation of its own.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "EbsdScanSample.h"
#include "Timing.h"

namespace {

std::vector<char> readBytes(const std::string& path) {
  std::vector<char> bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    return bytes;
  }
  char buffer[1 << 16];
  size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  std::fclose(file);
  return bytes;
}

// Every number of every data line, as the reader sees them; the sum keeps the loop honest.
double parseNumbers(const std::vector<char>& bytes, size_t& numbers) {
  const char* p = bytes.data();
  const char* end = p + bytes.size();
  double sum = 0.0;
  numbers = 0;
  while (p < end) {
    if (*p == '#') {
      while (p < end && *p != '\n') ++p;
      ++p;
      continue;
    }
    while (p < end && *p != '\n') {
      while (p < end && (*p == ' ' || *p == '\t' || *p == '\r')) ++p;
      if (p >= end || *p == '\n') break;
      float value = 0.0f;
      const std::from_chars_result r = std::from_chars(p, end, value);
      if (r.ptr == p) {
        ++p;
        continue;
      }
      sum += value;
      ++numbers;
      p = r.ptr;
    }
    ++p;
  }
  return sum;
}

// The floors of one scan, measured in a process of their own so that their buffer never counts
// in Olvenna's peak memory.
struct Floors {
  double readSeconds = 0.0;
  double parseSeconds = 0.0;
  size_t bytes = 0;
  size_t numbers = 0;
  double checksum = 0.0;
};

int printFloors(const std::string& scan) {
  Floors floors;
  BenchmarkClock::time_point start = BenchmarkClock::now();
  const std::vector<char> content = readBytes(scan);
  floors.readSeconds = secondsSince(start);
  start = BenchmarkClock::now();
  floors.checksum = parseNumbers(content, floors.numbers);
  floors.parseSeconds = secondsSince(start);
  std::printf("%.9f %.9f %zu %zu %.17g\n", floors.readSeconds, floors.parseSeconds, content.size(),
              floors.numbers, floors.checksum);
  return content.empty() ? 1 : 0;
}

bool readFloors(const std::string& path, Floors& floors) {
  std::ifstream in(path);
  return static_cast<bool>(in >> floors.readSeconds >> floors.parseSeconds >> floors.bytes >>
                           floors.numbers >> floors.checksum);
}

// Rounds alternate between Olvenna and the floors, so that both see the same load of a shared
// machine; each figure is the best of its rounds.
bool measure(const std::string& self, const std::string& scan, const std::string& label,
             double points) {
  const std::string tiff = scan + ".tif";
  const std::string floorOutput = scan + ".floors";
  const int rounds = 9;
  BestRuns olvenna;
  Floors floors;
  double readBest = 1e300;
  double parseBest = 1e300;
  bool ok = true;
  for (int round = 0; round < rounds && ok; ++round) {
    const ChildRun run = runChild({OLVENNA_PATH, scan, tiff, "1"});
    if (run.status != 0) {
      std::fprintf(stderr, "Olvenna failed with status %d\n", run.status);
      ok = false;
      break;
    }
    olvenna.add(run);
    const ChildRun floorRun = runChild({self, "--floors", scan}, floorOutput);
    if (floorRun.status != 0 || !readFloors(floorOutput, floors)) {
      std::fprintf(stderr, "The floors failed on %s\n", scan.c_str());
      ok = false;
      break;
    }
    readBest = std::min(readBest, floors.readSeconds);
    parseBest = std::min(parseBest, floors.parseSeconds);
  }
  std::remove(tiff.c_str());
  std::remove(floorOutput.c_str());
  if (!ok) {
    return false;
  }
  std::printf("%s: %.0f points, %zu bytes, %zu numbers (checksum %.6g)\n", label.c_str(), points,
              floors.bytes, floors.numbers, floors.checksum);
  std::printf("  read the file's bytes:    %8.3f s  %12.0f points/s\n", readBest,
              points / readBest);
  std::printf("  from_chars parse loop:    %8.3f s  %12.0f points/s\n", parseBest,
              points / parseBest);
  std::printf("  Olvenna (read+IPF+TIFF):  %8.3f s  %12.0f points/s  peak memory %.1f MiB\n",
              olvenna.seconds, points / olvenna.seconds, olvenna.peakKilobytes / 1024.0);
  std::printf("  Olvenna / parse floor:    %8.2f x   (best of %d runs each)\n",
              olvenna.seconds / parseBest, rounds);
  return true;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 3 && std::strcmp(argv[1], "--floors") == 0) {
    return printFloors(argv[2]);
  }
  const int side = argc > 1 ? std::atoi(argv[1]) : 1000;
  const char* base = std::getenv("TMPDIR");
  const std::string directory =
      argc > 2 ? argv[2] : std::string(base != nullptr && *base != '\0' ? base : "/tmp");
  if (side < 1) {
    std::fprintf(stderr, "Usage: OlvennaBenchmark [points-per-side] [work directory]\n");
    return 1;
  }
  const std::string self = "/proc/self/exe";
  const double points = static_cast<double>(side) * side;
  const struct {
    int32_t grainSize;
    const char* label;
  } scans[] = {{20, "grains of 20 points"}, {1, "grains of 1 point"}};
  for (const auto& kind : scans) {
    const std::string scan = directory + "/olvenna-benchmark-" + std::to_string(getpid()) + "-" +
                             std::to_string(kind.grainSize) + ".ang";
    ebsdsample::ScanShape shape;
    shape.width = side;
    shape.height = side;
    shape.crLf = true;
    shape.grainSize = kind.grainSize;
    if (!ebsdsample::writeAngScan(scan, shape)) {
      std::fprintf(stderr, "Could not write %s\n", scan.c_str());
      std::remove(scan.c_str());
      return 1;
    }
    const std::string label =
        std::to_string(side) + " x " + std::to_string(side) + " scan, " + kind.label;
    const bool measured = measure(self, scan, label, points);
    std::remove(scan.c_str());
    if (!measured) {
      return 1;
    }
  }
  return 0;
}
