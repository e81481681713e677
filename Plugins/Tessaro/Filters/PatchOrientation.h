#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Plugins/Tessaro/Filters/CubeTriangulation.h"
#include "Plugins/Tessaro/Filters/MeshElements.h"

namespace Velmora {
namespace meshing {

class SliceSlab;

// Decides on which side of each triangle of a layer step its two grains lie, then turns
// triangles so that, around each grain, neighbours run through their shared edge in opposite
// directions. Keeps its working buffers from one step to the next.
class PatchOrientation {
 public:
  // Left grain := the grain the normal of (node 0, node 1, node 2) points into. Decided from
  // the voxel centres behind the triangle's edge-midpoint vertices, else by probing the
  // neighbouring sites along the normal; a triangle that stays undecided keeps its segment's
  // grain pair.
  static void assignNormalsAndGrains(const SliceSlab& slab, int64_t step,
                                     std::vector<Patch>& patches);

  // Walks each grain's triangles breadth-first from its seed (the last triangle made with it),
  // in ascending grain order, aligning each triangle reached to the one it was reached from. A
  // triangle aligned in one grain's walk is not turned again by a later one.
  void fixWinding(StepTriangles& triangles);

  // Turns `other` (swapping its nodes 0 and 2) when it runs through its common edge with
  // `patch` in the same direction, both seen from grain g.
  static void alignWindingOf(const Patch& patch, Patch& other, int32_t grain);

 private:
  std::unordered_map<int32_t, int32_t> m_Seeds;
  std::vector<std::pair<int32_t, int32_t>> m_SeedOrder;
  std::vector<uint8_t> m_Done;
  std::vector<uint32_t> m_Visited;  // walk number that last reached each triangle
  std::vector<int32_t> m_Queue;
  uint32_t m_Walk = 0;
};

}  // namespace meshing
}  // namespace Velmora
