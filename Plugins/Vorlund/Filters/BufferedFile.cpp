/*
 * Collects output in a one-mebibyte memory buffer and passes it to stdio in large blocks. Callers
 * reserve room, format at the returned pointer and commit the new end; a reserve that lacks room
 * flushes first. A failed write sets a flag that lasts until the next open, and close() reports
 * it. Free functions format padded integers and delete partial output.
 */
#include "Plugins/Vorlund/Filters/BufferedFile.h"

#include <sys/stat.h>

#include <cstring>

namespace Velmora {

namespace {

constexpr size_t kBufferBytes = size_t(1) << 20;

}  // namespace

void removeFailedOutput(const std::string& path) {
  struct stat info;
  // lstat looks at the path itself, so a symbolic link is left in place along with its target.
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    std::remove(path.c_str());
  }
}

char* putInteger(char* out, int64_t value, int width) {
  // Two digits per division: the mesh files are mostly integers.
  static const char kPairs[201] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char digits[24];
  char* const end = digits + sizeof(digits);
  char* first = end;
  // Negating as unsigned keeps the smallest int64_t, whose magnitude does not fit in int64_t, from
  // overflowing.
  uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  while (magnitude >= 100) {
    const uint64_t pair = magnitude % 100;
    magnitude /= 100;
    first -= 2;
    std::memcpy(first, kPairs + 2 * pair, 2);
  }
  // One or two digits remain here, and zero still yields "0". For -1234 and width 7, the loop
  // stores 34, this step 12, then the sign makes length 5 and two spaces go in front.
  if (magnitude >= 10) {
    first -= 2;
    std::memcpy(first, kPairs + 2 * magnitude, 2);
  } else {
    *--first = char('0' + magnitude);
  }
  if (value < 0) {
    *--first = '-';
  }
  const int length = int(end - first);
  for (int pad = length; pad < width; ++pad) {
    *out++ = ' ';
  }
  std::memcpy(out, first, size_t(length));
  return out + length;
}

BufferedFile::BufferedFile() = default;

// The result of close() is lost here, so a caller that must know whether the file is complete
// calls close() itself.
BufferedFile::~BufferedFile() { close(); }

bool BufferedFile::open(const std::string& path, const char* mode) {
  close();
  m_Failed = false;
  // The buffer comes first, so that a failed allocation leaves no file behind.
  m_Buffer.resize(kBufferBytes);
  m_Used = 0;
  m_File = std::fopen(path.c_str(), mode);
  return m_File != nullptr;
}

char* BufferedFile::reserve(size_t bytes) {
  // Flushing sets m_Used to 0, so the room starts at the front of the buffer. Pointers from an
  // earlier reserve must not be used after this call.
  if (m_Buffer.size() - m_Used < bytes) {
    flush();
    if (m_Buffer.size() < bytes) {
      m_Buffer.resize(bytes);
    }
  }
  return m_Buffer.data() + m_Used;
}

void BufferedFile::write(std::string_view bytes) {
  char* out = reserve(bytes.size());
  std::memcpy(out, bytes.data(), bytes.size());
  commit(out + bytes.size());
}

void BufferedFile::writeBigEndian32(uint32_t value) {
  char* out = reserve(4);
  out[0] = char(value >> 24);
  out[1] = char(value >> 16);
  out[2] = char(value >> 8);
  out[3] = char(value);
  commit(out + 4);
}

void BufferedFile::flush() {
  // After one failure later bytes are dropped but m_Used is still reset, so callers can go on
  // formatting and check once at the end.
  if (m_Used > 0 && m_File != nullptr && !m_Failed) {
    m_Failed = std::fwrite(m_Buffer.data(), 1, m_Used, m_File) != m_Used;
  }
  m_Used = 0;
}

bool BufferedFile::close() {
  if (m_File == nullptr) {
    return false;
  }
  flush();
  // fclose can fail too, since stdio may still hold bytes to write, so both results count.
  const bool closed = std::fclose(m_File) == 0;
  m_File = nullptr;
  m_Buffer.clear();
  m_Buffer.shrink_to_fit();
  return closed && !m_Failed;
}

}  // namespace Velmora
