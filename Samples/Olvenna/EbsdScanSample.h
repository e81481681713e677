#pragma once

#include <cstdint>
#include <string>

namespace ebsdsample {

// A synthetic scan of width x height points: grains as cells around jittered seeds, each with
// its own orientation, written in the ang (radians) or the ctf (degrees) text format.
struct ScanShape {
  int32_t width = 0;
  int32_t height = 0;
  bool crLf = false;       // Windows line ends
  uint32_t seed = 1;       // the same seed gives the same scan
  int32_t grainSize = 20;  // mean grain diameter in points
};

// Bunge Euler angles in radians of the point in row `row`, column `column`.
void eulerAngles(const ScanShape& shape, int32_t column, int32_t row, float angles[3]);

// Write the scan; false when the file cannot be written.
bool writeAngScan(const std::string& path, const ScanShape& shape);
bool writeCtfScan(const std::string& path, const ScanShape& shape);

}  // namespace ebsdsample
