#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The steps that turn the files extracted from a pattern container into one grey-scale TIFF per
// Kikuchi pattern and a table of indexing results. Each returns 0 or more on success and a
// negative value on failure, after printing what went wrong to standard output.
namespace Pattrex {

inline constexpr char FrameDescriptionFile[] = "FrameDescription";
inline constexpr char IndexingResultsFile[] = "IndexingResults";
inline constexpr char FrameDataFile[] = "FrameData";
inline constexpr char BigEndianTag[] = "BIGE";
inline constexpr char LittleEndianTag[] = "LITE";

inline constexpr size_t FrameDescriptionSize = 12;
inline constexpr size_t IndexingRecordSize = 30;
inline constexpr size_t FrameHeaderSize = 25;

// The first three little-endian int32 values of "FrameDescription".
struct FrameDescription {
  int32_t columns = 0;
  int32_t secondValue = 0;  // stored, never used
  int32_t patternCount = 0;
};

int32_t readFrameDescription(const std::string& inputDirectory, FrameDescription& description);

// Places every record of "IndexingResults" by its grid slot Y x columns + X and writes the slots
// in order as a tab-separated table; prints the band-contrast range.
int32_t convertIndexingResults(const std::string& inputDirectory,
                               const std::string& indexResultsFile,
                               const FrameDescription& description);

// Writes every pattern of "FrameData" to outputDirectory/X_Y_pattern.tif. Negative when any
// pattern could not be written; the others are written all the same.
int32_t extractPatternImages(const std::string& inputDirectory, const std::string& outputDirectory,
                             const FrameDescription& description);

}  // namespace Pattrex
