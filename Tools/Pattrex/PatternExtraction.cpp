#include "PatternExtraction.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <locale>
#include <sstream>
#include <vector>

#include "Tavo/TavoFileReader64.h"
#include "Tavo/TavoFileSystem.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"
#include "TiffUtilities/TiffUtilities.h"

namespace Pattrex {

namespace {

std::string joinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory.back() == '/') {
    return directory + name;
  }
  return directory + "/" + name;
}

// Reads until `count` bytes arrived, the file ended or the read failed; short reads and
// interrupted calls are resumed. *error is the errno of a failed read, 0 otherwise.
size_t readFully(int handle, uint8_t* buffer, size_t count, int* error) {
  size_t done = 0;
  *error = 0;
  while (done < count) {
    const ssize_t got = ::read(handle, buffer + done, count - done);
    if (got > 0) {
      done += static_cast<size_t>(got);
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      *error = errno;
      break;
    }
  }
  return done;
}

// Reads a file front to back through a large block and hands out views of the next bytes, so
// that the many small patterns of FrameData cost neither a read call nor a copy each.
class BlockReader {
 public:
  BlockReader(int handle, size_t blockSize) : m_Handle(handle), m_Block(blockSize) {}

  // The next `count` bytes, valid until the next call; null when the file ends first or a read
  // fails (*error is then the errno of the read, or 0 at the end of the file).
  const uint8_t* take(size_t count, int* error) {
    *error = 0;
    if (m_End - m_Begin < count) {
      std::memmove(m_Block.data(), m_Block.data() + m_Begin, m_End - m_Begin);
      m_End -= m_Begin;
      m_Begin = 0;
      // Callers check a count against the bytes the file still holds before they ask for it.
      if (m_Block.size() < count) {
        m_Block.resize(count);
      }
      m_End += readFully(m_Handle, m_Block.data() + m_End, m_Block.size() - m_End, error);
      if (m_End < count) {
        return nullptr;
      }
    }
    const uint8_t* bytes = m_Block.data() + m_Begin;
    m_Begin += count;
    return bytes;
  }

 private:
  int m_Handle;
  std::vector<uint8_t> m_Block;
  size_t m_Begin = 0;
  size_t m_End = 0;
};

std::string readErrorSuffix(int error) {
  return error == 0 ? std::string(" (the file ends first)")
                    : std::string(" (") + std::strerror(error) + ")";
}

uint16_t uint16At(const uint8_t* bytes) {
  return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
}

uint32_t uint32At(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
         (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

int32_t int32At(const uint8_t* bytes) { return static_cast<int32_t>(uint32At(bytes)); }

float float32At(const uint8_t* bytes) {
  const uint32_t bits = uint32At(bytes);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Field offsets of one 30-byte IndexingResults record.
struct IndexingRecordField {
  static constexpr size_t X = 0, Y = 2, BandContrast = 4, Euler1 = 10, Euler2 = 14, Euler3 = 18,
                          Bands = 24, Mad = 26;
};

// Field offsets of one 25-byte FrameData pattern header.
struct FrameHeaderField {
  static constexpr size_t X = 0, Y = 4, Width = 12, Height = 16;
};

// "%d" of a 16-bit unsigned value.
char* appendUnsigned(char* out, char* end, uint16_t value) {
  return std::to_chars(out, end, static_cast<int>(value)).ptr;
}

// "%0.8f" of a float: the value as a double, fixed, 8 decimals, C locale.
char* appendFixed8(char* out, char* end, float value) {
  return std::to_chars(out, end, static_cast<double>(value), std::chars_format::fixed, 8).ptr;
}

// One table line of a record; the buffer holds the longest line (seven fields of at most 50).
size_t formatTableLine(const uint8_t* record, char (&line)[512]) {
  char* const end = line + sizeof line;
  char* out = line;
  out = appendUnsigned(out, end, uint16At(record + IndexingRecordField::X));
  *out++ = '\t';
  out = appendUnsigned(out, end, uint16At(record + IndexingRecordField::Y));
  for (size_t field : {IndexingRecordField::Euler1, IndexingRecordField::Euler2,
                       IndexingRecordField::Euler3, IndexingRecordField::Mad}) {
    *out++ = '\t';
    out = appendFixed8(out, end, float32At(record + field));
  }
  *out++ = '\t';
  out = appendUnsigned(out, end, uint16At(record + IndexingRecordField::Bands));
  *out++ = '\n';
  return static_cast<size_t>(out - line);
}

int32_t couldNotOpen(const std::string& path) {
  std::cout << "Could not open file " << path << std::endl;
  return -1;
}

// The sizes in the files are checked against the file's length before they size anything, so
// an input without one (a pipe, a device) is refused.
int64_t regularFileSize(const TavoFileReader64& reader) {
  struct stat info;
  if (::fstat(reader.fileHandle(), &info) != 0) {
    std::cout << reader.fileName() << " cannot be examined: " << std::strerror(errno) << std::endl;
    return -1;
  }
  const TavoPathKind kind = tavoPathKindOfMode(info.st_mode);
  if (kind != TavoPathKind::Regular) {
    std::cout << reader.fileName() << " is " << tavoPathKindText(kind) << ", not a regular file."
              << std::endl;
    return -1;
  }
  return static_cast<int64_t>(info.st_size);
}

// The three input files, each named by its role, and the table among the outputs.
TavoPathCheck inputsAndTable(const std::string& inputDirectory,
                             const std::string& indexResultsFile) {
  TavoPathCheck check;
  for (const char* name : {FrameDescriptionFile, IndexingResultsFile, FrameDataFile}) {
    check.addInput(std::string("the input ") + name + " file", joinPath(inputDirectory, name));
  }
  check.addOutput("the output Index Results file", indexResultsFile);
  return check;
}

void printProblem(const std::string& problem) { std::cout << tavoSentence(problem) << std::endl; }

// Why the pattern file may not be written: it would replace an input or the table. Only a
// regular file that exists already can be one of those, so a fresh output folder costs one look;
// what is no file is refused when the output is made.
std::string patternProblem(const TavoPathCheck& inputsAndTable, const std::string& fileName) {
  if (tavoPathKind(fileName) != TavoPathKind::Regular) {
    return std::string();
  }
  return inputsAndTable.outputProblem("the pattern file", fileName);
}

// Writes one pattern file under a temporary name and gives it its name once it is whole.
int32_t writePatternFile(const std::string& fileName, int32_t width, int32_t height,
                         const std::string& description, const uint8_t* pixels) {
  TavoOutputFile output;
  if (!TiffUtilities::createOutput(output, fileName)) {
    return -1;
  }
  if (TiffUtilities::writeGrayscaleImage(output, height, width, description.c_str(), pixels) != 1) {
    return -1;
  }
  if (!output.commit()) {
    std::cout << "Could not give the pattern its name " << fileName << ": " << output.error()
              << std::endl;
    return -1;
  }
  return 1;
}

}  // namespace

int32_t checkFileParameters(const std::string& inputDirectory, const std::string& outputDirectory,
                            const std::string& indexResultsFile) {
  TavoPathCheck check = inputsAndTable(inputDirectory, indexResultsFile);
  check.addOutputFolder("the output directory", outputDirectory);
  const std::string problem = check.problem();
  if (!problem.empty()) {
    printProblem(problem);
    return -1;
  }
  return 0;
}

int32_t readFrameDescription(const std::string& inputDirectory, FrameDescription& description) {
  const std::string path = joinPath(inputDirectory, FrameDescriptionFile);
  TavoFileReader64 reader(path);
  if (!reader.open()) {
    return couldNotOpen(path);
  }
  uint8_t bytes[FrameDescriptionSize];
  int error = 0;
  if (readFully(reader.fileHandle(), bytes, sizeof bytes, &error) < sizeof bytes) {
    std::cout << "Could not read the first 3 integers (12 bytes) of the file." << std::endl;
    return -1;
  }
  description.columns = int32At(bytes);
  description.secondValue = int32At(bytes + 4);
  description.patternCount = int32At(bytes + 8);
  return 0;
}

int32_t convertIndexingResults(const std::string& inputDirectory,
                               const std::string& indexResultsFile,
                               const FrameDescription& description) {
  const std::string path = joinPath(inputDirectory, IndexingResultsFile);
  TavoFileReader64 reader(path);
  if (!reader.open()) {
    return couldNotOpen(path);
  }
  const int32_t count = description.patternCount;
  if (count < 0) {
    std::cout << "The pattern count " << count << " of " << FrameDescriptionFile << " is negative."
              << std::endl;
    return -1;
  }
  // The table is sized from the count only once the file is known to hold that many records.
  const uint64_t tableBytes = static_cast<uint64_t>(count) * IndexingRecordSize;
  const int64_t available = regularFileSize(reader);
  if (available < 0) {
    return -1;
  }
  if (static_cast<uint64_t>(available) < tableBytes) {
    std::cout << path << " holds " << available << " bytes, fewer than the " << tableBytes
              << " bytes of the " << count << " records of " << IndexingRecordSize << " bytes that "
              << FrameDescriptionFile << " announces." << std::endl;
    return -1;
  }

  std::vector<uint8_t> table(tableBytes, 0xAB);
  // Records are read in chunks of whole records; each goes to its grid slot.
  constexpr size_t ChunkRecords = 2048;
  std::vector<uint8_t> chunk(ChunkRecords * IndexingRecordSize);
  const int64_t columns = description.columns;
  for (int64_t first = 0; first < count; first += ChunkRecords) {
    const size_t records = static_cast<size_t>(std::min<int64_t>(ChunkRecords, count - first));
    const size_t wanted = records * IndexingRecordSize;
    int error = 0;
    const size_t got = readFully(reader.fileHandle(), chunk.data(), wanted, &error);
    if (got < wanted) {
      std::cout << "Could not read indexing record " << (first + got / IndexingRecordSize + 1)
                << " of " << count << " from " << path << readErrorSuffix(error) << "."
                << std::endl;
      return -1;
    }
    for (size_t r = 0; r < records; ++r) {
      const uint8_t* record = chunk.data() + r * IndexingRecordSize;
      const int64_t x = uint16At(record + IndexingRecordField::X);
      const int64_t y = uint16At(record + IndexingRecordField::Y);
      const int64_t slot = y * columns + x;
      if (slot < 0 || slot >= count) {
        std::cout << "Skipping the indexing record at X=" << x << ", Y=" << y << ": its grid slot "
                  << slot << " lies outside the " << count << " slots of the results table."
                  << std::endl;
        continue;
      }
      std::memcpy(table.data() + static_cast<size_t>(slot) * IndexingRecordSize, record,
                  IndexingRecordSize);
    }
  }

  const std::string parent = TavoFileSystem::parentFolder(indexResultsFile);
  if (!TavoFileSystem::createDirectoryPath(parent, true)) {
    std::cout << "Error creating parent path '" << parent << "'" << std::endl;
    return -1;
  }
  // The table replaces an earlier one only once it is whole; an early return removes it.
  TavoOutputFile output;
  std::FILE* out = output.create(indexResultsFile) ? output.takeStream() : nullptr;
  if (out == nullptr) {
    std::cout << "Could not open file " << indexResultsFile << " To write indexing results."
              << std::endl;
    return -1;
  }
  bool written = std::fputs("X\tY\tEuler1f\tEuler2\tEuler3\tMAD\tBands\n", out) >= 0;
  float maxBandContrast = 0.0f;
  float minBandContrast = 1.0f;
  char line[512];
  for (size_t slot = 0; slot < static_cast<size_t>(count); ++slot) {
    const uint8_t* record = table.data() + slot * IndexingRecordSize;
    const float bandContrast = float32At(record + IndexingRecordField::BandContrast);
    if (bandContrast > maxBandContrast) {
      maxBandContrast = bandContrast;
    }
    if (bandContrast < minBandContrast) {
      minBandContrast = bandContrast;
    }
    const size_t length = formatTableLine(record, line);
    written = written && std::fwrite(line, 1, length, out) == length;
  }
  written = std::fclose(out) == 0 && written;
  if (!written) {
    std::cout << "Error writing the indexing results to " << indexResultsFile << std::endl;
    return -1;
  }
  if (!output.commit()) {
    std::cout << "Could not give the indexing results their name " << indexResultsFile << ": "
              << output.error() << std::endl;
    return -1;
  }
  std::ostringstream range;
  range.imbue(std::locale::classic());
  range << "Max BC: " << maxBandContrast << "   MinBC: " << minBandContrast;
  std::cout << range.str() << std::endl;
  return 0;
}

int32_t extractPatternImages(const std::string& inputDirectory, const std::string& outputDirectory,
                             const std::string& indexResultsFile,
                             const FrameDescription& description) {
  // A directory that cannot be made shows up as failed image writes.
  TavoFileSystem::createDirectoryPath(outputDirectory, true);
  const std::string path = joinPath(inputDirectory, FrameDataFile);
  TavoFileReader64 reader(path);
  if (!reader.open()) {
    return couldNotOpen(path);
  }
  const int32_t count = description.patternCount;
  const int64_t size = regularFileSize(reader);
  if (size < 0) {
    return -1;
  }
  int64_t offset = 0;
  int32_t result = 0;
  bool anyFailed = false;
  BlockReader frames(reader.fileHandle(), size_t{256} << 10);
  const TavoPathCheck earlierFiles = inputsAndTable(inputDirectory, indexResultsFile);
  for (int32_t index = 1; index <= count; ++index) {
    int error = 0;
    const uint8_t* header = frames.take(FrameHeaderSize, &error);
    if (header == nullptr) {
      std::cout << "Could not read the header of pattern " << index << " of " << count << " from "
                << path << readErrorSuffix(error) << "." << std::endl;
      return -1;
    }
    offset += static_cast<int64_t>(FrameHeaderSize);
    const int32_t x = int32At(header + FrameHeaderField::X);
    const int32_t y = int32At(header + FrameHeaderField::Y);
    const int32_t width = int32At(header + FrameHeaderField::Width);
    const int32_t height = int32At(header + FrameHeaderField::Height);
    const std::string name = std::to_string(x) + "_" + std::to_string(y) + "_pattern.tif";
    const std::string fileName = joinPath(outputDirectory, name);
    if (width < 1 || height < 1) {
      // No pixel bytes are taken for it; the next header is read where this one ends.
      std::cout << "Skipping pattern " << index << " (" << fileName << "): its size " << width
                << " x " << height << " is empty." << std::endl;
      anyFailed = true;
      continue;
    }
    const int64_t pixelCount = static_cast<int64_t>(width) * height;
    if (pixelCount > size - offset) {
      std::cout << "Pattern " << index << " (" << fileName << ") of " << width << " x " << height
                << " pixels needs " << pixelCount << " bytes, but " << path << " has only "
                << (size - offset) << " left." << std::endl;
      return -1;
    }
    const uint8_t* pixels = frames.take(static_cast<size_t>(pixelCount), &error);
    if (pixels == nullptr) {
      std::cout << "Could not read the " << pixelCount << " pixels of pattern " << index << " ("
                << fileName << ") from " << path << readErrorSuffix(error) << "." << std::endl;
      return -1;
    }
    offset += pixelCount;

    const std::string text =
        "Kikuchi Pattern at x=" + std::to_string(x) + ", y=" + std::to_string(y);
    const std::string problem = patternProblem(earlierFiles, fileName);
    if (!problem.empty()) {
      printProblem(problem);
      result = -1;
    } else {
      result = writePatternFile(fileName, width, height, text, pixels);
    }
    if (result < 0) {
      std::cout << "Error Writing Tif file for " << fileName << std::endl;
      anyFailed = true;
    }
  }
  return anyFailed ? -1 : result;
}

}  // namespace Pattrex
