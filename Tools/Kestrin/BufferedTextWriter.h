#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Velmora {

// Collects text in a large block and hands it to a FILE stream a block at a time, so that a
// line per voxel costs a copy and not a library call. Numbers are formatted in the C locale.
// A failed fwrite is remembered; later appends are dropped and failed() stays true.
class BufferedTextWriter {
 public:
  static constexpr size_t kBlockSize = size_t(1) << 20;

  explicit BufferedTextWriter(FILE* stream);
  ~BufferedTextWriter();  // flushes what is left
  BufferedTextWriter(const BufferedTextWriter&) = delete;
  BufferedTextWriter& operator=(const BufferedTextWriter&) = delete;

  void append(const char* text, size_t length);
  void append(const std::string& text) { append(text.data(), text.size()); }
  void appendChar(char c);
  void appendInt32(int32_t value);
  void appendUnsigned(uint64_t value);
  // printf's "%f": fixed notation with six decimals.
  void appendFixed6(double value);
  // Room for at least length bytes at the returned position; commit() what was written.
  char* reserve(size_t length);
  void commit(size_t length) { m_Used += length; }

  bool flush();
  bool failed() const { return m_Failed; }

 private:
  FILE* m_Stream;
  std::vector<char> m_Block;
  size_t m_Used = 0;
  bool m_Failed = false;
};

}  // namespace Velmora
