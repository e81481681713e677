#pragma once

// Working layout of the volume mesher. Sites are numbered from 1 (x fastest); the candidate node
// k (0-6) of site s has the index 7(s - 1) + k. Nothing per voxel is stored that index
// arithmetic gives: neighbours, positions and square centres are computed where they are used.

#include <cstdint>
#include <string>
#include <vector>

#include "Plugins/Vorlund/Filters/VolumeMesher.h"

namespace Velmora {
namespace VolumeMesh {

// Ids and counts in the mesh files are 32-bit.
constexpr int64_t kLargestId = INT32_MAX;

// The lattice of voxel centres with its grain ids (borrowed) and coordinate tables.
struct Lattice {
  int64_t X = 0, Y = 0, Z = 0;
  int64_t L = 0;  // layer size X·Y
  int64_t N = 0;  // sites
  const int32_t* ids = nullptr;
  // axis[a][2i] is the coordinate of voxel index i along axis a, axis[a][2i + 1] the midpoint
  // towards index i + 1: the "doubled" coordinates of every candidate node.
  std::vector<double> axis[3];
  // Site offsets of the four corners of a square of each orientation, in corner order.
  int64_t cornerOffset[3][4] = {};

  int32_t grain(int64_t site) const { return ids[site - 1]; }
  void coordinates(int64_t site, int64_t c[3]) const {
    const int64_t t = site - 1;
    c[0] = t % X;
    c[1] = (t / X) % Y;
    c[2] = t / L;
  }
  int64_t siteAt(int64_t x, int64_t y, int64_t z) const { return 1 + x + X * y + L * z; }
  // Neighbour at the offset, wrapping at every face of the volume.
  int64_t periodicNeighbour(const int64_t c[3], int dx, int dy, int dz) const {
    return siteAt((c[0] + dx + X) % X, (c[1] + dy + Y) % Y, (c[2] + dz + Z) % Z);
  }
};

// Offsets of candidate node k from its site, in half steps.
constexpr int32_t kNodeOffsets[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                                        {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};

// Doubled lattice coordinates of a candidate node.
inline void nodeCoordinates(const Lattice& lattice, int64_t node, int64_t d[3]) {
  const int64_t k = node % 7;
  lattice.coordinates(node / 7 + 1, d);
  for (int a = 0; a < 3; ++a) {
    d[a] = 2 * d[a] + kNodeOffsets[k][a];
  }
}

// One byte per square (index 3(s - 1) + orientation): the code after the checkerboard split in
// the low five bits (0 for a square that is skipped) and its number of face edges above them.
inline int32_t squareCode(uint8_t square) { return square & 31; }
inline int32_t squareEdgeCount(uint8_t square) { return square >> 5; }
inline uint8_t packSquare(int32_t code, int32_t edges) { return uint8_t(code | (edges << 5)); }
// Codes whose segments meet at the square's centre (a triple or quadruple junction).
inline bool squareHasCentre(int32_t code) {
  return code == 7 || code == 11 || code == 13 || code == 14 || code == 19;
}
// The centre node of the square of that orientation owned by site s.
inline int64_t squareCentreNode(int64_t site, int32_t orientation) {
  return 7 * (site - 1) + 3 + orientation;
}

// Face edge: node 0 to node 1 (candidate node indices), the grains of its bordering corners.
struct FaceEdge {
  int64_t node[2];
  int32_t grain[2];
};

// Inner edge as written: new node ids, kind, up to four grains (0 in unused places).
struct InnerEdge {
  int32_t node[2];
  int32_t grain[4];
  int8_t kind;
  // Distinct grains met, also beyond the four kept.
  uint8_t grainCount;
};

// Triangle as written: new node ids, edge ids, left and right grain.
struct MeshTriangle {
  int32_t node[3];
  int32_t edge[3];
  int32_t left;
  int32_t right;
};

// New ids of the nodes of kind above 0, in index order, by rank over a bit per node.
class NodeNumbering {
 public:
  void build(const int8_t* kinds, int64_t nodeCount);
  int64_t count() const { return m_Count; }
  int32_t newId(int64_t node) const {
    const uint64_t below = m_Masks[size_t(node >> 6)] & ((uint64_t(1) << (node & 63)) - 1);
    return int32_t(m_Bases[size_t(node >> 6)] + __builtin_popcountll(below));
  }
  const std::vector<uint64_t>& masks() const { return m_Masks; }

 private:
  std::vector<uint64_t> m_Masks;
  std::vector<int64_t> m_Bases;
  int64_t m_Count = 0;
};

// Everything one run builds.
struct MeshData {
  Lattice lattice;
  std::vector<int8_t> nodeKinds;  // 7N
  std::vector<uint8_t> squares;   // 3N
  std::vector<FaceEdge> faceEdges;
  std::vector<int8_t> faceEdgeKinds;
  NodeNumbering numbering;
  std::vector<InnerEdge> innerEdges;
  std::vector<MeshTriangle> triangles;
  int64_t countedTriangles = 0;
  int64_t innerSides = 0;  // triangle sides that are no face edge
  // The first failure of a pass: its status and message (the pass returns false).
  int32_t failureStatus = VolumeMeshSuccess;
  std::string failure;
};

// Face edges (FaceEdges.cpp): the counting pass classifies every square and returns F; the
// finding pass creates the face edges and sets the node kinds on squares.
int64_t countFaceEdges(MeshData& mesh);
void findFaceEdges(MeshData& mesh);

// Cube triangulation (CubeTriangulation.cpp). The counting pass sizes the triangle array and
// sets the kinds of cube centres; the triangulation pass makes the triangles and, cube by cube,
// their edges, the inner edges, the surface kinds and the grain sides. False when a chain of
// face edges cannot be followed or the edges outgrow their 32-bit ids (mesh.failure says why).
bool countTriangles(MeshData& mesh);
bool findTriangles(MeshData& mesh);

// Output (MeshOutput.cpp): creates the nodes, edges and triangles files in that order as members
// of outputs, writes them under temporary names and commits the set once every byte is written.
// 0, or the failure status with its message (after a message on standard output); every file
// keeps its bytes then.
int32_t writeMeshFiles(const MeshData& mesh, const std::string& nodesFile,
                       const std::string& edgesFile, const std::string& trianglesFile,
                       TavoOutputSet& outputs, std::string& message);

}  // namespace VolumeMesh
}  // namespace Velmora
