#include "Plugins/Vorlund/Filters/MeshTextFiles.h"

#include <algorithm>

namespace Velmora {
namespace MeshTextFiles {

namespace {

constexpr size_t kNodeFields = 5;
constexpr size_t kTriangleFields = 9;
const char* const kNodeLayout = "a node as id, type, x, y, z";
const char* const kTriangleLayout =
    "a triangle as id, three node ids, three edge ids and two grain labels";
const char* const kTriangleFieldNames[kTriangleFields] = {
    "triangle id", "node id", "node id",    "node id",    "edge id",
    "edge id",     "edge id", "left grain", "right grain"};

// Records the rest of the file can hold at the most (fields of one character and a separator),
// to size a buffer without trusting a count.
size_t recordsAtMost(const meshing::MeshTextReader& reader, int64_t count, size_t fields) {
  return size_t(std::min<uint64_t>(uint64_t(count), reader.bytesRemaining() / (2 * fields) + 1));
}

bool integerAt(const meshing::MeshTextReader& reader, size_t index, const char* what,
               int32_t& value, std::string& error) {
  if (reader.integerField(index, value)) {
    return true;
  }
  error = reader.fieldError(index, what, true);
  return false;
}

bool floatAt(const meshing::MeshTextReader& reader, size_t index, const char* what, float& value,
             std::string& error) {
  if (reader.floatField(index, value)) {
    return true;
  }
  error = reader.fieldError(index, what, false);
  return false;
}

// The reader's error once the counted records are read, or nothing may follow them.
bool finished(meshing::MeshTextReader& reader, std::string& error) {
  if (reader.finish()) {
    return true;
  }
  error = reader.error();
  return false;
}

}  // namespace

bool readNodes(meshing::MeshTextReader& reader, int64_t count, std::vector<NodeRecord>& records,
               std::string& error) {
  records.clear();
  records.reserve(recordsAtMost(reader, count, kNodeFields));
  for (int64_t i = 0; i < count; ++i) {
    if (!reader.nextRecord(kNodeFields, kNodeLayout)) {
      error = reader.error();
      return false;
    }
    NodeRecord node;
    if (!integerAt(reader, 0, "node id", node.id, error) ||
        !integerAt(reader, 1, "node type", node.kind, error) ||
        !floatAt(reader, 2, "x", node.x, error) || !floatAt(reader, 3, "y", node.y, error) ||
        !floatAt(reader, 4, "z", node.z, error)) {
      return false;
    }
    records.push_back(node);
  }
  return finished(reader, error);
}

bool readTriangles(meshing::MeshTextReader& reader, int64_t count,
                   std::vector<TriangleRecord>& records, std::string& error) {
  records.clear();
  records.reserve(recordsAtMost(reader, count, kTriangleFields));
  for (int64_t i = 0; i < count; ++i) {
    if (!reader.nextRecord(kTriangleFields, kTriangleLayout)) {
      error = reader.error();
      return false;
    }
    int32_t fields[kTriangleFields];
    for (size_t f = 0; f < kTriangleFields; ++f) {
      if (!integerAt(reader, f, kTriangleFieldNames[f], fields[f], error)) {
        return false;
      }
    }
    TriangleRecord triangle;
    triangle.id = fields[0];
    std::copy(fields + 1, fields + 4, triangle.nodes);
    triangle.left = fields[7];
    triangle.right = fields[8];
    records.push_back(triangle);
  }
  return finished(reader, error);
}

}  // namespace MeshTextFiles
}  // namespace Velmora
