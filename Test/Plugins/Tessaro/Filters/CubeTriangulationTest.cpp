/*
 * Checks the exact triangles that CubeTriangulator makes from small hand-made groups of boundary
 * segments. A Fixture holds the segments, the index list that names the group and the triangles
 * produced; chain fills the first two and made reads the last as node triples. The comparisons
 * include triangle order and the first node of each triangle, so an equally valid mesh in another
 * order fails.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Plugins/Tessaro/Filters/CubeTriangulation.h"

using Velmora::meshing::CubeTriangulator;
using Velmora::meshing::Segment;
using Velmora::meshing::StepTriangles;

namespace {

using Triple = std::array<int32_t, 3>;

struct Fixture {
  std::vector<Segment> segments;
  StepTriangles triangles;
  std::vector<int32_t> list;

  // Sized before a triangulator runs; the node ids in these tests go up to 400.
  Fixture() { triangles.edges.resize(1000); }
  // A chain through the given nodes, grains (1, 2).
  void chain(const std::vector<int32_t>& nodes, bool closed) {
    // A closed chain has one more segment than an open one: nodes 0, 1, 2 give (0,1), (1,2) and,
    // through the modulo, (2,0). An open chain stops before the index wraps.
    const size_t n = closed ? nodes.size() : nodes.size() - 1;
    for (size_t k = 0; k < n; ++k) {
      list.push_back(int32_t(segments.size()));
      segments.push_back(Segment{{1, 2}, {nodes[k], nodes[(k + 1) % nodes.size()]}});
    }
  }
  std::vector<Triple> made() const {
    std::vector<Triple> out;
    for (const auto& p : triangles.patches) {
      out.push_back({p.node[0], p.node[1], p.node[2]});
    }
    return out;
  }
};

struct LoopCase {
  int n;
  std::vector<Triple> expected;  // in terms of p0 = 0, p1 = 1, ...
};

class LoopStripTest : public testing::TestWithParam<LoopCase> {};

TEST_P(LoopStripTest, AlternatesFrontAndBack) {
  Fixture f;
  std::vector<int32_t> nodes;
  for (int k = 0; k < GetParam().n; ++k) {
    nodes.push_back(k);
  }
  f.chain(nodes, true);
  CubeTriangulator(f.segments, f.triangles).triangulateLoops(f.list.data(), int(f.list.size()));
  EXPECT_EQ(f.made(), GetParam().expected);
}

// A loop of n nodes gives n - 2 triangles. For n = 6 the strip starts with the edge (0, 5), moves
// the front to 1 and then 2, the back to 4, and the front to 3, which gives {0,1,5}, {1,2,5},
// {4,5,2}, {2,3,4}.
INSTANTIATE_TEST_SUITE_P(
    Loops, LoopStripTest,
    testing::Values(LoopCase{3, {{0, 1, 2}}}, LoopCase{4, {{0, 1, 3}, {1, 2, 3}}},
                    LoopCase{5, {{0, 1, 4}, {1, 2, 4}, {3, 4, 2}}},
                    LoopCase{6, {{0, 1, 5}, {1, 2, 5}, {4, 5, 2}, {2, 3, 4}}},
                    LoopCase{7, {{0, 1, 6}, {1, 2, 6}, {5, 6, 2}, {2, 3, 5}, {4, 5, 3}}}));

// A loop met with its segments out of order and backwards is still one loop; two segments of
// it are stored reversed afterwards, and the shared edge (p1, p3) holds both triangles.
TEST(CubeTriangulator, LoopSegmentsTurnedAndEdgesShared) {
  Fixture f;
  f.segments = {Segment{{1, 2}, {0, 1}}, Segment{{2, 1}, {3, 2}}, Segment{{1, 2}, {1, 2}},
                Segment{{2, 1}, {0, 3}}};
  f.list = {0, 1, 2, 3};
  CubeTriangulator(f.segments, f.triangles).triangulateLoops(f.list.data(), 4);
  EXPECT_EQ(f.made(), (std::vector<Triple>{{0, 1, 3}, {1, 2, 3}}));
  EXPECT_EQ(f.segments[1].node[0], 2);
  EXPECT_EQ(f.segments[1].grain[0], 1);
  EXPECT_EQ(f.segments[3].node[0], 3);
  std::vector<int32_t> sharing;
  // In triangle {0, 1, 3}, edge[1] joins nodes 1 and 3, the diagonal of the loop.
  f.triangles.edges.forEachTriangle(f.triangles.patches[0].edge[1],
                                    [&](int32_t t) { sharing.push_back(t); });
  EXPECT_EQ(sharing, (std::vector<int32_t>{0, 1}));
}

TEST(CubeTriangulator, OpenChainBetweenTwoCentres) {
  Fixture f;
  const int32_t a = 100, b = 200;
  f.chain({a, 1, 2, 3, 4, b}, false);
  const int32_t centres[2] = {a, b};
  ASSERT_TRUE(CubeTriangulator(f.segments, f.triangles)
                  .triangulateTwoCentres(f.list.data(), int(f.list.size()), centres));
  // The same strip as for a loop of six with a as p0 and b as p5; the missing side (b, a) is
  // supplied by the two centres, not by a segment.
  EXPECT_EQ(f.made(), (std::vector<Triple>{{a, 1, b}, {1, 2, b}, {4, b, 2}, {2, 3, 4}}));
}

TEST(CubeTriangulator, FanAroundTheCubeCentre) {
  Fixture f;
  const int32_t a = 100, m = 5, b = 200, centre = 300;
  f.chain({a, m, b}, false);
  const int32_t centres[3] = {a, b, 400};
  ASSERT_TRUE(CubeTriangulator(f.segments, f.triangles)
                  .triangulateAroundCubeCentre(f.list.data(), 2, centres, 3, centre));
  // One triangle for each segment, starting at b. The nodes run against the chain, so the grains
  // are swapped too: segments of (1, 2) give left 2 and right 1. The third centre, 400, is not on
  // the chain and takes no part.
  EXPECT_EQ(f.made(), (std::vector<Triple>{{centre, b, m}, {centre, m, a}}));
  for (const auto& p : f.triangles.patches) {
    EXPECT_EQ(p.leftGrain, 2);
    EXPECT_EQ(p.rightGrain, 1);
  }
}

// A group that is no single chain (three segments of one pair at node 7) ends with an error
// instead of a walk that never finishes.
TEST(CubeTriangulator, BranchingGroupFails) {
  Fixture f;
  const int32_t a = 100;
  f.segments = {Segment{{1, 2}, {a, 7}}, Segment{{1, 2}, {7, 8}}, Segment{{1, 2}, {7, 9}}};
  f.list = {0, 1, 2};
  const int32_t centres[2] = {a, 200};
  EXPECT_FALSE(
      CubeTriangulator(f.segments, f.triangles).triangulateTwoCentres(f.list.data(), 3, centres));
  EXPECT_FALSE(CubeTriangulator(f.segments, f.triangles)
                   .triangulateAroundCubeCentre(f.list.data(), 3, centres, 2, 300));
}

}  // namespace
