/*
 * Formats text and numbers straight into a memory block and writes it out when the next piece does
 * not fit. Each append first calls reserve() for room, then advances m_Used by what it wrote.
 */
#include "BufferedTextWriter.h"

#include <charconv>
#include <cstring>

namespace Velmora {

namespace {
// Longest fixed-notation double: 309 integer digits, sign, point and six decimals.
constexpr size_t kMaxFixedLength = 320;
}  // namespace

BufferedTextWriter::BufferedTextWriter(FILE* stream) : m_Stream(stream), m_Block(kBlockSize) {}

// The result of this last flush is lost, so a caller that needs it calls flush() first. The stream
// stays open.
BufferedTextWriter::~BufferedTextWriter() { flush(); }

bool BufferedTextWriter::flush() {
  if (m_Used > 0 && !m_Failed) {
    if (m_Stream == nullptr || std::fwrite(m_Block.data(), 1, m_Used, m_Stream) != m_Used) {
      m_Failed = true;
    }
  }
  // Reset even after a failure, so the block can be reused while its text is dropped.
  m_Used = 0;
  return !m_Failed;
}

// The pointer holds only until the next reserve() or append, which may flush or reallocate the
// block.
char* BufferedTextWriter::reserve(size_t length) {
  if (m_Block.size() - m_Used < length) {
    flush();
    if (m_Block.size() < length) {
      m_Block.resize(length);
    }
  }
  return m_Block.data() + m_Used;
}

void BufferedTextWriter::append(const char* text, size_t length) {
  std::memcpy(reserve(length), text, length);
  m_Used += length;
}

void BufferedTextWriter::appendChar(char c) {
  *reserve(1) = c;
  ++m_Used;
}

void BufferedTextWriter::appendInt32(int32_t value) {
  // Fits "-2147483648", the longest 32-bit value.
  char* out = reserve(11);
  m_Used += static_cast<size_t>(std::to_chars(out, out + 11, value).ptr - out);
}

void BufferedTextWriter::appendUnsigned(uint64_t value) {
  // The largest 64-bit value has 20 digits.
  char* out = reserve(20);
  m_Used += static_cast<size_t>(std::to_chars(out, out + 20, value).ptr - out);
}

void BufferedTextWriter::appendFixed6(double value) {
  char* out = reserve(kMaxFixedLength);
  const std::to_chars_result result =
      std::to_chars(out, out + kMaxFixedLength, value, std::chars_format::fixed, 6);
  m_Used += static_cast<size_t>(result.ptr - out);
}

}  // namespace Velmora
