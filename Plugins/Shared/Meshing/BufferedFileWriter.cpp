#include "Plugins/Shared/Meshing/BufferedFileWriter.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "Tavo/TavoOutputFile.h"

namespace Velmora {
namespace meshing {

// Writes no terminating zero and returns the end of the text; out needs room for the larger of
// width and the number's length.
char* formatInteger(char* out, int64_t value, int width) {
  // Two digits per division: mesh files are mostly integers.
  static const char kPairs[201] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char digits[kLongestInteger];
  char* const end = digits + sizeof(digits);
  char* first = end;
  // Negating as unsigned also works for the smallest int64_t, whose magnitude has no signed form.
  uint64_t magnitude = value < 0 ? 0 - uint64_t(value) : uint64_t(value);
  // 12345 with width 8 takes the pairs 45 and 23, then the digit 1, and gets three blanks in
  // front.
  while (magnitude >= 100) {
    const uint64_t pair = magnitude % 100;
    magnitude /= 100;
    first -= 2;
    std::memcpy(first, kPairs + 2 * pair, 2);
  }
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

char* formatFixed(char* out, double value, int decimals) {
  return std::to_chars(out, out + kLongestFixedWithoutDecimals + size_t(decimals), value,
                       std::chars_format::fixed, decimals)
      .ptr;
}

BufferedFileWriter::~BufferedFileWriter() { close(); }

bool BufferedFileWriter::open(TavoOutputFile& output) {
  close();
  makeRoom(BufferSize);
  attach(output.takeStream());
  return m_File != nullptr;
}

void BufferedFileWriter::attach(std::FILE* file) {
  close();
  m_File = file;
  m_Ok = file != nullptr;
  m_Used = 0;
  m_Written = 0;
  makeRoom(BufferSize);
}

void BufferedFileWriter::makeRoom(size_t size) {
  // The buffer may be replaced below, so its unwritten bytes go out first.
  flush();
  if (m_Capacity < size) {
    const size_t capacity = std::max(size, BufferSize);
    m_Buffer.reset(new char[capacity]);
    m_Capacity = capacity;
  }
}

void BufferedFileWriter::put(const void* bytes, size_t size) {
  if (!m_Ok) {
    return;
  }
  if (size > BufferSize) {
    // Past the buffer in one call, after what it holds.
    if (flush()) {
      const size_t done = std::fwrite(bytes, 1, size, m_File);
      m_Written += done;
      m_Ok = done == size;
    }
    return;
  }
  char* out = reserve(size);
  std::memcpy(out, bytes, size);
  commit(out + size);
}

void BufferedFileWriter::putGeneral(double value, int digits) {
  // A double in "%g" form has at most a sign, the digits, a point and a five-character exponent.
  const size_t room = size_t(digits) + 16;
  char* out = reserve(room);
  commit(std::to_chars(out, out + room, value, std::chars_format::general, digits).ptr);
}

bool BufferedFileWriter::flush() {
  if (m_File != nullptr && m_Ok && m_Used > 0) {
    const size_t done = std::fwrite(m_Buffer.get(), 1, m_Used, m_File);
    m_Written += done;
    m_Ok = done == m_Used;
  }
  // The bytes are dropped even after a failed write; m_Ok stays false until the next attach().
  m_Used = 0;
  return m_File != nullptr && m_Ok;
}

bool BufferedFileWriter::close() {
  // A second close() also returns false, so only the first result tells whether the writing
  // succeeded.
  if (m_File == nullptr) {
    return false;
  }
  flush();
  // A write the stream still held may fail only now.
  const bool closed = std::fclose(m_File) == 0;
  m_File = nullptr;
  m_Buffer.reset();
  m_Capacity = 0;
  m_Ok = m_Ok && closed;
  return m_Ok;
}

}  // namespace meshing
}  // namespace Velmora
