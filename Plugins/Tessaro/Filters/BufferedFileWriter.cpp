/*
 * Collects output in one buffer and passes it to fwrite when the next item would not fit; numbers
 * are formatted straight into that buffer. attach() comes first, as it sizes the buffer and resets
 * the state. After a failed write the put methods do nothing, so a caller can write on and check
 * the result of close() once.
 */
#include "Plugins/Tessaro/Filters/BufferedFileWriter.h"

#include <charconv>
#include <cstring>

#include "Plugins/Tessaro/Filters/ByteOrder.h"

namespace Velmora {
namespace meshing {

namespace {
constexpr size_t kBufferSize = size_t(1) << 20;
// Longest "%f" text of a finite double: 309 integer digits, sign, point and 6 decimals.
constexpr size_t kLongestNumber = 330;
}  // namespace

// The result is lost here; a caller that needs it calls close() itself.
BufferedFileWriter::~BufferedFileWriter() { close(); }

void BufferedFileWriter::attach(std::FILE* file) {
  close();
  m_File = file;
  m_Ok = file != nullptr;
  m_Used = 0;
  m_Written = 0;
  if (m_Buffer.size() < kBufferSize) {
    m_Buffer.resize(kBufferSize);
  }
}

// After the flush the buffer is empty, so size must not exceed its whole length.
void BufferedFileWriter::reserveRoom(size_t size) {
  if (m_Used + size > m_Buffer.size()) {
    flush();
  }
}

void BufferedFileWriter::put(const void* bytes, size_t size) {
  if (!m_Ok) {
    return;
  }
  // Too large for the buffer: what is already buffered goes out first to keep the byte order.
  if (size > m_Buffer.size()) {
    flush();
    const size_t done = std::fwrite(bytes, 1, size, m_File);
    m_Written += done;
    m_Ok = m_Ok && done == size;
    return;
  }
  reserveRoom(size);
  std::memcpy(m_Buffer.data() + m_Used, bytes, size);
  m_Used += size;
}

void BufferedFileWriter::putFixed(float value) {
  if (!m_Ok) {
    return;
  }
  reserveRoom(kLongestNumber);
  char* begin = m_Buffer.data() + m_Used;
  const std::to_chars_result result =
      std::to_chars(begin, begin + kLongestNumber, double(value), std::chars_format::fixed, 6);
  m_Used += size_t(result.ptr - begin);
}

void BufferedFileWriter::putInteger(int64_t value) {
  if (!m_Ok) {
    return;
  }
  // An int64_t takes at most 20 characters, so to_chars cannot run out of room.
  reserveRoom(24);
  char* begin = m_Buffer.data() + m_Used;
  const std::to_chars_result result = std::to_chars(begin, begin + 24, value);
  m_Used += size_t(result.ptr - begin);
}

void BufferedFileWriter::putBig32(uint32_t value) {
  if (!m_Ok) {
    return;
  }
  reserveRoom(4);
  storeBig32(reinterpret_cast<uint8_t*>(m_Buffer.data() + m_Used), value);
  m_Used += 4;
}

bool BufferedFileWriter::flush() {
  if (m_File == nullptr) {
    return false;
  }
  if (m_Ok && m_Used > 0) {
    const size_t done = std::fwrite(m_Buffer.data(), 1, m_Used, m_File);
    m_Written += done;
    m_Ok = done == m_Used;
  }
  // Emptied after a failure too, so that m_Used never passes the buffer's end.
  m_Used = 0;
  return m_Ok;
}

bool BufferedFileWriter::close() {
  if (m_File == nullptr) {
    return false;
  }
  flush();
  // A write the stream still held may fail only now.
  const bool closed = std::fclose(m_File) == 0;
  // Keeps the destructor from closing the stream again; a second close() returns false even after
  // a successful first.
  m_File = nullptr;
  m_Ok = m_Ok && closed;
  return m_Ok;
}

}  // namespace meshing
}  // namespace Velmora
