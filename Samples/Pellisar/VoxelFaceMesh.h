#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Velmora {

// A surface mesh of the faces between voxels of different labels, in the layout of the mesh
// text files (nodes, edges, triangles) with the node and edge kinds those files define. Each
// face becomes two triangles whose right-hand normal points to their first (left) grain. Nodes
// strictly inside the mesh's bounding box can be jittered, so that smoothing has work to do.
struct VoxelFaceMesh {
  struct Edge {
    int32_t nodes[2];
    int32_t kind;
    int32_t grains[4];
  };

  std::vector<double> coordinates;       // x, y, z per node
  std::vector<int32_t> types;            // per node
  std::vector<int32_t> triangleNodes;    // three per triangle
  std::vector<int32_t> triangleEdges;    // three per triangle
  std::vector<int32_t> triangleRegions;  // left and right grain per triangle
  std::vector<Edge> edges;

  size_t nodeCount() const { return types.size(); }
  size_t triangleCount() const { return triangleNodes.size() / 3; }

  // labels: x fastest; voxel (i, j, k) spans [i, i + 1] x [j, j + 1] x [k, k + 1] times
  // spacing, from origin. Faces to the outside of the volume are not meshed: give the outer
  // layer a negative label for a closed, wrapped mesh. Jitter moves each inner node by up to
  // that much along each axis.
  static VoxelFaceMesh build(const std::vector<int32_t>& labels, const std::array<int, 3>& dims,
                             double spacing, const std::array<double, 3>& origin, double jitter,
                             uint32_t seed);

  // The three files in the mesh text layout, put in place together once all are complete;
  // false, with none of them replaced, when one cannot be written.
  bool write(const std::string& nodesPath, const std::string& trianglesPath,
             const std::string& edgesPath) const;
};

}  // namespace Velmora
