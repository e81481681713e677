// Times Olvenna on a generated ang scan beside two floors measured in the same run: reading the
// file's bytes, and a bare loop that parses the same numbers with std::from_chars.
//   OlvennaBenchmark [points-per-side (1000)] [work directory ($TMPDIR or /tmp)]
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "EbsdScanSample.h"


namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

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

}  // namespace

int main(int argc, char* argv[]) {
  const int side = argc > 1 ? std::atoi(argv[1]) : 1000;
  const char* base = std::getenv("TMPDIR");
  const std::string directory =
      argc > 2 ? argv[2] : std::string(base != nullptr && *base != '\0' ? base : "/tmp");
  if (side < 1) {
    std::fprintf(stderr, "Usage: OlvennaBenchmark [points-per-side] [work directory]\n");
    return 1;
  }
  const std::string scan = directory + "/olvenna-benchmark-" + std::to_string(getpid()) + ".ang";
  const std::string tiff = scan + ".tif";
  ebsdsample::ScanShape shape;
  shape.width = side;
  shape.height = side;
  shape.crLf = true;
  if (!ebsdsample::writeAngScan(scan, shape)) {
    std::fprintf(stderr, "Could not write %s\n", scan.c_str());
    return 1;
  }
  const double points = static_cast<double>(side) * side;
  const int rounds = 5;

  // Olvenna runs first: a child started from this process counts its memory in the peak
  // until it replaces itself, so the floors' buffer must not exist yet.
  ChildRun best;
  best.seconds = 1e300;
  long peak = 0;
  for (int round = 0; round < rounds; ++round) {
    const ChildRun run = runChild({OLVENNA_PATH, scan, tiff, "1"});
    if (run.status != 0) {
      std::fprintf(stderr, "Olvenna failed with status %d\n", run.status);
      std::remove(scan.c_str());
      std::remove(tiff.c_str());
      return 1;
    }
    if (run.seconds < best.seconds) {
      best = run;
    }
    peak = std::max(peak, run.peakKilobytes);
  }
  double readBest = 1e300;
  double parseBest = 1e300;
  size_t bytes = 0;
  size_t numbers = 0;
  double checksum = 0.0;
  for (int round = 0; round < rounds; ++round) {
    Clock::time_point start = Clock::now();
    const std::vector<char> content = readBytes(scan);
    readBest = std::min(readBest, secondsSince(start));
    bytes = content.size();
    start = Clock::now();
    checksum = parseNumbers(content, numbers);
    parseBest = std::min(parseBest, secondsSince(start));
  }
  std::remove(scan.c_str());
  std::remove(tiff.c_str());

  std::printf("scan: %d x %d = %.0f points, %zu bytes, %zu numbers (checksum %.6g)\n", side, side,
              points, bytes, numbers, checksum);
  std::printf("read the file's bytes:    %8.3f s  %12.0f points/s\n", readBest, points / readBest);
  std::printf("from_chars parse loop:    %8.3f s  %12.0f points/s\n", parseBest,
              points / parseBest);
  std::printf("Olvenna (read+IPF+TIFF):  %8.3f s  %12.0f points/s  peak memory %.1f MiB\n",
              best.seconds, points / best.seconds, peak / 1024.0);
  std::printf("Olvenna / parse floor:    %8.2f x   (best of %d runs each)\n",
              best.seconds / parseBest, rounds);
  return 0;
}
