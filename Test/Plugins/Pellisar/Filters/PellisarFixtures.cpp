/*
 * Builds the test meshes and moves them between forms: labelled voxels become a face mesh, which
 * is either converted to the engine's arrays or written to files, and node files are read back.
 * The conversion copies coordinates and triangles as they are and derives the triple line links
 * from the edges.
 */
#include "PellisarFixtures.h"

#include <fstream>
#include <locale>

#include "Plugins/Pellisar/Filters/TriangleMeasures.h"

namespace Velmora {
namespace PellisarFixtures {

VoxelFaceMesh threeGrainMesh(int n, double spacing, double jitter, double yOrigin, uint32_t seed) {
  std::vector<int32_t> labels(size_t(n) * size_t(n) * size_t(n));
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const bool wrapper = i == 0 || j == 0 || k == 0 || i == n - 1 || j == n - 1 || k == n - 1;
        // With n = 6 the inner indices run from 1 to 4: i of 1 or 2 is grain 1, and i of 3 or 4 is
        // grain 2 for j up to 2 and grain 3 above. At n = 3 grain 1 would be empty.
        labels[size_t(i + n * (j + n * k))] = wrapper ? -1 : i < n / 2 ? 1 : j < n / 2 ? 2 : 3;
      }
    }
  }
  return VoxelFaceMesh::build(labels, {n, n, n}, spacing, {0.0, yOrigin, 0.0}, jitter, seed);
}

MFEMesh toEngineMesh(const VoxelFaceMesh& mesh) {
  MFEMesh engine;
  engine.coordinates = mesh.coordinates;
  engine.types = mesh.types;
  engine.triangleNodes = mesh.triangleNodes;
  engine.triangleRegions = mesh.triangleRegions;
  engine.tripleLinks.assign(2 * mesh.nodeCount(), MFEMesh::NoLink);
  engine.constraints.assign(mesh.nodeCount(), 0);
  for (const VoxelFaceMesh::Edge& edge : mesh.edges) {
    if (edge.kind != MFEMesh::TripleLineEdge) {
      continue;
    }
    // Links each end to the other. The first edge at a node fills slot 0 and a later one slot 1;
    // an end that is not of a triple line type gets no links.
    for (int end = 0; end < 2; ++end) {
      const size_t p = size_t(edge.nodes[end]);
      if (MFEMesh::isTripleLineType(engine.types[p])) {
        int32_t* links = &engine.tripleLinks[2 * p];
        links[links[0] == MFEMesh::NoLink ? 0 : 1] = edge.nodes[1 - end];
      }
    }
  }
  return engine;
}

double surfaceArea(const MFEMesh& mesh) {
  double area = 0.0;
  for (size_t t = 0; t < mesh.triangleCount(); ++t) {
    const int32_t* c = &mesh.triangleNodes[3 * t];
    area += TriangleMeasures::area(&mesh.coordinates[3 * size_t(c[0])],
                                   &mesh.coordinates[3 * size_t(c[1])],
                                   &mesh.coordinates[3 * size_t(c[2])]);
  }
  return area;
}

MeshPaths writeMesh(const VoxelFaceMesh& mesh, const std::string& directory,
                    const std::string& prefix) {
  MeshPaths paths{directory + "/" + prefix + "_nodes.txt",
                  directory + "/" + prefix + "_triangles.txt",
                  directory + "/" + prefix + "_edges.txt"};
  if (!mesh.write(paths.nodes, paths.triangles, paths.edges)) {
    // Empty paths tell the caller that writing failed.
    paths = MeshPaths{};
  }
  return paths;
}

std::vector<NodeRecord> readNodeRecords(const std::string& path) {
  std::ifstream in(path);
  in.imbue(std::locale::classic());
  size_t count = 0;
  std::vector<NodeRecord> nodes;
  if (!(in >> count)) {
    return nodes;
  }
  NodeRecord node;
  // Stops at the first record that does not parse, so fewer than count nodes may come back. The
  // size is tested first, which leaves text after the last record unread.
  while (nodes.size() < count && in >> node.id >> node.type >> node.x >> node.y >> node.z) {
    nodes.push_back(node);
  }
  return nodes;
}

}  // namespace PellisarFixtures
}  // namespace Velmora
