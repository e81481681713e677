#include "VoxelFaceMesh.h"

#include <algorithm>
#include <unordered_map>

#include "Plugins/Shared/Meshing/MeshTextWriter.h"
#include "Tavo/TavoOutputFile.h"

namespace Velmora {

namespace {

// Added to the number of distinct labels: a node between labels 5, 7 and -1 has three labels and
// lies on the outer surface, so its kind is 13.
constexpr int32_t SurfaceKindOffset = 10;

// True when exactly one side is negative; a face between two negative labels does not count as
// outer surface.
bool isOuterSurface(int32_t a, int32_t b) { return (a < 0) != (b < 0); }

// Distinct labels in the order met, at most four kept.
struct LabelSet {
  int32_t values[8];
  int count = 0;
  void add(int32_t label) {
    // A lattice node touches at most eight voxels, so eight slots hold every label that can meet
    // there. Further labels would be dropped without notice.
    if (std::find(values, values + count, label) == values + count && count < 8) {
      values[count++] = label;
    }
  }
};

// Advances the caller's state and returns a mixed 64-bit value, so equal seeds give equal
// sequences on every platform.
uint64_t splitMix(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

VoxelFaceMesh VoxelFaceMesh::build(const std::vector<int32_t>& labels,
                                   const std::array<int, 3>& dims, double spacing,
                                   const std::array<double, 3>& origin, double jitter,
                                   uint32_t seed) {
  VoxelFaceMesh mesh;
  // There is one more lattice point than voxels along each axis, since a voxel has a corner at
  // both ends.
  const int64_t px = dims[0] + 1, py = dims[1] + 1, pz = dims[2] + 1;
  std::vector<int32_t> latticeNode(size_t(px * py * pz), -1);
  auto label = [&](int64_t i, int64_t j, int64_t k) {
    // x runs fastest. The lookup has no bounds check, so labels must hold dims[0] * dims[1] *
    // dims[2] values.
    return labels[size_t(i + dims[0] * (j + dims[1] * k))];
  };
  auto node = [&](int64_t i, int64_t j, int64_t k) {
    // Nodes are numbered on first use, so lattice points that no face touches get no node, and
    // neighbouring faces share theirs. The reference lets the new number go straight into the
    // lookup table.
    int32_t& id = latticeNode[size_t(i + px * (j + py * k))];
    if (id < 0) {
      id = int32_t(mesh.types.size());
      mesh.types.push_back(0);
      mesh.coordinates.insert(mesh.coordinates.end(),
                              {origin[0] + double(i) * spacing, origin[1] + double(j) * spacing,
                               origin[2] + double(k) * spacing});
    }
    return id;
  };

  // Faces between voxel (lower) and its neighbour (upper) along each axis; the square's corners
  // run anticlockwise seen from the upper voxel.
  for (int axis = 0; axis < 3; ++axis) {
    // The cyclic choice keeps u x v pointing along +axis: for axis 1, u is z and v is x, and z x x
    // = y. This gives the triangles their normal towards the upper voxel.
    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
    for (int64_t k = 0; k < dims[2]; ++k) {
      for (int64_t j = 0; j < dims[1]; ++j) {
        for (int64_t i = 0; i < dims[0]; ++i) {
          int64_t upper[3] = {i, j, k};
          upper[axis] += 1;
          // The last layer has no upper neighbour, so the volume's own boundary yields no faces.
          if (upper[axis] >= dims[axis]) {
            continue;
          }
          const int32_t lower = label(i, j, k);
          const int32_t above = label(upper[0], upper[1], upper[2]);
          if (lower == above) {
            continue;
          }
          int32_t corners[4];
          for (int c = 0; c < 4; ++c) {
            // The shared face lies at the upper voxel's lower side. Between voxels (0,0,0) and
            // (1,0,0) the corners are (1,0,0), (1,1,0), (1,1,1) and (1,0,1).
            int64_t p[3] = {upper[0], upper[1], upper[2]};
            p[u] += (c == 1 || c == 2) ? 1 : 0;
            p[v] += (c >= 2) ? 1 : 0;
            corners[c] = node(p[0], p[1], p[2]);
          }
          // Both halves keep the square's turning direction and share the diagonal from corner 0
          // to corner 2.
          const int32_t halves[2][3] = {{corners[0], corners[1], corners[2]},
                                        {corners[0], corners[2], corners[3]}};
          for (const auto& half : halves) {
            mesh.triangleNodes.insert(mesh.triangleNodes.end(), half, half + 3);
            // The upper label goes first because the normal points to it; swapping the two would
            // turn left and right around.
            mesh.triangleRegions.insert(mesh.triangleRegions.end(), {above, lower});
          }
        }
      }
    }
  }

  // Kinds: the distinct grains around each node and edge, 10 more on the outer surface.
  const size_t nodes = mesh.nodeCount();
  const size_t triangles = mesh.triangleCount();
  std::vector<LabelSet> nodeLabels(nodes);
  std::vector<bool> nodeOnSurface(nodes, false);
  std::unordered_map<uint64_t, int32_t> edgeIds;
  std::vector<LabelSet> edgeLabels;
  std::vector<bool> edgeOnSurface;
  mesh.triangleEdges.resize(3 * triangles);
  for (size_t t = 0; t < triangles; ++t) {
    const int32_t a = mesh.triangleRegions[2 * t], b = mesh.triangleRegions[2 * t + 1];
    const bool surface = isOuterSurface(a, b);
    for (int c = 0; c < 3; ++c) {
      const int32_t n0 = mesh.triangleNodes[3 * t + size_t(c)];
      const int32_t n1 = mesh.triangleNodes[3 * t + size_t((c + 1) % 3)];
      // Adding the labels to the start node alone is enough, as each corner of the triangle is the
      // start of one of its three sides.
      nodeLabels[size_t(n0)].add(a);
      nodeLabels[size_t(n0)].add(b);
      nodeOnSurface[size_t(n0)] = nodeOnSurface[size_t(n0)] || surface;
      // The smaller node goes in the high half, so both directions of a side give one key: 7 to 3
      // and 3 to 7 both become (3 << 32) | 7.
      const uint64_t key =
          (uint64_t(uint32_t(std::min(n0, n1))) << 32) | uint32_t(std::max(n0, n1));
      // The new id is the size before the push, hence the edge's index. edges, edgeLabels and
      // edgeOnSurface must grow together to keep that index valid in all three. The stored node
      // order is that of the first triangle to meet the edge.
      auto [entry, added] = edgeIds.emplace(key, int32_t(mesh.edges.size()));
      if (added) {
        mesh.edges.push_back(Edge{{n0, n1}, 0, {0, 0, 0, 0}});
        edgeLabels.emplace_back();
        edgeOnSurface.push_back(false);
      }
      const size_t e = size_t(entry->second);
      edgeLabels[e].add(a);
      edgeLabels[e].add(b);
      edgeOnSurface[e] = edgeOnSurface[e] || surface;
      mesh.triangleEdges[3 * t + size_t(c)] = entry->second;
    }
  }
  for (size_t n = 0; n < nodes; ++n) {
    mesh.types[n] = nodeLabels[n].count + (nodeOnSurface[n] ? SurfaceKindOffset : 0);
  }
  for (size_t e = 0; e < mesh.edges.size(); ++e) {
    Edge& edge = mesh.edges[e];
    edge.kind = edgeLabels[e].count + (edgeOnSurface[e] ? SurfaceKindOffset : 0);
    // At most four voxels meet along a lattice edge and two at a diagonal, so four slots suffice;
    // unused ones stay 0.
    for (int g = 0; g < std::min(4, edgeLabels[e].count); ++g) {
      edge.grains[g] = edgeLabels[e].values[g];
    }
  }

  if (jitter > 0.0 && nodes > 0) {
    // The box is taken before any node moves; otherwise earlier shifts would change which later
    // nodes count as inside.
    double low[3], high[3];
    for (int k = 0; k < 3; ++k) {
      low[k] = high[k] = mesh.coordinates[size_t(k)];
    }
    for (size_t i = 0; i < mesh.coordinates.size(); ++i) {
      low[i % 3] = std::min(low[i % 3], mesh.coordinates[i]);
      high[i % 3] = std::max(high[i % 3], mesh.coordinates[i]);
    }
    uint64_t state = seed;
    for (size_t n = 0; n < nodes; ++n) {
      double* p = &mesh.coordinates[3 * n];
      bool inside = true;
      for (int k = 0; k < 3; ++k) {
        inside = inside && p[k] > low[k] && p[k] < high[k];
      }
      // Nodes on the box faces stay put, which keeps the outer planes flat. They draw no random
      // numbers, so the sequence depends on the order and number of inner nodes.
      if (!inside) {
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        // The shift leaves 53 bits, the precision of a double, and the divisor is 2^53, so unit
        // lies in [0, 1). A unit of 0.75 with jitter 0.2 moves the coordinate by 0.1.
        const double unit = double(splitMix(state) >> 11) / 9007199254740992.0;
        p[k] += (2.0 * unit - 1.0) * jitter;
      }
    }
  }
  return mesh;
}

bool VoxelFaceMesh::write(const std::string& nodesPath, const std::string& trianglesPath,
                          const std::string& edgesPath) const {
  // The three files appear together, once all are complete.
  TavoOutputSet outputs;
  meshing::MeshTextWriter nodes;
  TavoOutputFile* file = outputs.create(nodesPath);
  if (file == nullptr || !nodes.open(*file)) {
    return false;
  }
  nodes.countLine(int64_t(nodeCount()));
  for (size_t n = 0; n < nodeCount(); ++n) {
    const double* p = &coordinates[3 * n];
    nodes.nodeLine(int64_t(n), types[n], meshing::formatCoordinate(p[0]),
                   meshing::formatCoordinate(p[1]), meshing::formatCoordinate(p[2]));
  }
  if (!nodes.close()) {
    return false;
  }
  meshing::MeshTextWriter edgeLines;
  file = outputs.create(edgesPath);
  if (file == nullptr || !edgeLines.open(*file)) {
    return false;
  }
  edgeLines.countLine(int64_t(edges.size()));
  for (size_t e = 0; e < edges.size(); ++e) {
    edgeLines.edgeLine(int64_t(e), edges[e].nodes[0], edges[e].nodes[1], edges[e].kind,
                       edges[e].grains);
  }
  if (!edgeLines.close()) {
    return false;
  }
  meshing::MeshTextWriter triangles;
  file = outputs.create(trianglesPath);
  if (file == nullptr || !triangles.open(*file)) {
    return false;
  }
  triangles.countLine(int64_t(triangleCount()));
  for (size_t t = 0; t < triangleCount(); ++t) {
    triangles.triangleLine(int64_t(t), &triangleNodes[3 * t], &triangleEdges[3 * t],
                           triangleRegions[2 * t], triangleRegions[2 * t + 1]);
  }
  return triangles.close() && outputs.commitAll();
}

}  // namespace Velmora
