#pragma once

#include <cstdint>
#include <string>

#include "Plugins/Shared/Meshing/MeshTextTokenizer.h"

namespace Velmora {

// Reads a mesh text file (nodes, triangles, edges) of a regular file: a count line, then one
// record per line of fields separated by blanks, tabs or carriage returns; blank lines are
// skipped. Numbers are read in the C locale whatever the process locale. A line longer than the
// read buffer is refused rather than grown into.
class MeshTextReader {
 public:
  static constexpr size_t MaxFields = meshing::MeshTextTokenizer::MaxFields;

  // False when the file cannot be opened for reading or is not a regular file.
  bool open(const std::string& path);
  void close() { m_Tokens.close(); }

  // The first line: exactly one integer in 0 to maxCount. False with error() set otherwise.
  bool readCount(const char* what, int64_t maxCount, int64_t& count);
  // The next non-blank line; false at the end of the file or on a line too long (error() set).
  bool nextRecord();
  // At most MaxFields + 1: a line with more fields counts as MaxFields + 1.
  size_t fieldCount() const { return m_Tokens.fieldCount(); }
  bool integerField(size_t index, int32_t& value) const;
  // Finite values only.
  bool realField(size_t index, double& value) const;

  // Bytes not read yet, an upper bound on what the remaining records can fill (0 once more
  // than the size at opening has been read, as from a file that grew meanwhile).
  uint64_t bytesRemaining() const { return m_Tokens.bytesRemaining(); }
  int64_t lineNumber() const { return m_Tokens.lineNumber(); }
  // "<path> line <n>: <problem>", the form of every reading error.
  std::string lineError(const std::string& problem) const;
  const std::string& error() const { return m_Error; }

 private:
  meshing::MeshTextTokenizer m_Tokens;
  std::string m_Path;
  std::string m_Error;
};

}  // namespace Velmora
