// Face edges: the boundary segments on every square of the lattice, by the shared square codes
// and segment tables, with the volume mesher's checkerboard rule.
#include <cstdio>

#include "Plugins/Shared/Meshing/BoundarySquares.h"
#include "Plugins/Vorlund/Filters/VolumeMeshData.h"

namespace Velmora {
namespace VolumeMesh {

namespace BS = BoundarySquares;

namespace {

void printOneNegativeCorner() {
  std::printf("\tone negative spin case is not supposed to happen! Wrong!\n");
}

bool isTripleCode(int32_t code) { return code == 7 || code == 11 || code == 13 || code == 14; }

// A square that would reach past the last row, column or layer (orientation 0 spans x and y,
// 1 x and z, 2 y and z). Its corners would wrap to the opposite face, and its segment nodes and
// the cubes beyond it lie outside the lattice; in a volume with a negative wrapper every such
// square has four negative corners and is skipped anyway.
bool crossesLatticeEdge(const Lattice& lattice, int32_t orientation, const int64_t c[3]) {
  const bool lastX = c[0] == lattice.X - 1;
  const bool lastY = c[1] == lattice.Y - 1;
  const bool lastZ = c[2] == lattice.Z - 1;
  switch (orientation) {
    case BS::XY:
      return lastX || lastY;
    case BS::XZ:
      return lastX || lastZ;
    default:
      return lastY || lastZ;
  }
}

// Neighbours (of the 26, wrapping at the faces) that carry the corner's id, counting only ids
// above 0.
int32_t likeNeighbours(const Lattice& lattice, int64_t site) {
  const int32_t id = lattice.grain(site);
  if (id <= 0) {
    return 0;
  }
  int64_t c[3];
  lattice.coordinates(site, c);
  int32_t count = 0;
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if ((dx != 0 || dy != 0 || dz != 0) &&
            lattice.grain(lattice.periodicNeighbour(c, dx, dy, dz)) == id) {
          ++count;
        }
      }
    }
  }
  return count;
}

struct SquareCorners {
  int64_t site[4];
  int32_t grain[4];
  int32_t negatives;
};

SquareCorners cornersOf(const Lattice& lattice, int64_t site, int32_t orientation) {
  SquareCorners corners;
  corners.negatives = 0;
  for (int32_t k = 0; k < 4; ++k) {
    corners.site[k] = site + lattice.cornerOffset[orientation][k];
    corners.grain[k] = lattice.grain(corners.site[k]);
    corners.negatives += corners.grain[k] < 0 ? 1 : 0;
  }
  return corners;
}

// Segments of the code whose two bordering grains are not both 0 or less.
int32_t segmentsWithEdges(int32_t code, const SquareCorners& corners) {
  int32_t edges = 0;
  for (int32_t slot = 0; slot < BS::segmentCount(code); ++slot) {
    const int32_t g0 = corners.grain[BS::SquareSegmentCorners[code][slot][0]];
    const int32_t g1 = corners.grain[BS::SquareSegmentCorners[code][slot][1]];
    edges += (g0 > 0 || g1 > 0) ? 1 : 0;
  }
  return edges;
}

}  // namespace

int64_t countFaceEdges(MeshData& mesh) {
  const Lattice& lattice = mesh.lattice;
  int64_t total = 0;
  int64_t site = 1;
  int64_t c[3];
  for (c[2] = 0; c[2] < lattice.Z; ++c[2]) {
    for (c[1] = 0; c[1] < lattice.Y; ++c[1]) {
      for (c[0] = 0; c[0] < lattice.X; ++c[0], ++site) {
        for (int32_t orientation = 0; orientation < 3; ++orientation) {
          uint8_t& square = mesh.squares[size_t(3 * (site - 1) + orientation)];
          square = 0;
          if (crossesLatticeEdge(lattice, orientation, c)) {
            continue;
          }
          const SquareCorners corners = cornersOf(lattice, site, orientation);
          const int32_t* g = corners.grain;
          if ((g[0] == g[1] && g[1] == g[2] && g[2] == g[3]) || corners.negatives == 4) {
            continue;
          }
          int32_t code = BS::squareCode(g[0], g[1], g[2], g[3]);
          if (code == 15) {
            int32_t counts[4];
            for (int32_t k = 0; k < 4; ++k) {
              counts[k] = likeNeighbours(lattice, corners.site[k]);
            }
            code += BS::resolveCheckerboard(counts);
          }
          const int32_t edges = segmentsWithEdges(code, corners);
          if (isTripleCode(code) && corners.negatives == 1) {
            printOneNegativeCorner();
          }
          square = packSquare(code, edges);
          total += edges;
        }
      }
    }
  }
  return total;
}

void findFaceEdges(MeshData& mesh) {
  const Lattice& lattice = mesh.lattice;
  int8_t* kinds = mesh.nodeKinds.data();
  size_t next = 0;
  for (int64_t site = 1; site <= lattice.N; ++site) {
    for (int32_t orientation = 0; orientation < 3; ++orientation) {
      const int32_t code = squareCode(mesh.squares[size_t(3 * (site - 1) + orientation)]);
      if (code == 0) {
        continue;
      }
      const SquareCorners corners = cornersOf(lattice, site, orientation);
      for (int32_t slot = 0; slot < BS::segmentCount(code); ++slot) {
        const int32_t* ends = BS::SquareSegmentEnds[code][slot];
        const int32_t* bordering = BS::SquareSegmentCorners[code][slot];
        const int64_t nodes[2] = {
            BS::segmentEndNode(site, orientation, ends[0], lattice.X, lattice.L),
            BS::segmentEndNode(site, orientation, ends[1], lattice.X, lattice.L)};
        const int32_t g0 = corners.grain[bordering[0]];
        const int32_t g1 = corners.grain[bordering[1]];
        if (g0 > 0 || g1 > 0) {
          mesh.faceEdges[next] = FaceEdge{{nodes[0], nodes[1]}, {g0, g1}};
          mesh.faceEdgeKinds[next] = BS::kBoundaryKind;
          ++next;
        } else {
          kinds[nodes[0]] = kinds[nodes[1]] = BS::kOutsideKind;
        }
        for (int32_t end = 0; end < 2; ++end) {
          if (ends[end] == BS::kCentreEnd && isTripleCode(code) && corners.negatives == 1) {
            printOneNegativeCorner();
          }
          kinds[nodes[end]] = int8_t(BS::segmentEndKind(ends[end], code, kinds[nodes[end]]));
        }
      }
    }
  }
  std::printf("\ttotal number of identified face edges = %lld\n", static_cast<long long>(next));
}

}  // namespace VolumeMesh
}  // namespace Velmora
