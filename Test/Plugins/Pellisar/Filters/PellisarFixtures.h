#pragma once

#include <array>
#include <string>
#include <vector>

#include "Plugins/Pellisar/Filters/MFEMesh.h"
#include "VoxelFaceMesh.h"

namespace Velmora {
namespace PellisarFixtures {

// An n^3 volume (n >= 4) with a wrapper of -1 around three box grains: grain 1 below the middle
// in x, grains 2 and 3 above it, split in y. One triple line runs along z through the middle.
// The smoothing's time step is 4e-4 over the largest y, so a mesh whose largest y is small
// against its edges moves too far per step: yOrigin lifts it.
VoxelFaceMesh threeGrainMesh(int n, double spacing, double jitter, double yOrigin = 0.0,
                             uint32_t seed = 7);

// The mesh as the engine holds it: triple lines linked from the edges of kind 3, no
// constraints.
MFEMesh toEngineMesh(const VoxelFaceMesh& mesh);

// Total area of the triangles.
double surfaceArea(const MFEMesh& mesh);

struct MeshPaths {
  std::string nodes, triangles, edges;
};
MeshPaths writeMesh(const VoxelFaceMesh& mesh, const std::string& directory,
                    const std::string& prefix = "mesh");

// The nodes of a nodes file or a smoothed nodes file, read with a stream (an independent
// reader of the layout).
struct NodeRecord {
  int id, type;
  double x, y, z;
};
std::vector<NodeRecord> readNodeRecords(const std::string& path);

}  // namespace PellisarFixtures
}  // namespace Velmora
