#pragma once

#include <cstdint>
#include <string>

#include "Plugins/Shared/Meshing/MeshTextTokenizer.h"

namespace Velmora {
namespace meshing {

// A record of one of the mesh text files: its fields' names in order, what a refusal calls a
// record, and what it calls the file's count.
struct MeshRecord {
  size_t fields;
  const char* const* names;
  const char* layout;  // "a node as id, type, x, y, z"
  const char* count;   // "node count"
};

// id, type, x, y, z
extern const MeshRecord kNodeRecord;
// id, three node ids, three edge ids, left grain, right grain
extern const MeshRecord kTriangleRecord;
// id, first and second node id, kind, four grain ids
extern const MeshRecord kEdgeRecord;

// The one reading rule of the mesh text files (nodes, edges, triangles), for every plug-in that
// reads them: a regular file whose first line holds the record count alone, then that many
// record lines, each with exactly the fields of its record (blanks, tabs or carriage returns
// between them); blank lines are skipped anywhere, and the last line may lack its line feed.
// Nothing but blank lines may follow the counted records. Every refusal sets error() to one
// line naming the file and the line. Numbers are read in the C locale, whatever the process
// locale.
class MeshTextReader {
 public:
  static constexpr size_t MaxFields = MeshTextTokenizer::MaxFields;

  // False, with error() set, when the file cannot be opened or is not a regular file.
  bool open(const std::string& path);
  void close() { m_Tokens.close(); }

  // The first line: exactly one integer in 0 to 2^31 - 1.
  bool readCount(const MeshRecord& record, int64_t& count);
  // Room to reserve for the records still to come: the count, but no more than the rest of the
  // file can hold, so that no count sizes anything before its records are there.
  size_t recordsToReserve(const MeshRecord& record) const;
  // The next record line, which must hold exactly the record's fields; false when it holds
  // more or fewer, or when the file ends before the count's records do.
  bool nextRecord(const MeshRecord& record);
  // After the counted records: false for any text other than blank lines.
  bool finish();

  // A field of the record nextRecord has just accepted, as a 32-bit integer, a finite float or a
  // finite double; false, with error() naming the field and saying why, when it does not convert.
  bool integerAt(size_t index, int32_t& value);
  bool floatAt(size_t index, float& value);
  bool realAt(size_t index, double& value);

  int64_t lineNumber() const { return m_Tokens.lineNumber(); }
  const std::string& path() const { return m_Path; }
  // "<path> line <n>: <problem>", the form of every reading error.
  std::string lineError(const std::string& problem) const;
  const std::string& error() const { return m_Error; }

 private:
  // The next line that holds a field; false at the end of the file, on a line too long for the
  // buffer or on a failed read (the last two with error() set).
  bool nextLine();
  // False with error() saying why field index, called name, did not convert.
  bool refuseField(size_t index, bool integer, const char* name);

  MeshTextTokenizer m_Tokens;
  std::string m_Path;
  std::string m_Error;
  const MeshRecord* m_Record = nullptr;
  int64_t m_Count = 0;
  int64_t m_Read = 0;
};

}  // namespace meshing
}  // namespace Velmora
