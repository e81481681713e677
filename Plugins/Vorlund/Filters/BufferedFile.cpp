#include "Plugins/Vorlund/Filters/BufferedFile.h"

#include <sys/stat.h>

#include <cstring>

namespace Velmora {

namespace {

constexpr size_t kBufferBytes = size_t(1) << 20;

}  // namespace

void removeFailedOutput(const std::string& path) {
  struct stat info;
  if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
    std::remove(path.c_str());
  }
}

char* putInteger(char* out, int64_t value, int width) {
  char digits[24];
  int count = 0;
  uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  do {
    digits[count++] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) {
    digits[count++] = '-';
  }
  for (int pad = count; pad < width; ++pad) {
    *out++ = ' ';
  }
  while (count > 0) {
    *out++ = digits[--count];
  }
  return out;
}

BufferedFile::BufferedFile() = default;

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
  const bool closed = std::fclose(m_File) == 0;
  m_File = nullptr;
  m_Buffer.clear();
  m_Buffer.shrink_to_fit();
  return closed && !m_Failed;
}

}  // namespace Velmora
