// Writes a sample pattern container: PattrexSample DIRECTORY [COLUMNS ROWS [WIDTH HEIGHT]]
#include <charconv>
#include <cstring>
#include <iostream>
#include <string>

#include "PatternContainerSample.h"
#include "Tavo/TavoFileSystem.h"

namespace {

// Accepts text that from_chars consumes to the end as a number above zero. "12x" stops at the x,
// so ptr differs from end; a value too large for int32_t sets ec; "0" and "-3" parse but fail the
// last test. Because "-3" is stored before it is refused, a caller must not use the value after
// false.
bool parsePositive(const char* text, int32_t* value) {
  const char* end = text + std::strlen(text);
  const auto [ptr, ec] = std::from_chars(text, end, *value);
  return ec == std::errc() && ptr == end && *value > 0;
}

}  // namespace

int main(int argc, char** argv) {
  PatternContainerSample::SampleScan scan;
  // argc includes the program name, so 2, 4 and 6 stand for one, three and five arguments. Sizes
  // left out keep the defaults of SampleScan.
  const bool counts = argc == 2 || argc == 4 || argc == 6;
  bool valid = counts;
  if (counts && argc >= 4) {
    valid = parsePositive(argv[2], &scan.columns) && parsePositive(argv[3], &scan.rows);
  }
  if (valid && argc == 6) {
    valid =
        parsePositive(argv[4], &scan.patternWidth) && parsePositive(argv[5], &scan.patternHeight);
  }
  if (!valid) {
    std::cerr << "usage: " << argv[0] << " DIRECTORY [COLUMNS ROWS [WIDTH HEIGHT]]\n";
    // Exit status 2 marks wrong usage; 1 marks a failure while creating or writing.
    return 2;
  }
  const std::string directory = argv[1];
  if (!TavoFileSystem::createDirectoryPath(directory, true)) {
    std::cerr << "cannot create " << directory << "\n";
    return 1;
  }
  std::string error;
  if (!PatternContainerSample::writeSampleContainer(directory, scan, &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  std::cout << "Wrote a " << scan.columns << " x " << scan.rows << " scan of " << scan.patternWidth
            << " x " << scan.patternHeight << " patterns to " << directory << std::endl;
  return 0;
}
