// Steps 8 to 12 for one cube's triangles, which are consecutive and depend on nothing outside
// the cube: each side becomes a face edge of the cube or an inner edge shared by the cube's
// triangles along it, the kinds on the outer surface are raised once, and the two grains of
// each triangle are put in the order of its winding.
#include <cmath>
#include <string>

#include "Plugins/Vorlund/Filters/CubeTriangulation.h"

namespace Velmora {
namespace VolumeMesh {

namespace {

constexpr double kDegreesPerRadian = 57.29577957855229;

bool samePair(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  return (a0 == b0 && a1 == b1) || (a0 == b1 && a1 == b0);
}

void raiseToSurface(int8_t& kind) {
  if (kind < 10) {
    kind = int8_t(kind + 10);
  }
}

struct Vec3 {
  double x, y, z;
};

Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

double dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double length(const Vec3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

Vec3 cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Angle in degrees between n and v; the cosine is clamped to [-1, 1] first.
double angleBetween(const Vec3& n, const Vec3& v) {
  double cosine = dot(n, v) / (length(n) * length(v));
  if (cosine > 1.0) {
    cosine = 1.0;
  }
  if (cosine < -1.0) {
    cosine = -1.0;
  }
  return std::acos(cosine) * kDegreesPerRadian;
}

Vec3 positionAt(const Lattice& lattice, const int64_t d[3]) {
  return {lattice.axis[0][size_t(d[0])], lattice.axis[1][size_t(d[1])],
          lattice.axis[2][size_t(d[2])]};
}

// Which side of the triangle grain A lies on: +1 where the normal of its winding points towards
// A, -1 towards the other grain, 0 when the two cannot be told apart. The sides are judged from
// the voxel pairs of the triangle's edge-midpoint nodes: the mean position of their A voxels
// and of their other voxels, seen from the triangle's centre. A triangle lying in a cube face
// has both voxels of every pair in its own plane, so both angles are 90 degrees up to rounding;
// it is reported 0 without trusting the rounding, and so is a triangle whose angles are equal
// or undefined.
int32_t sideOfFirstGrain(const Lattice& lattice, const int64_t nodes[3], int32_t grainA) {
  int64_t d[3][3];
  Vec3 p[3];
  Vec3 sumA{0.0, 0.0, 0.0};
  Vec3 sumB{0.0, 0.0, 0.0};
  int32_t m = 0;
  for (int32_t i = 0; i < 3; ++i) {
    nodeCoordinates(lattice, nodes[i], d[i]);
    p[i] = positionAt(lattice, d[i]);
    const int64_t k = nodes[i] % 7;
    if (k > 2) {
      continue;
    }
    ++m;
    // The node's voxel pair: its site and the next one along axis k (even doubled coordinates).
    int64_t low[3] = {d[i][0], d[i][1], d[i][2]};
    int64_t high[3] = {d[i][0], d[i][1], d[i][2]};
    low[k] -= 1;
    high[k] += 1;
    const int64_t site = nodes[i] / 7 + 1;
    const int64_t step = k == 0 ? 1 : (k == 1 ? lattice.X : lattice.L);
    const Vec3 lowPosition = positionAt(lattice, low);
    const Vec3 highPosition = positionAt(lattice, high);
    const Vec3* toA = nullptr;
    const Vec3* toB = nullptr;
    if (lattice.grain(site) == grainA) {
      toA = &lowPosition;
      toB = &highPosition;
    } else if (lattice.grain(site + step) == grainA) {
      toA = &highPosition;
      toB = &lowPosition;
    }
    if (toA != nullptr) {
      sumA = {sumA.x + toA->x, sumA.y + toA->y, sumA.z + toA->z};
      sumB = {sumB.x + toB->x, sumB.y + toB->y, sumB.z + toB->z};
    }
  }
  for (int32_t axis = 0; axis < 3; ++axis) {
    if (d[0][axis] == d[1][axis] && d[1][axis] == d[2][axis] && d[0][axis] % 2 == 0) {
      return 0;
    }
  }
  const Vec3 a{sumA.x / m, sumA.y / m, sumA.z / m};
  const Vec3 b{sumB.x / m, sumB.y / m, sumB.z / m};
  const Vec3 c{(p[0].x + p[1].x + p[2].x) / 3.0, (p[0].y + p[1].y + p[2].y) / 3.0,
               (p[0].z + p[1].z + p[2].z) / 3.0};
  const Vec3 n = cross(p[1] - p[0], p[2] - p[0]);
  const double angleA = angleBetween(n, a - c);
  const double angleB = angleBetween(n, b - c);
  if (std::isnan(angleA) || std::isnan(angleB) || angleA == angleB) {
    return 0;
  }
  return angleB > angleA ? 1 : -1;
}

struct SideEdges {
  int32_t edge[3];
  bool inner[3];
};

}  // namespace

bool finishCubeTriangles(MeshData& mesh, const Cube& cube, const CubeTriangle* triangles,
                         int32_t count) {
  const int64_t faceEdgeCount = int64_t(mesh.faceEdges.size());
  SideEdges sides[kMaxCubeTriangles];

  // Step 8: sides that are face edges of this cube.
  struct InnerSide {
    int32_t triangle;
    int32_t side;
  };
  InnerSide inner[3 * kMaxCubeTriangles];
  int32_t innerCount = 0;
  for (int32_t t = 0; t < count; ++t) {
    for (int32_t i = 0; i < 3; ++i) {
      const int64_t a = triangles[t].node[i];
      const int64_t b = triangles[t].node[(i + 1) % 3];
      sides[t].edge[i] = -1;
      sides[t].inner[i] = true;
      for (int32_t e = 0; e < cube.edgeCount; ++e) {
        if (samePair(cube.edges[e].node[0], cube.edges[e].node[1], a, b)) {
          sides[t].edge[i] = cube.edgeIds[e];
          sides[t].inner[i] = false;
          break;
        }
      }
      if (sides[t].inner[i]) {
        inner[innerCount++] = InnerSide{t, i};
      }
    }
  }
  mesh.innerSides += innerCount;

  // Steps 9 and 10: one inner edge per distinct node pair, holding the distinct grains of the
  // triangles along it. Grains are told apart by how many places are filled, not by the value
  // 0, so grain 0 counts like any other and the kind does not depend on the triangles' order.
  bool used[3 * kMaxCubeTriangles] = {};
  for (int32_t j = 0; j < innerCount; ++j) {
    if (used[j]) {
      continue;
    }
    used[j] = true;
    const CubeTriangle& first = triangles[inner[j].triangle];
    const int64_t a = first.node[inner[j].side];
    const int64_t b = first.node[(inner[j].side + 1) % 3];
    // Edge ids and the edges file's count line are 32-bit; a wrapped id would also be taken
    // for a face edge when the surface kinds are raised.
    if (faceEdgeCount + int64_t(mesh.innerEdges.size()) >= kLargestId) {
      mesh.failureStatus = VolumeMeshTooLarge;
      mesh.failure = "The mesh has more than " + std::to_string(kLargestId) +
                     " edges, more than the mesh files can number";
      return false;
    }
    const int32_t id = int32_t(faceEdgeCount + int64_t(mesh.innerEdges.size()));
    int32_t grains[2 * kMaxCubeTriangles];
    int32_t grainCount = 0;
    auto takeTriangle = [&](int32_t t) {
      for (int32_t i = 0; i < 3; ++i) {
        const int64_t n0 = triangles[t].node[i];
        const int64_t n1 = triangles[t].node[(i + 1) % 3];
        if (sides[t].inner[i] && samePair(n0, n1, a, b)) {
          sides[t].edge[i] = id;
        }
      }
      for (int32_t g : triangles[t].grain) {
        bool known = false;
        for (int32_t q = 0; q < grainCount && !known; ++q) {
          known = grains[q] == g;
        }
        if (!known) {
          grains[grainCount++] = g;
        }
      }
    };
    takeTriangle(inner[j].triangle);
    for (int32_t later = j + 1; later < innerCount; ++later) {
      const CubeTriangle& other = triangles[inner[later].triangle];
      const int32_t side = inner[later].side;
      if (!used[later] && samePair(other.node[side], other.node[(side + 1) % 3], a, b)) {
        used[later] = true;
        takeTriangle(inner[later].triangle);
      }
    }
    InnerEdge edge;
    edge.node[0] = mesh.numbering.newId(a);
    edge.node[1] = mesh.numbering.newId(b);
    for (int32_t q = 0; q < 4; ++q) {
      edge.grain[q] = q < grainCount ? grains[q] : 0;
    }
    edge.grainCount = uint8_t(grainCount);
    edge.kind = int8_t(grainCount);
    mesh.innerEdges.push_back(edge);
  }

  // Step 11: a triangle between a wrapper grain and a grain raises its nodes and edges once.
  for (int32_t t = 0; t < count; ++t) {
    const int32_t g0 = triangles[t].grain[0];
    const int32_t g1 = triangles[t].grain[1];
    if (!((g0 < 0 && g1 > 0) || (g0 > 0 && g1 < 0))) {
      continue;
    }
    for (int32_t i = 0; i < 3; ++i) {
      raiseToSurface(mesh.nodeKinds[size_t(triangles[t].node[i])]);
      const int64_t edge = sides[t].edge[i];
      if (edge < faceEdgeCount) {
        raiseToSurface(mesh.faceEdgeKinds[size_t(edge)]);
      } else {
        raiseToSurface(mesh.innerEdges[size_t(edge - faceEdgeCount)].kind);
      }
    }
  }

  // Step 12: the left grain is the one the winding's normal points to. A chain's triangles are
  // wound alike, so a triangle whose sides cannot be told apart (one lying in a cube face) takes
  // the left grain of the first decided triangle of its chain; a chain with no decided triangle
  // keeps the rule's exchange.
  int32_t side[kMaxCubeTriangles];
  for (int32_t t = 0; t < count; ++t) {
    side[t] = sideOfFirstGrain(mesh.lattice, triangles[t].node, triangles[t].grain[0]);
  }
  for (int32_t t = 0; t < count; ++t) {
    const CubeTriangle& triangle = triangles[t];
    int32_t left = 0;
    if (side[t] != 0) {
      left = side[t] > 0 ? triangle.grain[0] : triangle.grain[1];
    } else {
      left = triangle.grain[1];
      for (int32_t u = 0; u < count; ++u) {
        if (triangles[u].chain == triangle.chain && side[u] != 0) {
          left = side[u] > 0 ? triangles[u].grain[0] : triangles[u].grain[1];
          break;
        }
      }
    }
    MeshTriangle written;
    for (int32_t i = 0; i < 3; ++i) {
      written.node[i] = mesh.numbering.newId(triangle.node[i]);
      written.edge[i] = sides[t].edge[i];
    }
    written.left = left;
    written.right = left == triangle.grain[0] ? triangle.grain[1] : triangle.grain[0];
    mesh.triangles.push_back(written);
  }
  return true;
}

}  // namespace VolumeMesh
}  // namespace Velmora
