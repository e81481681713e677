// Writes a synthetic EBSD scan for the colour-map program:
//   OlvennaSample ang|ctf width height out-file [crlf]
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "EbsdScanSample.h"

namespace {

// The whole text must be a number: "12x" fails because parsing stops before the end, and a value
// beyond int32_t fails through r.ec. On failure value may already have been changed, so callers
// must not use it then.
bool parsePositive(const char* text, int32_t& value) {
  const char* end = text + std::strlen(text);
  const std::from_chars_result r = std::from_chars(text, end, value);
  return r.ec == std::errc() && r.ptr == end && value > 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  ebsdsample::ScanShape shape;
  const std::string format = argc > 1 ? argv[1] : "";
  // The argument count is tested first, and short-circuit evaluation keeps the later tests from
  // reading missing arguments.
  if (argc < 5 || argc > 6 || (format != "ang" && format != "ctf") ||
      !parsePositive(argv[2], shape.width) || !parsePositive(argv[3], shape.height) ||
      (argc == 6 && std::strcmp(argv[5], "crlf") != 0)) {
    std::fprintf(stderr, "Usage: OlvennaSample ang|ctf width height out-file [crlf]\n");
    return 1;
  }
  // A sixth argument can only be "crlf" at this point.
  shape.crLf = argc == 6;
  const bool written = format == "ang" ? ebsdsample::writeAngScan(argv[4], shape)
                                       : ebsdsample::writeCtfScan(argv[4], shape);
  if (!written) {
    std::fprintf(stderr, "Could not write %s\n", argv[4]);
    return 1;
  }
  std::printf("Wrote %s scan of %d x %d points: %s\n", format.c_str(), shape.width, shape.height,
              argv[4]);
  return 0;
}
