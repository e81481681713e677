#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Velmora {

// Reads a mesh text file (nodes, triangles, edges): a count line, then one record per line of
// fields separated by blanks, tabs or carriage returns; blank lines are skipped. Numbers are
// read in the C locale whatever the process locale. A line longer than the read buffer is
// refused rather than grown into.
class MeshTextReader {
 public:
  static constexpr size_t MaxFields = 12;

  MeshTextReader();
  ~MeshTextReader();
  MeshTextReader(const MeshTextReader&) = delete;
  MeshTextReader& operator=(const MeshTextReader&) = delete;

  // False when the file cannot be opened for reading.
  bool open(const std::string& path);
  void close();

  // The first line: exactly one integer in 0 to maxCount. False with error() set otherwise.
  bool readCount(const char* what, int64_t maxCount, int64_t& count);
  // The next non-blank line; false at the end of the file or on a line too long (error() set).
  bool nextRecord();
  // At most MaxFields + 1: a line with more fields counts as MaxFields + 1.
  size_t fieldCount() const { return m_FieldCount; }
  bool integerField(size_t index, int32_t& value) const;
  // Finite values only.
  bool realField(size_t index, double& value) const;

  // Bytes not read yet, an upper bound on what the remaining records can fill (0 once more
  // than the size at opening has been read, as from a file that grew meanwhile).
  uint64_t bytesRemaining() const { return m_Consumed < m_FileSize ? m_FileSize - m_Consumed : 0; }
  int64_t lineNumber() const { return m_LineNumber; }
  // "<path> line <n>: <problem>", the form of every reading error.
  std::string lineError(const std::string& problem) const;
  const std::string& error() const { return m_Error; }

 private:
  bool fillBuffer();

  std::FILE* m_File = nullptr;
  std::string m_Path;
  std::vector<char> m_Buffer;
  size_t m_Begin = 0;  // unread bytes are [m_Begin, m_End)
  size_t m_End = 0;
  bool m_AtEof = false;
  uint64_t m_FileSize = 0;
  uint64_t m_Consumed = 0;
  int64_t m_LineNumber = 0;
  std::string_view m_Fields[MaxFields];
  size_t m_FieldCount = 0;
  std::string m_Error;
};

}  // namespace Velmora
