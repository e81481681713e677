#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace Velmora {
namespace meshing {

// Reads a mesh text file (a count, then records of fields separated by blanks) through one large
// buffer, line by line, each line split into its fields. Fields are views into the buffer, valid
// until the next read; parseField turns one into a number. MeshTextReader holds the rule of the
// files and its messages.
class MeshTextTokenizer {
 public:
  static constexpr size_t BufferSize = size_t(1) << 20;
  static constexpr size_t MaxFields = 12;

  enum class Line { Record, End, TooLong };

  MeshTextTokenizer();
  ~MeshTextTokenizer();
  MeshTextTokenizer(const MeshTextTokenizer&) = delete;
  MeshTextTokenizer& operator=(const MeshTextTokenizer&) = delete;

  // Opens a regular file for reading; false, with openError() saying why, when it cannot be
  // opened or is a FIFO, socket, device or folder (refused without waiting on it).
  bool open(const std::string& path);
  const std::string& openError() const { return m_OpenError; }
  void close();
  // The open file is a regular file, not a device, pipe or folder.
  bool isRegularFile() const { return m_Regular; }
  // A read of the file failed (the bytes before it were handed out as if the file ended).
  bool readFailed() const { return m_ReadFailed; }
  // Bytes not read yet of the size the file had when it was opened: an upper bound on what the
  // rest can hold (0 once more than that has been read, as from a file that grew meanwhile).
  uint64_t bytesRemaining() const { return m_Consumed < m_FileSize ? m_FileSize - m_Consumed : 0; }

  // The next line that holds a field: lines end at a line feed (the last one may lack it), and
  // blanks, tabs and carriage returns separate their fields; lines of none are skipped. TooLong
  // for a line that does not fit in the buffer.
  Line nextLine();
  // Fields of the line, at most MaxFields; a line with more counts MaxFields + 1.
  size_t fieldCount() const { return m_FieldCount; }
  std::string_view field(size_t index) const { return m_Fields[index]; }
  // Lines taken so far, the one just read (or refused as too long) included.
  int64_t lineNumber() const { return m_LineNumber; }

 private:
  // Moves the unread bytes to the front and reads behind them; false at the end of the file.
  bool fill();

  std::FILE* m_File = nullptr;
  bool m_Regular = false;
  bool m_ReadFailed = false;
  std::string m_OpenError;
  std::unique_ptr<char[]> m_Buffer;
  size_t m_Begin = 0;  // unread bytes are [m_Begin, m_End)
  size_t m_End = 0;
  bool m_AtEnd = false;
  uint64_t m_FileSize = 0;
  uint64_t m_Consumed = 0;
  int64_t m_LineNumber = 0;
  std::string_view m_Fields[MaxFields];
  size_t m_FieldCount = 0;
};

// The whole field as one number of type T, an integer or a real in the C locale: an optional
// sign, then what std::from_chars reads; false for anything else, a value out of range included.
template <typename T>
bool parseField(std::string_view field, T& value) {
  // C input takes a leading '+', which std::from_chars does not.
  if (field.size() > 1 && field[0] == '+' && field[1] != '-' && field[1] != '+') {
    field.remove_prefix(1);
  }
  const char* const end = field.data() + field.size();
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<T>) {
    result = std::from_chars(field.data(), end, value, std::chars_format::general);
  } else {
    result = std::from_chars(field.data(), end, value);
  }
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace meshing
}  // namespace Velmora
