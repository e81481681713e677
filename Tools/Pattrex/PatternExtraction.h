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

// Refuses, before anything is read or written, an input that is no regular file, a table path
// that cannot be a file or names one of the inputs, and an output directory that is something
// other than a directory.
int32_t checkFileParameters(const std::string& inputDirectory, const std::string& outputDirectory,
                            const std::string& indexResultsFile);

int32_t readFrameDescription(const std::string& inputDirectory, FrameDescription& description);

// Places every record of "IndexingResults" by its grid slot Y x columns + X and writes the slots
// in order as a tab-separated table; prints the band-contrast range. The table replaces an
// earlier file of its name once it is written whole, whatever the later step does.
int32_t convertIndexingResults(const std::string& inputDirectory,
                               const std::string& indexResultsFile,
                               const FrameDescription& description);

// Writes every pattern of "FrameData" to outputDirectory/X_Y_pattern.tif, each file taking its
// name once it is written whole. Negative when any pattern could not be written (or its file
// would replace an input or the table); the others are written all the same.
int32_t extractPatternImages(const std::string& inputDirectory, const std::string& outputDirectory,
                             const std::string& indexResultsFile,
                             const FrameDescription& description);

}  // namespace Pattrex
