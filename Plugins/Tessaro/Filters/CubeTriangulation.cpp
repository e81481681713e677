/*
 * Closes the boundary segments on the faces of each lattice cube into triangles, which are added
 * with their shared edges to the step's lists. triangulateCubes visits the cubes row by row,
 * gathers the segments and centre nodes of the six faces, and picks one of three closing methods
 * by the number of centres. Each method first calls group, which fills m_Members and m_Starts. The
 * two methods that deal with centres then order one group at a time into m_Chain, which must be
 * used before the next group overwrites it. The slab's segment list is emptied on every return, so
 * the segments serve a single pass.
 */
#include "Plugins/Tessaro/Filters/CubeTriangulation.h"

#include <limits>
#include <utility>

#include "Plugins/Tessaro/Filters/SliceSlab.h"

namespace Velmora {
namespace meshing {

namespace {

// The pair is compared in either order because reverse swaps the grains together with the nodes,
// so the order of the two grains depends on the segment's current direction.
bool samePair(const Segment& a, const Segment& b) {
  return (a.grain[0] == b.grain[0] && a.grain[1] == b.grain[1]) ||
         (a.grain[0] == b.grain[1] && a.grain[1] == b.grain[0]);
}

bool sharesNode(const Segment& a, const Segment& b) {
  return a.node[0] == b.node[0] || a.node[0] == b.node[1] || a.node[1] == b.node[0] ||
         a.node[1] == b.node[1];
}

bool sameNodes(const Segment& a, const Segment& b) {
  return (a.node[0] == b.node[0] && a.node[1] == b.node[1]) ||
         (a.node[0] == b.node[1] && a.node[1] == b.node[0]);
}

bool isListed(int32_t node, const int32_t* nodes, int count) {
  for (int k = 0; k < count; ++k) {
    if (nodes[k] == node) {
      return true;
    }
  }
  return false;
}

// Distinct grain ids among the eight corners of a cube; -1 is not counted.
int32_t distinctCornerGrains(const SliceSlab& slab, int64_t site) {
  const int64_t r = slab.rowLength();
  const int64_t ns = slab.layerSize();
  // The corners run round the lower layer, then round the upper one. With rows of 4 sites and
  // layers of 12 the offsets are 0, 1, 5, 4, 12, 13, 17, 16.
  const int64_t steps[8] = {0, 1, 1 + r, r, ns, ns + 1, ns + 1 + r, ns + r};
  int32_t seen[8];
  int32_t count = 0;
  for (int64_t step : steps) {
    const int32_t g = slab.grainAt(site + step);
    if (g != -1 && !isListed(g, seen, count)) {
      seen[count++] = g;
    }
  }
  return count;
}

}  // namespace

// Nodes and grains are swapped together, so each grain stays on the same side of the directed
// segment. makeTriangle copies the grain pair as it stands and would get the sides wrong if only
// the nodes were turned.
void CubeTriangulator::reverse(int32_t segment) {
  Segment& s = m_Segments[size_t(segment)];
  std::swap(s.node[0], s.node[1]);
  std::swap(s.grain[0], s.grain[1]);
}

void CubeTriangulator::startAt(int32_t segment, int32_t node) {
  if (m_Segments[size_t(segment)].node[1] == node) {
    reverse(segment);
  }
}

int CubeTriangulator::group(const int32_t* cubeSegments, int count, bool loops) {
  bool grouped[kMaxSegments] = {};
  int groups = 0;
  int filled = 0;
  for (int k = 0; k < count; ++k) {
    if (grouped[k]) {
      continue;
    }
    m_Starts[groups++] = filled;
    m_Members[filled++] = cubeSegments[k];
    grouped[k] = true;
    // m_Members doubles as the work queue: filled grows inside this loop, so members added here
    // are visited in turn until no further candidate joins.
    for (int h = m_Starts[groups - 1]; h < filled; ++h) {
      const Segment& member = m_Segments[size_t(m_Members[h])];
      for (int c = 0; c < count; ++c) {
        const Segment& candidate = m_Segments[size_t(cubeSegments[c])];
        if (grouped[c] || !samePair(candidate, member)) {
          continue;
        }
        bool joins = false;
        // Without loops, two segments that span the same two nodes do not join directly, though
        // both can enter the group through a third one. With loops, the members come out in
        // running order as long as one segment continues each node; triangulateLoops relies on
        // this and hands them to closeLoop without calling orderChain.
        if (!loops) {
          joins = sharesNode(candidate, member) && !sameNodes(candidate, member);
        } else if (candidate.node[0] == member.node[1] && candidate.node[1] != member.node[0]) {
          joins = true;
        } else if (candidate.node[1] == member.node[1] && candidate.node[0] != member.node[0]) {
          // A loop runs on from the member's node 1: a candidate meeting it there backwards is
          // turned round.
          reverse(cubeSegments[c]);
          joins = true;
        }
        if (joins) {
          grouped[c] = true;
          m_Members[filled++] = cubeSegments[c];
        }
      }
    }
  }
  // The extra entry gives the last group an end as well: groups of 3 and 5 segments leave 0, 3, 8.
  m_Starts[groups] = filled;
  return groups;
}

// The caller must have turned the first segment the way the chain is to run, since the search goes
// on from its node 1. Each round takes the first unplaced member that touches the current end and
// reverses it if it does so with node 1. A group of one segment succeeds at once.
bool CubeTriangulator::orderChain(int group, int first) {
  const int begin = m_Starts[group];
  const int n = m_Starts[group + 1] - begin;
  bool placed[kMaxSegments] = {};
  for (int i = 0; i < n; ++i) {
    if (m_Members[begin + i] == first) {
      placed[i] = true;
    }
  }
  m_Chain[0] = first;
  for (int length = 1; length < n; ++length) {
    const int32_t end = m_Segments[size_t(m_Chain[length - 1])].node[1];
    int found = -1;
    for (int i = 0; i < n && found < 0; ++i) {
      if (placed[i]) {
        continue;
      }
      const int32_t id = m_Members[begin + i];
      const Segment& s = m_Segments[size_t(id)];
      if (s.node[0] == end) {
        found = i;
      } else if (s.node[1] == end) {
        reverse(id);
        found = i;
      }
    }
    // A group that is no single chain would otherwise never be placed completely.
    if (found < 0) {
      return false;
    }
    placed[found] = true;
    m_Chain[length] = m_Members[begin + found];
  }
  return true;
}

void CubeTriangulator::makeTriangle(int32_t a, int32_t b, int32_t c, int32_t segment) {
  // The number is read before push_back, so it is the index this patch is about to get, and the
  // edge table refers to the patch by it.
  const int32_t number = int32_t(m_Triangles.patches.size());
  const Segment& s = m_Segments[size_t(segment)];
  Patch p{{a, b, c}, s.grain[0], s.grain[1], {0, 0, 0}};
  p.edge[0] = m_Triangles.edges.add(a, b, number);
  p.edge[1] = m_Triangles.edges.add(b, c, number);
  p.edge[2] = m_Triangles.edges.add(c, a, number);
  m_Triangles.patches.push_back(p);
}

void CubeTriangulator::closeLoop(const int32_t* chain, int n) {
  // Triangles alternate between the front and the back of the polygon p(k) = node 0 of s(k).
  const auto node = [this](int32_t id, int k) { return m_Segments[size_t(id)].node[k]; };
  // A loop of n segments gives n - 2 triangles. For n = 5 they are (p0, p1, p4), (p1, p2, p4) and
  // (p3, p4, p2), taking their grains from segments 0, 1 and 3. The variable last holds the corner
  // that the next triangle shares with the strip made so far.
  int32_t last = node(chain[n - 1], 0);
  makeTriangle(node(chain[0], 0), node(chain[1], 0), last, chain[0]);
  int front = 1;
  int back = n - 2;
  for (int k = 1; k <= n - 3; ++k) {
    const int32_t id = (k % 2 == 1) ? chain[front++] : chain[back--];
    makeTriangle(node(id, 0), node(id, 1), last, id);
    last = node(id, (k % 2 == 1) ? 1 : 0);
  }
}

void CubeTriangulator::closeOpenChain(const int32_t* chain, int n) {
  if (n < 2) {
    return;
  }
  // The polygon p(k) = node 0 of s(k), then node 1 of the last segment.
  const auto node = [this](int32_t id, int k) { return m_Segments[size_t(id)].node[k]; };
  // Here n segments span n + 1 points, and the side from the last point back to the first has no
  // segment. That gives n - 1 triangles, and back starts at the last segment instead of the one
  // before it. For n = 4 they are (p0, p1, p4), (p1, p2, p4) and (p3, p4, p2).
  int32_t last = node(chain[n - 1], 1);
  makeTriangle(node(chain[0], 0), node(chain[1], 0), last, chain[0]);
  int front = 1;
  int back = n - 1;
  for (int k = 1; k <= n - 2; ++k) {
    const int32_t id = (k % 2 == 1) ? chain[front++] : chain[back--];
    makeTriangle(node(id, 0), node(id, 1), last, id);
    last = node(id, (k % 2 == 1) ? 1 : 0);
  }
}

void CubeTriangulator::triangulateLoops(const int32_t* cubeSegments, int count) {
  const int groups = group(cubeSegments, count, true);
  for (int g = 0; g < groups; ++g) {
    const int n = m_Starts[g + 1] - m_Starts[g];
    // One or two segments enclose no area, so such a group yields no triangle.
    if (n >= 3) {
      closeLoop(m_Members + m_Starts[g], n);
    }
  }
}

bool CubeTriangulator::triangulateTwoCentres(const int32_t* cubeSegments, int count,
                                             const int32_t* centres) {
  const int groups = group(cubeSegments, count, false);
  const int32_t centre = centres[0];
  for (int g = 0; g < groups; ++g) {
    const int n = m_Starts[g + 1] - m_Starts[g];
    int32_t start = -1;
    for (int i = m_Starts[g]; i < m_Starts[g + 1]; ++i) {
      const Segment& s = m_Segments[size_t(m_Members[i])];
      if (s.node[0] == centre || s.node[1] == centre) {
        start = m_Members[i];
      }
    }
    if (start >= 0) {
      // The chain has to leave the centre, so its first segment is turned before orderChain
      // follows node 1 onwards. The strip's closing side then runs from the far end of the chain
      // back to this centre.
      startAt(start, centre);
      if (!orderChain(g, start)) {
        return false;
      }
      closeOpenChain(m_Chain, n);
    } else if (n >= 3) {
      // A group that does not touch the first centre is treated as a loop, where any member can
      // serve as the start.
      if (!orderChain(g, m_Members[m_Starts[g]])) {
        return false;
      }
      closeLoop(m_Chain, n);
    }
  }
  return true;
}

bool CubeTriangulator::triangulateAroundCubeCentre(const int32_t* cubeSegments, int count,
                                                   const int32_t* centres, int centreCount,
                                                   int32_t cubeCentre) {
  const int groups = group(cubeSegments, count, false);
  for (int g = 0; g < groups; ++g) {
    const int n = m_Starts[g + 1] - m_Starts[g];
    int32_t start = -1;
    for (int i = m_Starts[g]; i < m_Starts[g + 1]; ++i) {
      const Segment& s = m_Segments[size_t(m_Members[i])];
      if (isListed(s.node[0], centres, centreCount) || isListed(s.node[1], centres, centreCount)) {
        start = m_Members[i];
      }
    }
    if (start >= 0) {
      if (isListed(m_Segments[size_t(start)].node[1], centres, centreCount)) {
        reverse(start);
      }
      if (!orderChain(g, start)) {
        return false;
      }
      for (int k = 0; k < n; ++k) {
        const Segment& s = m_Segments[size_t(m_Chain[k])];
        // Every segment of the chain makes its own triangle with the cube centre as common corner,
        // so even a group of one segment yields a triangle here. Triangles of earlier groups stay
        // in the list if a later group fails.
        makeTriangle(cubeCentre, s.node[0], s.node[1], m_Chain[k]);
      }
    } else if (n >= 3) {
      if (!orderChain(g, m_Members[m_Starts[g]])) {
        return false;
      }
      closeLoop(m_Chain, n);
    }
  }
  return true;
}

Triangulation triangulateCubes(SliceSlab& slab, StepTriangles& triangles) {
  // A cube adds at most kMaxSegments triangles, each with three edge references: below this
  // bound every triangle number, edge id and reference stays a 32-bit number.
  constexpr size_t kMostTriangles =
      size_t(std::numeric_limits<int32_t>::max() / 3 - CubeTriangulator::kMaxSegments);
  const int64_t r = slab.rowLength();
  const int64_t ns = slab.layerSize();
  CubeTriangulator triangulator(slab.segments(), triangles);
  bool ordered = true;
  for (int64_t y = 0; y + 1 < slab.rowCount(); ++y) {
    for (int64_t x = 0; x + 1 < r; ++x) {
      // Sites are numbered from 1, so with rows of 4 the cube at x = 2, y = 1 has low corner 7.
      // The last row and column start no cube, which keeps i + 1 and i + r in the layer.
      const int64_t i = y * r + x + 1;
      // Bottom, the xz, yz squares of i, the yz square of i + 1, the xz square of i + xP, top.
      const int64_t sites[6] = {i, i, i, i + 1, i + r, i + ns};
      static constexpr int32_t kOrientation[6] = {0, 1, 2, 2, 1, 0};
      const Face* faces[6];
      bool busy = false;
      for (int k = 0; k < 6; ++k) {
        faces[k] = &slab.face(sites[k], kOrientation[k]);
        busy = busy || faces[k]->segmentCount != 0 || faces[k]->hasCentre != 0;
      }
      if (!busy) {
        continue;
      }
      int32_t centres[6];
      int centreCount = 0;
      int processed = 0;
      int segmentSum = 0;
      for (int k = 0; k < 6; ++k) {
        if (faces[k]->hasCentre) {
          // Nodes 3 to 5 of a site are the centres of its three squares and node 6 is the cube
          // centre. For site 7 and orientation 2 this gives 7 * 6 + 5 = 47.
          centres[centreCount++] =
              int32_t(SliceSlab::kNodesPerSite * (sites[k] - 1) + 3 + kOrientation[k]);
        }
        processed += faces[k]->processed;
        segmentSum += faces[k]->segmentCount;
      }
      const int32_t cubeCentre = int32_t(SliceSlab::kNodesPerSite * (i - 1) + 6);
      if (centreCount >= 3) {
        // The kind is set before the tests below, so a cube centre gets it even when the cube is
        // then skipped.
        slab.setKind(cubeCentre, distinctCornerGrains(slab, i));
      }
      // Cubes with only negative corners or at most two segments make no triangles. A single
      // centre is turned away here too, so the last branch below is reached with three or more
      // centres only.
      if (processed == 0 || segmentSum <= 2 || centreCount == 1) {
        continue;
      }
      // Tested before the cube adds anything. Triangles made so far stay in the list, and this
      // result takes precedence over a broken chain met earlier.
      if (triangles.patches.size() > kMostTriangles) {
        slab.segments().clear();
        return Triangulation::TooManyTriangles;
      }
      int32_t list[CubeTriangulator::kMaxSegments];
      int count = 0;
      for (int k = 0; k < 6; ++k) {
        for (int j = 0; j < faces[k]->segmentCount; ++j) {
          list[count++] = faces[k]->firstSegment + j;
        }
      }
      if (centreCount == 0) {
        triangulator.triangulateLoops(list, count);
      } else if (centreCount == 2) {
        // The call stands before && so that it still runs after an earlier cube has failed; the
        // other way round, later cubes would get no triangles.
        ordered = triangulator.triangulateTwoCentres(list, count, centres) && ordered;
      } else {
        ordered = triangulator.triangulateAroundCubeCentre(list, count, centres, centreCount,
                                                           cubeCentre) &&
                  ordered;
      }
    }
  }
  slab.segments().clear();
  return ordered ? Triangulation::Done : Triangulation::BrokenChain;
}

}  // namespace meshing
}  // namespace Velmora
