#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora {

// An output file written through one large buffer: callers format straight into the buffer
// (reserve, then commit the end of what they wrote) and every failed write is remembered, so
// that close() alone tells whether the whole file reached the disk.
class BufferedFile {
 public:
  BufferedFile();
  ~BufferedFile();
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  // fopen with the mode; false when the file cannot be created.
  bool open(const std::string& path, const char* mode);
  bool isOpen() const { return m_File != nullptr; }
  // Room for at least bytes more; write them at the pointer returned, then commit.
  char* reserve(size_t bytes);
  void commit(const char* end) { m_Used = size_t(end - m_Buffer.data()); }
  void write(std::string_view bytes);
  void writeBigEndian32(uint32_t value);
  // Flushes and closes; false when a write or the close failed, or nothing was open.
  bool close();

 private:
  void flush();

  FILE* m_File = nullptr;
  bool m_Failed = false;
  std::vector<char> m_Buffer;
  size_t m_Used = 0;
};

// Removes a partly written output after a failure, but only when it is a regular file: a
// device or anything else given as the output path stays.
void removeFailedOutput(const std::string& path);

// Writes value right-aligned in at least width characters, as printf "%*d" does.
char* putInteger(char* out, int64_t value, int width);

}  // namespace Velmora
