#pragma once

// One voxel cube as the triangulation passes see it, shared by CubeTriangulation.cpp (grouping,
// chains, triangles) and TriangleSides.cpp (edges, kinds and grain sides of its triangles).

#include <cstdint>

#include "Plugins/Vorlund/Filters/VolumeMeshData.h"

namespace Velmora {
namespace VolumeMesh {

// Six faces of at most four face edges each.
constexpr int32_t kMaxCubeEdges = 24;
// A chain of k edges gives at most k triangles.
constexpr int32_t kMaxCubeTriangles = kMaxCubeEdges;

// The cube with site s at its low corner: the face edges of its six faces in face order (xy,
// xz, yz of s, yz of s + 1, xz of s + X, xy of s + L) as local copies that the passes turn round
// and store back, and the centre nodes of the faces that hold a junction.
struct Cube {
  int64_t site = 0;
  int32_t edgeCount = 0;
  int32_t edgeIds[kMaxCubeEdges];
  FaceEdge edges[kMaxCubeEdges];
  int32_t centreCount = 0;
  int64_t centres[6];
};

// The cube's face edges grouped by grain pair, each group ordered into a chain.
struct CubeChain {
  int32_t begin;   // into CubeChains::order
  int32_t length;  // k
  // Starts at a face centre (a path); otherwise closed like a loop.
  bool fromCentre;
};

struct CubeChains {
  int32_t order[kMaxCubeEdges];  // local edge indices, chain by chain
  CubeChain chains[kMaxCubeEdges];
  int32_t count = 0;
};

// How a cube is closed, by the number of its faces that hold a junction centre: none (closed
// loops), two (paths between them), three or more (fans around the cube centre); a cube with
// one face centre is not closed at all.
enum CubeCase : int32_t { LoopCase = 0, PathCase = 1, FanCase = 2, NoCase = -1 };
CubeCase cubeCaseOf(int32_t centres);

// Groups the face edges of a cube of a loop, path or fan case and orders each group into a
// chain, turning edges round as it goes (in cube.edges). False when a chain cannot be
// continued: no edge of its group goes on from the node its last edge ends at.
bool arrangeCubeChains(Cube& cube, CubeCase cubeCase, CubeChains& chains);
// A triangle of the cube before its edges are known: nodes in winding order, the grains of the
// face edge it was made from, and the chain (group) that made it.
struct CubeTriangle {
  int64_t node[3];
  int32_t grain[2];
  int32_t chain;
};

// Triangles that one chain gives (at most its length), and the making of them at out, in the
// order the files number them; triangulateChain returns how many it made.
int32_t chainTriangleCount(const CubeChain& chain, CubeCase cubeCase);
int32_t triangulateChain(const Cube& cube, const CubeChains& chains, int32_t chainIndex,
                         CubeCase cubeCase, CubeTriangle* out);

// Steps 8 to 12 for the triangles of one cube, appended to mesh.triangles. False (with
// mesh.failure) when an inner edge would take an id beyond the files' 32-bit ids.
bool finishCubeTriangles(MeshData& mesh, const Cube& cube, const CubeTriangle* triangles,
                         int32_t count);

}  // namespace VolumeMesh
}  // namespace Velmora
