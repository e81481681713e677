#include "Plugins/Vorlund/Filters/MeshTextFiles.h"

#include <algorithm>
#include <cstddef>

namespace Velmora {
namespace MeshTextFiles {

namespace {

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
  records.reserve(reader.recordsToReserve(meshing::kNodeRecord));
  for (int64_t i = 0; i < count; ++i) {
    NodeRecord node;
    if (!reader.nextRecord(meshing::kNodeRecord) || !reader.integerAt(0, node.id) ||
        !reader.integerAt(1, node.kind) || !reader.floatAt(2, node.x) ||
        !reader.floatAt(3, node.y) || !reader.floatAt(4, node.z)) {
      error = reader.error();
      return false;
    }
    records.push_back(node);
  }
  return finished(reader, error);
}

bool readTriangles(meshing::MeshTextReader& reader, int64_t count,
                   std::vector<TriangleRecord>& records, std::string& error) {
  records.clear();
  records.reserve(reader.recordsToReserve(meshing::kTriangleRecord));
  for (int64_t i = 0; i < count; ++i) {
    if (!reader.nextRecord(meshing::kTriangleRecord)) {
      error = reader.error();
      return false;
    }
    int32_t fields[9];
    for (size_t f = 0; f < 9; ++f) {
      if (!reader.integerAt(f, fields[f])) {
        error = reader.error();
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
