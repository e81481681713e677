#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Plugins/Shared/Meshing/MeshTextReader.h"

namespace Velmora {
namespace MeshTextFiles {

// Node record as the converters keep it: id, kind, x, y, z (coordinates finite 32-bit floats).
struct NodeRecord {
  int32_t id = 0;
  int32_t kind = 0;
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// Triangle record: id, three node ids, three edge ids, left and right grain; the edge ids are
// read and not kept.
struct TriangleRecord {
  int32_t id = 0;
  int32_t nodes[3] = {0, 0, 0};
  int32_t left = 0;
  int32_t right = 0;
};

// The records of a nodes or triangles file whose count line the reader has read, by the one line
// rule of the mesh text files: count record lines of exactly their fields, then nothing but blank
// lines. False with the reader's error, or with the field that does not convert and why (a node
// coordinate must be a finite float). The buffer grows with the records read, never from the
// count alone.
bool readNodes(meshing::MeshTextReader& reader, int64_t count, std::vector<NodeRecord>& records,
               std::string& error);
bool readTriangles(meshing::MeshTextReader& reader, int64_t count,
                   std::vector<TriangleRecord>& records, std::string& error);

}  // namespace MeshTextFiles
}  // namespace Velmora
