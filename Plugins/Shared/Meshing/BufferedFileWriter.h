#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "Plugins/Shared/Meshing/ByteOrder.h"

class TavoOutputFile;

namespace Velmora {
namespace meshing {

// Room the number formatters below need: an int64_t is at most 20 characters; a finite double
// in fixed notation at most a sign, 309 digits and a point before its decimals.
constexpr size_t kLongestInteger = 20;
constexpr size_t kLongestFixedWithoutDecimals = 311;

// printf "%*d" of value: right-aligned in at least width characters. Writes at out, which has
// room for kLongestInteger or width characters, whichever is more; returns the end.
char* formatInteger(char* out, int64_t value, int width = 0);
// printf "%.<decimals>f" of value in the C locale, whatever the process locale. out has room for
// kLongestFixedWithoutDecimals + decimals characters; returns the end.
char* formatFixed(char* out, double value, int decimals);

// An output file written through one large buffer. Numbers are formatted without the process
// locale, straight into the buffer (reserve room, write, commit the end) or through the put
// operations. Once a write fails nothing more is written, and close() tells whether every byte
// reached the file.
class BufferedFileWriter {
 public:
  static constexpr size_t BufferSize = size_t(1) << 20;

  BufferedFileWriter() = default;
  ~BufferedFileWriter();
  BufferedFileWriter(const BufferedFileWriter&) = delete;
  BufferedFileWriter& operator=(const BufferedFileWriter&) = delete;

  // Writes into the output's temporary file (or its device); the owner commits it after close().
  // False when the output holds no open file.
  bool open(TavoOutputFile& output);
  // Takes over an open stream (null counts as a failed open).
  void attach(std::FILE* file);
  bool isOpen() const { return m_File != nullptr; }

  // Room for at least size bytes at the pointer returned: write them there, then commit the end.
  char* reserve(size_t size) {
    if (m_Capacity - m_Used < size) {
      makeRoom(size);
    }
    return m_Buffer.get() + m_Used;
  }
  void commit(const char* end) { m_Used = size_t(end - m_Buffer.get()); }

  void put(const void* bytes, size_t size);
  void put(std::string_view text) { put(text.data(), text.size()); }
  void putInteger(int64_t value, int width = 0) {
    commit(formatInteger(reserve(kLongestInteger + size_t(width)), value, width));
  }
  void putFixed(double value, int decimals) {
    commit(formatFixed(reserve(kLongestFixedWithoutDecimals + size_t(decimals)), value, decimals));
  }
  // printf "%.<digits>g" of value in the C locale (a standard stream's default form is digits 6).
  void putGeneral(double value, int digits);
  void putBig32(uint32_t value) {
    char* out = reserve(4);
    storeBig32(reinterpret_cast<uint8_t*>(out), value);
    commit(out + 4);
  }

  // Writes out the buffer; false once any write has failed or when no file is open.
  bool flush();
  // Flushes and closes; false when any write or the close failed, or when no file was open.
  // Bytes fwrite took before a failure are counted by written().
  bool close();
  bool ok() const { return m_Ok; }
  uint64_t written() const { return m_Written; }

 private:
  void makeRoom(size_t size);

  std::FILE* m_File = nullptr;
  std::unique_ptr<char[]> m_Buffer;
  size_t m_Capacity = 0;
  size_t m_Used = 0;
  bool m_Ok = true;
  uint64_t m_Written = 0;
};

}  // namespace meshing
}  // namespace Velmora
