#pragma once

#include <cstdint>
#include <string>

#include "Plugins/Shared/Meshing/MeshTextTokenizer.h"

namespace Velmora {
namespace meshing {

// The one reading rule of the mesh text files (nodes, edges, triangles), for every plug-in that
// reads them: a regular file whose first line holds the record count alone, then that many
// record lines, each with exactly the fields of its record (blanks, tabs or carriage returns
// between them); blank lines are skipped anywhere, and the last line may lack its line feed.
// Nothing but blank lines may follow the counted records. Every refusal names the file and the
// line. Numbers are read in the C locale, whatever the process locale.
class MeshTextReader {
 public:
  static constexpr size_t MaxFields = MeshTextTokenizer::MaxFields;

  // False, with error() set, when the file cannot be opened or is not a regular file.
  bool open(const std::string& path);
  void close() { m_Tokens.close(); }

  // The first line: exactly one integer in 0 to maxCount ("node count" and the like for what).
  bool readCount(const char* what, int64_t maxCount, int64_t& count);
  // The next record line, which must hold exactly `fields` fields; false with error() set when
  // it holds more or fewer ("expected <layout>"), or when the file ends before the count's
  // records do. layout says what a record holds, as "a node as id, type, x, y, z".
  bool nextRecord(size_t fields, const std::string& layout);
  // After the counted records: false, with error() set, for any text other than blank lines.
  bool finish();

  size_t fieldCount() const { return m_Tokens.fieldCount(); }
  bool integerField(size_t index, int32_t& value) const;
  // Finite values only.
  bool realField(size_t index, double& value) const;
  bool floatField(size_t index, float& value) const;

  // Bytes not read yet, an upper bound on what the remaining records can fill (0 once more
  // than the size at opening has been read, as from a file that grew meanwhile).
  uint64_t bytesRemaining() const { return m_Tokens.bytesRemaining(); }
  int64_t lineNumber() const { return m_Tokens.lineNumber(); }
  const std::string& path() const { return m_Path; }
  // The lineError for a field that did not convert, saying why: "<what> '<text>' is out of
  // range", "... is not a finite number", "... is not a whole number" or "... is not a number".
  std::string fieldError(size_t index, const std::string& what, bool integer) const;
  // "<path> line <n>: <problem>", the form of every reading error.
  std::string lineError(const std::string& problem) const;
  const std::string& error() const { return m_Error; }

 private:
  // The next line that holds a field; false at the end of the file, on a line too long for the
  // buffer or on a failed read (the last two with error() set).
  bool nextLine();

  MeshTextTokenizer m_Tokens;
  std::string m_Path;
  std::string m_Error;
  int64_t m_Count = 0;
  int64_t m_Read = 0;
};

}  // namespace meshing
}  // namespace Velmora
