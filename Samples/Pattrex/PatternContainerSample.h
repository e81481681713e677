#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Sample inputs of the pattern extraction program: the little-endian records of
// "FrameDescription", "IndexingResults" and "FrameData", one by one or as a whole scan.
namespace PatternContainerSample {

struct IndexingRecord {
  uint16_t x = 0;
  uint16_t y = 0;
  float bandContrast = 0.0f;
  float euler1 = 0.0f;
  float euler2 = 0.0f;
  float euler3 = 0.0f;
  uint16_t bands = 0;
  float mad = 0.0f;
};

struct PatternHeader {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// 12 bytes: columns, second value, pattern count.
std::string encodeFrameDescription(int32_t columns, int32_t secondValue, int32_t patternCount);
// 30 bytes; the unused bytes are zero.
std::string encodeIndexingRecord(const IndexingRecord& record);
// 25 bytes; the unused fields are zero.
std::string encodeFrameHeader(const PatternHeader& header);

// A rectangular scan with one indexing record and one pattern per point.
struct SampleScan {
  int32_t columns = 4;
  int32_t rows = 3;
  int32_t patternWidth = 160;
  int32_t patternHeight = 120;
};

// The point (x, y) of the n-th record and pattern in the files: the grid order reversed, so that
// a reader must place records by their coordinates.
std::pair<int32_t, int32_t> samplePointAt(const SampleScan& scan, int64_t n);
IndexingRecord sampleRecord(int32_t x, int32_t y);
// Row after row, width x height grey values that differ from pattern to pattern.
std::vector<uint8_t> samplePixels(int32_t x, int32_t y, int32_t width, int32_t height);

// Writes the three files into `directory` (which must exist); false with *error set on failure.
bool writeSampleContainer(const std::string& directory, const SampleScan& scan, std::string* error);

}  // namespace PatternContainerSample
