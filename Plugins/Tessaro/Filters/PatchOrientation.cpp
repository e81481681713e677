/*
 * Settles the two sides of each triangle and then the direction in which its nodes run.
 * assignNormalsAndGrains changes only the grain labels; fixWinding reads those labels and changes
 * only node order, so the labels have to be final before it runs. The edge entries are not touched
 * by a turn: edge[k] may then no longer belong to nodes k and k + 1, but the three edges of the
 * triangle remain the same set.
 */
#include "Plugins/Tessaro/Filters/PatchOrientation.h"

#include <algorithm>
#include <cmath>

#include "Plugins/Tessaro/Filters/SliceSlab.h"

namespace Velmora {
namespace meshing {

namespace {

// One site, row or layer towards a normal component: -1 for a negative one, +1 only for 1.
int64_t probeStep(float component) { return component < 0.0f ? -1 : (component >= 1.0f ? 1 : 0); }

// The node cycle of a triangle as seen from grain g: reversed when g lies behind it.
void cycleSeenFrom(const Patch& p, int32_t grain, int32_t cycle[3]) {
  const bool forward = p.leftGrain == grain || p.rightGrain != grain;
  cycle[0] = forward ? p.node[0] : p.node[2];
  cycle[1] = p.node[1];
  cycle[2] = forward ? p.node[2] : p.node[0];
}

}  // namespace

void PatchOrientation::assignNormalsAndGrains(const SliceSlab& slab, int64_t step,
                                              std::vector<Patch>& patches) {
  const int64_t r = slab.rowLength();
  const int64_t rows = slab.rowCount();
  const int64_t ns = slab.layerSize();
  const int64_t across[3] = {1, r, ns};  // the voxel beyond a +x, +y, +z edge midpoint
  for (Patch& p : patches) {
    float v[3][3];
    float centroid[3] = {0.0f, 0.0f, 0.0f};
    int64_t site[3] = {0, 0, 0};
    int32_t own[3] = {0, 0, 0};
    int32_t other[3] = {0, 0, 0};
    for (int j = 0; j < 3; ++j) {
      slab.nodePosition(p.node[j], step, v[j]);
      for (int c = 0; c < 3; ++c) {
        centroid[c] = centroid[c] + v[j][c];
      }
      const int32_t position = p.node[j] % SliceSlab::kNodesPerSite;
      if (position <= 2) {
        // Positions 0 to 2 are midpoints of the +x, +y and +z edges, which have a voxel at each
        // end. Node 15 is position 1 of site 3, so its voxels are sites 3 and 3 + r. Face and cube
        // centres keep site 0, which the loops below skip.
        site[j] = p.node[j] / SliceSlab::kNodesPerSite + 1;
        own[j] = slab.grainAt(site[j]);
        other[j] = slab.grainAt(site[j] + across[position]);
      }
    }
    for (float& c : centroid) {
      c = c / 3;
    }
    const float a[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
    const float b[3] = {v[2][0] - v[0][0], v[2][1] - v[0][1], v[2][2] - v[0][2]};
    float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // A triangle without area keeps a zero normal instead of being divided by zero.
    if (length > 0.0f) {
      for (float& c : n) {
        c = c / length;
        // Compared with the double threshold: 0.00001f itself lies just below it.
        if (std::fabs(c) < 0.00001) {
          c = 0.0f;
        }
      }
    }
    const float d = -(n[0] * centroid[0] + n[1] * centroid[1] + n[2] * centroid[2]);

    // "Undecided" is a flag of its own: any grain id, -1 included, can be a decided label.
    bool decided = false;
    int32_t left = p.leftGrain;
    int32_t right = p.rightGrain;
    for (int j = 0; j < 3; ++j) {
      if (site[j] == 0) {
        continue;
      }
      float centre[3];
      slab.siteCentre(site[j], step, centre);
      const float distance = n[0] * centre[0] + n[1] * centre[1] + n[2] * centre[2] + d;
      // A negative distance puts the vertex's own voxel behind the plane, so the normal points
      // into the other one. A later vertex that decides overrides an earlier one.
      if (distance < -1e-6) {
        left = other[j];
        right = own[j];
        decided = true;
      } else if (distance > 1e-6) {
        left = own[j];
        right = other[j];
        decided = true;
      }
    }

    // The probe moves at most one site, row and layer per axis and stays inside the slab.
    int64_t probe = 0;
    // The three vertices are tried along the normal first, then against it, and the first probe
    // that meets one of the vertex's two grains decides. Against the normal the sides are
    // exchanged.
    for (int pos = 0; pos < 6 && !decided; ++pos) {
      const int j = pos % 3;
      if (site[j] == 0) {
        continue;
      }
      const float sign = pos < 3 ? 1.0f : -1.0f;
      const int64_t s = site[j];
      // Zero-based column, row and layer: with 4 sites per row and 3 rows, site 18 is column 1,
      // row 1, layer 1.
      const int64_t coordinate[3] = {(s - 1) % r, ((s - 1) / r) % rows, (s - 1) / ns};
      const int64_t extent[3] = {r, rows, 2};
      for (int axis = 0; axis < 3; ++axis) {
        const float component = sign * n[axis];
        if (component == 0.0f) {
          continue;
        }
        const int64_t move = probeStep(component);
        if (coordinate[axis] + move >= 0 && coordinate[axis] + move < extent[axis]) {
          probe = s + move * across[axis];
        }
      }
      const int32_t g = slab.grainAt(probe);
      const bool along = pos < 3;
      if (g == own[j]) {
        left = along ? own[j] : other[j];
        right = along ? other[j] : own[j];
        decided = true;
      } else if (g == other[j]) {
        left = along ? other[j] : own[j];
        right = along ? own[j] : other[j];
        decided = true;
      }
    }
    p.leftGrain = left;
    p.rightGrain = right;
  }
}

void PatchOrientation::alignWindingOf(const Patch& patch, Patch& other, int32_t grain) {
  int32_t mine[3];
  int32_t theirs[3];
  cycleSeenFrom(patch, grain, mine);
  cycleSeenFrom(other, grain, theirs);
  // Cycles 1, 2, 3 and 2, 1, 4 run through edge 1-2 in opposite directions and are left alone; 1,
  // 2, 3 and 1, 2, 4 agree, so the second becomes 4, 2, 1. The first common edge decides, and
  // triangles without one stay unchanged.
  for (int e = 0; e < 3; ++e) {
    const int32_t u = mine[e];
    const int32_t w = mine[(e + 1) % 3];
    for (int f = 0; f < 3; ++f) {
      const int32_t x = theirs[f];
      const int32_t y = theirs[(f + 1) % 3];
      if (u == y && w == x) {
        return;
      }
      if (u == x && w == y) {
        std::swap(other.node[0], other.node[2]);
        return;
      }
    }
  }
}

void PatchOrientation::fixWinding(StepTriangles& triangles) {
  std::vector<Patch>& patches = triangles.patches;
  const size_t count = patches.size();
  m_Seeds.clear();
  for (size_t t = 0; t < count; ++t) {
    m_Seeds[patches[t].leftGrain] = int32_t(t);
    m_Seeds[patches[t].rightGrain] = int32_t(t);
  }
  // The hash map has no fixed order, so the seeds are sorted to make the walks, and with them the
  // result, repeatable.
  m_SeedOrder.assign(m_Seeds.begin(), m_Seeds.end());
  std::sort(m_SeedOrder.begin(), m_SeedOrder.end());
  m_Done.assign(count, 0);
  if (m_Visited.size() < count) {
    m_Visited.resize(count, 0);
  }
  for (const auto& [grain, seed] : m_SeedOrder) {
    // A new walk number makes all older marks stale without clearing the array. When the counter
    // wraps to 0, the value of untouched entries, the marks are reset and counting restarts at 1.
    if (++m_Walk == 0) {
      std::fill(m_Visited.begin(), m_Visited.end(), 0);
      m_Walk = 1;
    }
    m_Queue.clear();
    m_Queue.push_back(seed);
    m_Visited[size_t(seed)] = m_Walk;
    for (size_t head = 0; head < m_Queue.size(); ++head) {
      const int32_t current = m_Queue[head];
      for (int32_t edge : patches[size_t(current)].edge) {
        triangles.edges.forEachTriangle(edge, [&](int32_t t) {
          Patch& other = patches[size_t(t)];
          if (t == current || (other.leftGrain != grain && other.rightGrain != grain)) {
            return;
          }
          // m_Done lasts for the whole step, m_Visited for one walk. A triangle settled in an
          // earlier walk is therefore not turned but still queued, so the walk can pass through it
          // to its neighbours.
          if (!m_Done[size_t(t)]) {
            alignWindingOf(patches[size_t(current)], other, grain);
          }
          if (m_Visited[size_t(t)] != m_Walk) {
            m_Visited[size_t(t)] = m_Walk;
            m_Queue.push_back(t);
            m_Done[size_t(t)] = 1;
          }
        });
      }
    }
  }
}

}  // namespace meshing
}  // namespace Velmora
