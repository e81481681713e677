/*
 * Holds two neighbouring padded layers of a grain volume and finds the grain boundary segments on
 * the squares between and within them. Each step runs loadLayer, initializeNodes, findFaceSegments
 * and renumberNodes in that order: the first two move the upper half of the tables down, the third
 * classifies squares and gives nodes their kinds, and the last gives newly touched nodes
 * consecutive output ids. Nodes on the layer shared by two steps keep their kind and id, which
 * joins the mesh of one step to the next. siteCentre and nodePosition turn slab indices and a step
 * number into coordinates.
 */
#include "Plugins/Tessaro/Filters/SliceSlab.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "Plugins/Shared/Meshing/BoundarySquares.h"

namespace Velmora {
namespace meshing {

namespace BS = BoundarySquares;

bool SliceSlab::setUp(int64_t x, int64_t y, int64_t z, float dx, float dy, float dz) {
  m_X = x;
  m_Y = y;
  m_Z = z;
  // The 2 extra columns are the border voxels on either side: X = 10 gives padded rows of 12.
  m_RowLength = x + 2;
  m_RowCount = y + 2;
  m_Dx = dx;
  m_Dy = dy;
  m_Dz = dz;
  // Both products are checked for overflow before they are used. A 10 x 10 layer has 12 · 12 = 144
  // padded sites and 144 · 14 = 2016 nodes in the slab; the limit is reached at 153,391,689 sites
  // per layer.
  int64_t layerSize = 0;
  int64_t nodes = 0;
  // Node indices and the ids written for them are 32-bit: 14NS must stay below 2^31.
  if (x < 1 || y < 1 || z < 1 || __builtin_mul_overflow(m_RowLength, m_RowCount, &layerSize) ||
      __builtin_mul_overflow(layerSize, int64_t(2 * kNodesPerSite), &nodes) ||
      nodes > std::numeric_limits<int32_t>::max()) {
    return false;
  }
  m_LayerSize = layerSize;
  try {
    // One entry more than the sites of two layers, because site numbers start at 1.
    m_Ids.assign(size_t(2 * layerSize + 1), kPaddingGrain);
    m_Kinds.assign(size_t(nodes), 0);
    m_NewIds.assign(size_t(nodes), -1);
    m_Faces.assign(size_t(6 * layerSize), Face{0, 0, 0, 0, 0});
    m_Segments.clear();
    m_Touched.clear();
    m_NewNodes.clear();
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void SliceSlab::loadLayer(const int32_t* volume, int64_t layer) {
  const int64_t ns = m_LayerSize;
  int32_t* ids = m_Ids.data();
  // On the first step this moves down the padding left by setUp, so the volume's first layer is
  // meshed against padding.
  std::memcpy(ids + 1, ids + 1 + ns, size_t(ns) * sizeof(int32_t));
  if (volume == nullptr) {
    std::fill(ids + 1 + ns, ids + 1 + 2 * ns, kPaddingGrain);
    return;
  }
  for (int64_t j = 0; j < m_Y; ++j) {
    const int32_t* row = volume + (layer * m_Y + j) * m_X;
    // Only the inner X by Y cells are overwritten, so the border keeps its padding. The 2 is one
    // for numbering from 1 and one for the left border column: with rows of 5, row 0 starts at
    // site ns + 7.
    std::memcpy(ids + ns + (j + 1) * m_RowLength + 2, row, size_t(m_X) * sizeof(int32_t));
  }
}

void SliceSlab::initializeNodes(int64_t step) {
  const size_t half = size_t(m_LayerSize) * kNodesPerSite;
  // Carried nodes keep a nonzero kind, so setKind does not list them as new and they are not given
  // a second id.
  if (step > 0) {
    std::memcpy(m_Kinds.data(), m_Kinds.data() + half, half);
    std::memcpy(m_NewIds.data(), m_NewIds.data() + half, half * sizeof(int32_t));
    std::fill(m_Kinds.begin() + half, m_Kinds.end(), 0);
    std::fill(m_NewIds.begin() + half, m_NewIds.end(), -1);
  } else {
    std::fill(m_Kinds.begin(), m_Kinds.end(), 0);
    std::fill(m_NewIds.begin(), m_NewIds.end(), -1);
  }
}

int32_t SliceSlab::checkerboardSplit(const int64_t corners[4]) const {
  // Checkerboard corners are never padding (two padding corners of a square are always
  // neighbours), so the eight in-layer neighbours of each stay inside its layer.
  const int64_t r = m_RowLength;
  const int64_t ring[8] = {1, 1 - r, -r, -1 - r, -1, -1 + r, r, 1 + r};
  int32_t counts[4];
  for (int k = 0; k < 4; ++k) {
    // Each corner counts the neighbours of its own grain, 0 to 8, within its own xy layer, even
    // when the square stands upright and spans both layers.
    const int32_t own = m_Ids[size_t(corners[k])];
    int32_t count = 0;
    for (int64_t offset : ring) {
      count += int32_t(m_Ids[size_t(corners[k] + offset)] == own);
    }
    counts[k] = count;
  }
  return BS::resolveCheckerboard(counts);
}

size_t SliceSlab::findFaceSegments() {
  m_Segments.clear();
  const int64_t r = m_RowLength;
  const int64_t ns = m_LayerSize;
  int64_t cornerSteps[3][4];
  for (int32_t o = 0; o < 3; ++o) {
    for (int32_t k = 0; k < 4; ++k) {
      // Steps are taken once from site 0 and added to each site below, as the offsets do not
      // depend on the site.
      cornerSteps[o][k] = BS::cornerSite(0, o, k, r, ns);
    }
  }
  const Face empty{0, 0, 0, 0, 0};
  for (int64_t layer = 0; layer < 2; ++layer) {
    // The upper layer contributes only its xy squares: the tops of this step's cubes.
    const int32_t orientations = layer == 0 ? 3 : 1;
    for (int64_t y = 0; y < m_RowCount; ++y) {
      for (int64_t x = 0; x < r; ++x) {
        const int64_t s = layer * ns + y * r + x + 1;
        for (int32_t o = 0; o < orientations; ++o) {
          Face& face = m_Faces[size_t(3 * (s - 1) + o)];
          // The array is reused from step to step, so even squares that are skipped must be reset
          // or they would keep old segment ranges.
          face = empty;
          if (x == r - 1 || y == m_RowCount - 1) {
            continue;
          }
          int64_t corners[4];
          int32_t g[4];
          for (int k = 0; k < 4; ++k) {
            corners[k] = s + cornerSteps[o][k];
            g[k] = m_Ids[size_t(corners[k])];
          }
          if (g[0] < 0 && g[1] < 0 && g[2] < 0 && g[3] < 0) {
            continue;
          }
          face.processed = 1;
          int32_t code = BS::squareCode(g[0], g[1], g[2], g[3]);
          if (code == 0) {
            continue;
          }
          if (code == 15) {
            // The neighbour counts decide how the crossing is split, and the result is added to
            // the code that selects the table row.
            code += checkerboardSplit(corners);
          }
          const int32_t slots = BS::segmentCount(code);
          for (int32_t slot = 0; slot < slots; ++slot) {
            const int32_t* ends = BS::SquareSegmentEnds[code][slot];
            const int32_t* sides = BS::SquareSegmentCorners[code][slot];
            const int32_t n0 = int32_t(BS::segmentEndNode(s, o, ends[0], r, ns));
            const int32_t n1 = int32_t(BS::segmentEndNode(s, o, ends[1], r, ns));
            const int32_t g0 = g[sides[0]];
            const int32_t g1 = g[sides[1]];
            // A segment is kept only when a positive grain lies on at least one side. Between
            // labels 0 and -3, for example, no segment is made and the two nodes are just marked
            // as outside.
            if (g0 > 0 || g1 > 0) {
              if (face.segmentCount == 0) {
                // All segments of a square are pushed without interruption, so the first index and
                // a count describe them.
                face.firstSegment = int32_t(m_Segments.size());
              }
              m_Segments.push_back(Segment{{g0, g1}, {n0, n1}});
              ++face.segmentCount;
            } else {
              setKind(n0, BS::kOutsideKind);
              setKind(n1, BS::kOutsideKind);
            }
            // The new kind depends on the one already stored, so this has to follow the outside
            // marks set above.
            setKind(n0, BS::segmentEndKind(ends[0], code, kind(n0)));
            setKind(n1, BS::segmentEndKind(ends[1], code, kind(n1)));
            if (ends[0] == BS::kCentreEnd || ends[1] == BS::kCentreEnd) {
              face.hasCentre = 1;
            }
          }
        }
      }
    }
  }
  return m_Segments.size();
}

int64_t SliceSlab::renumberNodes(int64_t firstId) {
  // Only nodes that got their first kind in this step lack an id, so sorting them gives the
  // index order of a walk over the whole node table.
  std::sort(m_Touched.begin(), m_Touched.end());
  m_NewNodes.swap(m_Touched);
  m_Touched.clear();
  int64_t next = firstId;
  for (int32_t node : m_NewNodes) {
    // With firstId 100 and touched nodes 9, 2 and 5, node 2 gets 100, node 5 gets 101, node 9 gets
    // 102, and 103 is returned.
    m_NewIds[size_t(node)] = int32_t(next++);
  }
  return next;
}

void SliceSlab::siteCentre(int64_t site, int64_t step, float position[3]) const {
  // Counts sites from 0 through the whole padded volume. With rows of 5, 4 rows and so 20 sites
  // per layer, site 8 at step 2 gives c = 47: column 2, row 1, layer 2.
  const int64_t c = step * m_LayerSize + site - 1;
  position[0] = float(c % m_RowLength) * m_Dx;
  position[1] = float((c / m_RowLength) % m_RowCount) * m_Dy;
  position[2] = float(c / m_LayerSize) * m_Dz;
}

void SliceSlab::nodePosition(int32_t node, int64_t step, float position[3]) const {
  // Node 23 belongs to site 23 / 7 + 1 = 4 at position 2, the midpoint towards +z.
  siteCentre(node / kNodesPerSite + 1, step, position);
  // Half steps per position: +x, +y, +z midpoints, xy, xz, yz square centres, cube centre.
  static constexpr bool kHalf[7][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0},
                                       {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
  const bool* half = kHalf[node % kNodesPerSite];
  if (half[0]) position[0] = position[0] + m_Dx / 2;
  if (half[1]) position[1] = position[1] + m_Dy / 2;
  if (half[2]) position[2] = position[2] + m_Dz / 2;
}

}  // namespace meshing
}  // namespace Velmora
