/*
 * Encodes scan records into byte strings and writes them as three files. The encoders append field
 * by field with the lowest byte first, so neither struct padding nor the machine's byte order
 * affects the output. writeSampleContainer() finishes one file before it opens the next, and takes
 * the points for results and frames from the same samplePointAt() order, which keeps record n and
 * pattern n on the same point. Record contents and pixels are computed from the coordinates alone,
 * so a reader's output can be checked against them.
 */
#include "PatternContainerSample.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace PatternContainerSample {

namespace {

// 0x1234 becomes the bytes 34 12.
void appendUint16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void appendUint32(std::string& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    out.push_back(static_cast<char>((value >> shift) & 0xFF));
  }
}

// The cast keeps the two's complement bits, so -1 becomes four FF bytes.
void appendInt32(std::string& out, int32_t value) {
  appendUint32(out, static_cast<uint32_t>(value));
}

void appendFloat32(std::string& out, float value) {
  uint32_t bits;
  // Copies the bit pattern instead of converting the value: 1.0f becomes the bytes 00 00 80 3F.
  std::memcpy(&bits, &value, sizeof bits);
  appendUint32(out, bits);
}

// Opens `name` below the directory and writes chunks to it; reports the first failure.
class SampleFile {
 public:
  SampleFile(const std::string& directory, const char* name, std::string* error)
      : m_Path(directory + "/" + name), m_Error(error) {
    m_File = std::fopen(m_Path.c_str(), "wb");
    if (m_File == nullptr) {
      fail();
    }
  }
  ~SampleFile() {
    if (m_File != nullptr) {
      std::fclose(m_File);
    }
  }
  // A null m_File marks an earlier failure. Writes then do nothing and return false, so a caller
  // may ignore the result and rely on close().
  bool write(const void* bytes, size_t count) {
    if (m_File != nullptr && std::fwrite(bytes, 1, count, m_File) != count) {
      fail();
    }
    return m_File != nullptr;
  }
  bool write(const std::string& bytes) { return write(bytes.data(), bytes.size()); }
  bool close() {
    if (m_File != nullptr && std::fclose(m_File) != 0) {
      // fclose releases the stream even when it fails, so the pointer is cleared before fail()
      // could close it a second time.
      m_File = nullptr;
      fail();
    }
    const bool ok = m_File != nullptr;
    m_File = nullptr;
    return ok;
  }

 private:
  void fail() {
    // Keeps an existing message, so the first failure is the one reported. The string must
    // therefore be empty before the first file is opened.
    if (m_Error != nullptr && m_Error->empty()) {
      *m_Error = "cannot write " + m_Path + ": " + std::strerror(errno);
    }
    if (m_File != nullptr) {
      std::fclose(m_File);
    }
    m_File = nullptr;
  }

  std::string m_Path;
  std::string* m_Error;
  std::FILE* m_File = nullptr;
};

}  // namespace

std::string encodeFrameDescription(int32_t columns, int32_t secondValue, int32_t patternCount) {
  std::string out;
  appendInt32(out, columns);
  appendInt32(out, secondValue);
  appendInt32(out, patternCount);
  return out;
}

std::string encodeIndexingRecord(const IndexingRecord& record) {
  std::string out;
  appendUint16(out, record.x);
  appendUint16(out, record.y);
  appendFloat32(out, record.bandContrast);
  appendUint16(out, 0);
  appendFloat32(out, record.euler1);
  appendFloat32(out, record.euler2);
  appendFloat32(out, record.euler3);
  appendUint16(out, 0);
  appendUint16(out, record.bands);
  appendFloat32(out, record.mad);
  return out;
}

std::string encodeFrameHeader(const PatternHeader& header) {
  std::string out;
  appendInt32(out, header.x);
  appendInt32(out, header.y);
  appendInt32(out, 0);
  appendInt32(out, header.width);
  appendInt32(out, header.height);
  appendInt32(out, 0);
  out.push_back('\0');
  return out;
}

std::pair<int32_t, int32_t> samplePointAt(const SampleScan& scan, int64_t n) {
  // For 4 columns and 3 rows, n = 0 gives slot 11 and the point (3, 2), while n = 11 gives (0, 0).
  const int64_t slot = int64_t{scan.columns} * scan.rows - 1 - n;
  return {static_cast<int32_t>(slot % scan.columns), static_cast<int32_t>(slot / scan.columns)};
}

// The angles use factors that are powers of two, so small coordinates give exact floats that can
// be compared without a tolerance. Bands run from 4 to 12.
IndexingRecord sampleRecord(int32_t x, int32_t y) {
  IndexingRecord record;
  record.x = static_cast<uint16_t>(x);
  record.y = static_cast<uint16_t>(y);
  record.bandContrast = 0.25f + static_cast<float>((x * 7 + y * 3) % 50) / 100.0f;
  record.euler1 = static_cast<float>(x) * 0.125f;
  record.euler2 = static_cast<float>(y) * 0.0625f;
  record.euler3 = static_cast<float>(x + y) * 0.03125f + 0.5f;
  record.bands = static_cast<uint16_t>(4 + (x + y) % 9);
  record.mad = 0.1f + static_cast<float>(x % 5) * 0.2f;
  return record;
}

std::vector<uint8_t> samplePixels(int32_t x, int32_t y, int32_t width, int32_t height) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  size_t i = 0;
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t column = 0; column < width; ++column) {
      // Diagonal bands that move with the scan point, so every pattern is different.
      pixels[i++] = static_cast<uint8_t>((column * 3 + row * 5 + x * 11 + y * 17) ^ (row >> 2));
    }
  }
  return pixels;
}

bool writeSampleContainer(const std::string& directory, const SampleScan& scan,
                          std::string* error) {
  if (error != nullptr) {
    error->clear();
  }
  // Widened before multiplying so that the product cannot overflow; it must fit 32 bits because
  // the description stores it as an int32_t.
  const int64_t count = int64_t{scan.columns} * scan.rows;
  if (scan.columns < 1 || scan.rows < 1 || count > INT32_MAX) {
    if (error != nullptr) {
      *error = "the scan must have at least one column and one row";
    }
    return false;
  }
  SampleFile description(directory, "FrameDescription", error);
  description.write(encodeFrameDescription(scan.columns, scan.rows, static_cast<int32_t>(count)));
  if (!description.close()) {
    return false;
  }

  SampleFile results(directory, "IndexingResults", error);
  for (int64_t n = 0; n < count; ++n) {
    const auto [x, y] = samplePointAt(scan, n);
    results.write(encodeIndexingRecord(sampleRecord(x, y)));
  }
  // Reports any write that failed in the loop. Files completed earlier stay in the directory.
  if (!results.close()) {
    return false;
  }

  SampleFile frames(directory, "FrameData", error);
  for (int64_t n = 0; n < count; ++n) {
    const auto [x, y] = samplePointAt(scan, n);
    frames.write(encodeFrameHeader({x, y, scan.patternWidth, scan.patternHeight}));
    const std::vector<uint8_t> pixels = samplePixels(x, y, scan.patternWidth, scan.patternHeight);
    // Stops early to avoid computing the remaining patterns after a failure; close() below then
    // returns false.
    if (!frames.write(pixels.data(), pixels.size())) {
      break;
    }
  }
  return frames.close();
}

}  // namespace PatternContainerSample
