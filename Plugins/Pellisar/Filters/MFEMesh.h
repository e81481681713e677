#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Velmora {

// The mesh of one smoothing run, as flat arrays. Node ids are positions: node n owns
// coordinates 3n to 3n + 2 and rows 3n to 3n + 2 of the linear system.
struct MFEMesh {
  // Node kinds of the mesh files that matter here.
  static constexpr int32_t TripleLineNode = 3;
  static constexpr int32_t SurfaceTripleLineNode = 13;
  static constexpr int32_t QuadruplePoint = 4;
  static constexpr int32_t SurfaceKindOffset = 10;
  // The edge kind of a triple-line segment.
  static constexpr int32_t TripleLineEdge = 3;
  // A triple-line link that is not set.
  static constexpr int32_t NoLink = -1;

  std::vector<double> coordinates;  // x, y, z per node
  std::vector<int32_t> types;
  std::vector<int32_t> tripleLinks;      // the two neighbours along the node's triple line
  std::vector<uint8_t> constraints;      // bit 0 fixes x, bit 1 y, bit 2 z
  std::vector<int32_t> triangleNodes;    // three per triangle, in file order
  std::vector<int32_t> triangleRegions;  // the two grain labels per triangle, as read

  size_t nodeCount() const { return types.size(); }
  size_t triangleCount() const { return triangleNodes.size() / 3; }
  static bool isTripleLineType(int32_t type) {
    return type == TripleLineNode || type == SurfaceTripleLineNode;
  }
};

}  // namespace Velmora
