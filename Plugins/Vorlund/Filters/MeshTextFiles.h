#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Plugins/Shared/Meshing/MeshTextTokenizer.h"

namespace Velmora {
namespace MeshTextFiles {

// Node record as the converters read it: "%d %d %f %f %f".
struct NodeRecord {
  int32_t id = 0;
  int32_t kind = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Triangle record: "%d %d %d %d %d %d %d %d %d"; the edge ids are read and not kept.
struct TriangleRecord {
  int32_t id = 0;
  int32_t nodes[3] = {0, 0, 0};
  int32_t left = 0;
  int32_t right = 0;
};

// Reads one mesh text file ("rb") as blank-separated fields, the way fscanf skips white space,
// so a field wider than its column or a record spread over lines reads the same. Every field
// must convert whole: an integer in int32 range or a C-locale float, an optional leading sign.
class MeshTextReader {
 public:
  bool open(const std::string& path) { return m_Tokens.open(path); }
  // The count line. False (with a reason) when the file is empty, the count is not an integer or
  // it is negative.
  bool readCount(int64_t& count, std::string& reason);
  // count records into records. False (with a reason naming the first bad record) when a record
  // is missing or does not convert; the records before it are kept. The buffer grows with the
  // records actually read, never from the count alone.
  bool readNodes(int64_t count, std::vector<NodeRecord>& records, std::string& reason);
  bool readTriangles(int64_t count, std::vector<TriangleRecord>& records, std::string& reason);

 private:
  bool nextField(std::string_view& field);
  bool nextInt(int32_t& value);
  bool nextFloat(float& value);
  // Records the bytes left in the file can hold at the least (one field of one character and a
  // blank per field), to size buffers without trusting a count.
  int64_t recordsAtMost(int32_t fieldsPerRecord) const;

  meshing::MeshTextTokenizer m_Tokens;
  // The last field asked for was not there: the file ended first.
  bool m_FieldMissing = false;
};

}  // namespace MeshTextFiles
}  // namespace Velmora
