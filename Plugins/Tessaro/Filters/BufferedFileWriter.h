#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora {
namespace meshing {

// Collects output in a large buffer and writes it in few calls. Numbers are formatted without
// the process locale. Once a write fails, nothing more is written and ok() stays false.
class BufferedFileWriter {
 public:
  BufferedFileWriter() = default;
  ~BufferedFileWriter();
  BufferedFileWriter(const BufferedFileWriter&) = delete;
  BufferedFileWriter& operator=(const BufferedFileWriter&) = delete;

  // Takes over an open stream (null counts as a failed open).
  void attach(std::FILE* file);
  bool open(const std::string& path, const char* mode) {
    attach(std::fopen(path.c_str(), mode));
    return m_File != nullptr;
  }
  bool isOpen() const { return m_File != nullptr; }

  void put(const void* bytes, size_t size);
  void put(std::string_view text) { put(text.data(), text.size()); }
  // printf's "%f" of the value (6 decimals, as a float argument is promoted to double).
  void putFixed(float value);
  void putInteger(int64_t value);
  void putBig32(uint32_t value);

  // Writes out the buffer; false after any failed write.
  bool flush();
  // Flushes and closes; false when any write or the close failed. Bytes handed to fwrite before
  // a failure are counted by written().
  bool close();
  bool ok() const { return m_Ok; }
  uint64_t written() const { return m_Written; }

 private:
  void reserveRoom(size_t size);

  std::FILE* m_File = nullptr;
  std::vector<char> m_Buffer;
  size_t m_Used = 0;
  bool m_Ok = true;
  uint64_t m_Written = 0;
};

}  // namespace meshing
}  // namespace Velmora
