#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Plugins/Tessaro/Filters/MeshElements.h"

namespace Velmora {
namespace meshing {

// Two padded voxel layers of an X x Y x Z grain-id volume, with the candidate nodes, squares and
// boundary segments of one layer step. Sites are numbered from 1: site s = L·NS + y·xP + x + 1
// for slab layer L (0 lower, 1 upper), padded column x and padded row y; index 0 of the id array
// is no site and holds -3, like the one-voxel border around every layer. At layer step a the
// lower layer holds volume layer a - 1 and the upper layer volume layer a (the layers outside
// the volume are all -3). Node n belongs to site n / 7 + 1 at position n mod 7 (0-2 edge
// midpoints towards +x, +y, +z; 3-5 centres of the xy, xz, yz squares; 6 the cube centre).
//
// Only sites of the two layers are ever addressed: a square or cube on the last padded column
// or row has nothing but padding corners, so it is left empty instead of being wrapped around.
class SliceSlab {
 public:
  static constexpr int32_t kPaddingGrain = -3;
  static constexpr int32_t kNodesPerSite = 7;

  // Sizes the slab for the volume and fills it with padding. False when a layer is too large
  // for 32-bit node indices or the memory cannot be had.
  bool setUp(int64_t x, int64_t y, int64_t z, float dx, float dy, float dz);

  // Shifts the upper layer's ids down and loads volume layer `layer` (X values per row, rows of
  // Y) into the upper layer; a null volume loads padding (the step above the last layer).
  void loadLayer(const int32_t* volume, int64_t layer);
  // Carries the upper layer's nodes down (step > 0) and starts the upper layer's nodes afresh.
  void initializeNodes(int64_t step);
  // Builds the squares of the step and their segments; returns the number of segments.
  size_t findFaceSegments();
  // Gives every node that got a kind in this step the next id from firstId on, in node index
  // order; returns the next free id. The numbered nodes are listed by newNodes().
  int64_t renumberNodes(int64_t firstId);

  // Sets a node's kind, noting a node that gets its first kind in this step.
  void setKind(int32_t node, int32_t kind) {
    int8_t& k = m_Kinds[size_t(node)];
    if (k == 0) {
      m_Touched.push_back(node);
    }
    k = int8_t(kind);
  }
  int32_t kind(int32_t node) const { return m_Kinds[size_t(node)]; }
  int32_t newId(int32_t node) const { return m_NewIds[size_t(node)]; }
  const std::vector<int32_t>& newNodes() const { return m_NewNodes; }

  // Position of a node at layer step `step`: padded voxel (0, 0, 0) sits at the origin.
  void nodePosition(int32_t node, int64_t step, float position[3]) const;
  // Centre of the voxel at slab site s at layer step `step`.
  void siteCentre(int64_t site, int64_t step, float position[3]) const;

  int32_t grainAt(int64_t site) const { return m_Ids[size_t(site)]; }
  const Face& face(int64_t site, int32_t orientation) const {
    return m_Faces[size_t(3 * (site - 1) + orientation)];
  }
  const std::vector<Segment>& segments() const { return m_Segments; }
  std::vector<Segment>& segments() { return m_Segments; }

  int64_t rowLength() const { return m_RowLength; }
  int64_t rowCount() const { return m_RowCount; }
  int64_t layerSize() const { return m_LayerSize; }
  int64_t layers() const { return m_Z; }
  size_t nodeCount() const { return m_Kinds.size(); }

 private:
  int32_t checkerboardSplit(const int64_t corners[4]) const;

  int64_t m_X = 0, m_Y = 0, m_Z = 0;
  int64_t m_RowLength = 0;  // xP = X + 2
  int64_t m_RowCount = 0;   // yP = Y + 2
  int64_t m_LayerSize = 0;  // NS = xP · yP
  float m_Dx = 1.0f, m_Dy = 1.0f, m_Dz = 1.0f;
  std::vector<int32_t> m_Ids;     // 2NS + 1
  std::vector<int8_t> m_Kinds;    // 14NS
  std::vector<int32_t> m_NewIds;  // 14NS, -1 until numbered
  std::vector<Face> m_Faces;      // 3 per site
  std::vector<Segment> m_Segments;
  std::vector<int32_t> m_Touched;
  std::vector<int32_t> m_NewNodes;
};

}  // namespace meshing
}  // namespace Velmora
