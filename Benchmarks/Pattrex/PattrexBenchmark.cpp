// Times Pattrex on a generated container of 10,000 patterns of 160 x 120 pixels and compares it
// with the floor: a bare copy of the same pixel bytes into the same number of files.
//
//   PattrexBenchmark [--runs N] [--work DIR]
//
// Each run is a child process, so that its peak resident memory is its own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "PatternContainerSample.h"

namespace {

constexpr int32_t kColumns = 100;
constexpr int32_t kRows = 100;
constexpr int32_t kWidth = 160;
constexpr int32_t kHeight = 120;
// Bytes ahead of the pixels in each record, so one record is 25 + 160 * 120 = 19,225 bytes.
constexpr size_t kHeaderSize = 25;

// write may take fewer bytes than asked, so the loop moves on by what was taken until nothing is
// left. An interrupted call is repeated; a result of zero counts as failure, which keeps the loop
// from spinning without progress.
bool writeAll(int handle, const uint8_t* bytes, size_t count) {
  while (count > 0) {
    const ssize_t done = ::write(handle, bytes, count);
    if (done < 0 && errno == EINTR) {
      continue;
    }
    if (done <= 0) {
      return false;
    }
    bytes += done;
    count -= static_cast<size_t>(done);
  }
  return true;
}

// The floor: read FrameData pattern by pattern and write each pattern's pixels to a file of its
// own, with no format around them.
int copyFloor(const std::string& frameData, const std::string& outputDirectory) {
  std::filesystem::create_directories(outputDirectory);
  const int in = ::open(frameData.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    return 1;
  }
  // One record's buffer is reused for every pattern, so this buffer does not grow with the number
  // of patterns.
  std::vector<uint8_t> pattern(kHeaderSize + size_t{kWidth} * kHeight);
  int status = 0;
  for (int64_t n = 0; n < int64_t{kColumns} * kRows; ++n) {
    size_t got = 0;
    // A read can also come up short, so the record is filled piece by piece. The end of the file
    // inside a record gives 0 and fails the run.
    while (got < pattern.size()) {
      const ssize_t r = ::read(in, pattern.data() + got, pattern.size() - got);
      if (r <= 0) {
        ::close(in);
        return 1;
      }
      got += static_cast<size_t>(r);
    }
    int32_t x, y;
    // The record starts with x and y as two 4-byte integers in the machine's byte order. They name
    // the file: x = 3 and y = 7 give "3_7_pattern.raw".
    std::memcpy(&x, pattern.data(), 4);
    std::memcpy(&y, pattern.data() + 4, 4);
    const std::string name =
        outputDirectory + "/" + std::to_string(x) + "_" + std::to_string(y) + "_pattern.raw";
    const int out = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // A failed file marks the run as failed but does not stop it; the remaining patterns are still
    // copied.
    if (out < 0 || !writeAll(out, pattern.data() + kHeaderSize, pattern.size() - kHeaderSize)) {
      status = 1;
    }
    // close can report a write error that write itself did not, so its result counts too.
    if (out >= 0 && ::close(out) != 0) {
      status = 1;
    }
  }
  ::close(in);
  return status;
}

// Counts the direct entries of a folder. A folder that cannot be opened yields the end iterator at
// once and so counts as 0.
size_t countFiles(const std::string& directory) {
  size_t count = 0;
  std::error_code ignored;
  for (auto it = std::filesystem::directory_iterator(directory, ignored);
       it != std::filesystem::directory_iterator(); ++it) {
    ++count;
  }
  return count;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; for an
// even count the upper middle value is taken, so four values give the third smallest.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--copy-floor") == 0) {
    return copyFloor(argv[2], argv[3]);
  }
  int runs = 5;
  std::string work;
  // Arguments are taken in pairs, and the bound keeps argv[i + 1] a real argument. An unknown pair
  // is passed over, as is a last flag without a value.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--runs") == 0) {
      // atoi gives 0 for text that is no number, which becomes one run, so the medians below have
      // at least one value.
      runs = std::max(1, std::atoi(argv[i + 1]));
    } else if (std::strcmp(argv[i], "--work") == 0) {
      work = argv[i + 1];
    }
  }
  if (work.empty()) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base ? base : "/tmp") + "/pattrex-benchmark-XXXXXX";
    // mkdtemp replaces the X's in place, which is why the string must be writable and is copied to
    // work afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      return 1;
    }
    work = pattern;
  }
  const std::string input = work + "/in";
  std::filesystem::create_directories(input);
  std::string error;
  if (!PatternContainerSample::writeSampleContainer(input, {kColumns, kRows, kWidth, kHeight},
                                                    &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const size_t patterns = size_t{kColumns} * kRows;
  // Decimal megabytes: 10,000 records of 19,225 bytes are 192.25 MB.
  const double megabytes = static_cast<double>(patterns) * (kHeaderSize + kWidth * kHeight) / 1.0e6;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();

  std::vector<double> pattrexSeconds, floorSeconds, ratios;
  long pattrexPeak = 0, floorPeak = 0;
  for (int run = 0; run < runs; ++run) {
    // Fresh output folders each time: both sides create every file.
    std::filesystem::remove_all(work + "/out");
    // remove_all accepts a missing folder, so the first run passes as well. Files left from an
    // earlier run could hide missing ones from the count below.
    std::filesystem::remove_all(work + "/floor");
    const ChildRun tool = runChild({PATTREX_PATH, input, work + "/out", work + "/table.txt"});
    const ChildRun copy = runChild({self, "--copy-floor", input + "/FrameData", work + "/floor"});
    // Exit status alone is not enough: two patterns written under the same name would leave fewer
    // files than patterns.
    if (tool.status != 0 || copy.status != 0 || countFiles(work + "/out") != patterns ||
        countFiles(work + "/floor") != patterns) {
      std::fprintf(stderr, "run %d failed: Pattrex %d, floor %d\n", run, tool.status, copy.status);
      return 1;
    }
    pattrexSeconds.push_back(tool.seconds);
    floorSeconds.push_back(copy.seconds);
    // The median of these ratios can differ from the ratio of the medians: times 2, 3, 10 against
    // 1, 2, 4 give ratios 2, 1.5, 2.5 with median 2, but medians 3 / 2 = 1.5.
    ratios.push_back(tool.seconds / copy.seconds);
    pattrexPeak = std::max(pattrexPeak, tool.peakKilobytes);
    floorPeak = std::max(floorPeak, copy.peakKilobytes);
  }
  // The work folder goes with everything in it, even one named by --work. The failure returns
  // above leave it in place.
  std::filesystem::remove_all(work);

  const double tool = median(pattrexSeconds);
  const double floor = median(floorSeconds);
  std::printf("%zu patterns of %d x %d pixels (%.1f MB of FrameData), median of %d runs\n",
              patterns, kWidth, kHeight, megabytes, runs);
  std::printf("  Pattrex:    %8.3f s  %9.0f patterns/s  peak RSS %6.1f MB\n", tool,
              static_cast<double>(patterns) / tool, static_cast<double>(pattrexPeak) / 1024.0);
  std::printf("  bare copy:  %8.3f s  %9.0f patterns/s  peak RSS %6.1f MB\n", floor,
              static_cast<double>(patterns) / floor, static_cast<double>(floorPeak) / 1024.0);
  std::printf("  Pattrex takes %.2fx the time of the bare copy\n", tool / floor);
  // Both halves of a run see nearly the same load of a shared machine.
  std::printf("  median of the runs' own ratios: %.2fx (lowest %.2fx, highest %.2fx)\n",
              median(ratios), *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()));
  return 0;
}
