#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "Plugins/Vorlund/Filters/CubeTriangulation.h"

using namespace Velmora::VolumeMesh;

namespace {

struct EdgeSpec {
  int64_t from, to;
  int32_t g0, g1;
};

Cube makeCube(const std::vector<EdgeSpec>& edges, const std::vector<int64_t>& centres,
              int64_t site = 1) {
  Cube cube;
  cube.site = site;
  for (const EdgeSpec& e : edges) {
    cube.edgeIds[cube.edgeCount] = cube.edgeCount;
    cube.edges[cube.edgeCount++] = FaceEdge{{e.from, e.to}, {e.g0, e.g1}};
  }
  for (int64_t centre : centres) {
    cube.centres[cube.centreCount++] = centre;
  }
  return cube;
}

using Nodes = std::array<int64_t, 3>;

std::vector<Nodes> triangulate(Cube& cube, CubeChains& chains) {
  const CubeCase cubeCase = cubeCaseOf(cube.centreCount);
  EXPECT_TRUE(arrangeCubeChains(cube, cubeCase, chains));
  CubeTriangle made[kMaxCubeTriangles];
  int32_t count = 0;
  for (int32_t c = 0; c < chains.count; ++c) {
    const int32_t n = triangulateChain(cube, chains, c, cubeCase, made + count);
    EXPECT_EQ(n, chainTriangleCount(chains.chains[c], cubeCase));
    count += n;
  }
  std::vector<Nodes> nodes;
  for (int32_t t = 0; t < count; ++t) {
    nodes.push_back({made[t].node[0], made[t].node[1], made[t].node[2]});
  }
  return nodes;
}

TEST(CubeTriangulation, FlatLoopOfFourEdgesGivesTwoTriangles) {
  // The loop 10 -> 11 -> 12 -> 13 with its second edge stored the other way round.
  Cube cube = makeCube({{10, 11, 1, 2}, {12, 11, 2, 1}, {12, 13, 1, 2}, {13, 10, 1, 2}}, {});
  CubeChains chains;
  EXPECT_EQ(triangulate(cube, chains), (std::vector<Nodes>{{10, 11, 13}, {11, 12, 13}}));
  ASSERT_EQ(chains.count, 1);
  EXPECT_EQ(chains.chains[0].length, 4);
  // Grouping turned the second edge round, nodes and grains together.
  EXPECT_EQ(cube.edges[1].node[0], 11);
  EXPECT_EQ(cube.edges[1].node[1], 12);
  EXPECT_EQ(cube.edges[1].grain[0], 1);
  EXPECT_EQ(cube.edges[1].grain[1], 2);
}

TEST(CubeTriangulation, LoopsFanFromBothEndsOfTheChain) {
  // A corner grain gives a loop of three edges and one triangle; a loop of six alternates
  // between the front and the back of the chain.
  Cube corner = makeCube({{1, 2, 5, 6}, {2, 3, 5, 6}, {3, 1, 5, 6}}, {});
  CubeChains chains;
  EXPECT_EQ(triangulate(corner, chains), (std::vector<Nodes>{{1, 2, 3}}));
  Cube hexagon = makeCube(
      {{1, 2, 5, 6}, {2, 3, 5, 6}, {3, 4, 5, 6}, {4, 5, 5, 6}, {5, 6, 5, 6}, {6, 1, 5, 6}}, {});
  EXPECT_EQ(triangulate(hexagon, chains),
            (std::vector<Nodes>{{1, 2, 6}, {2, 3, 6}, {5, 6, 3}, {3, 4, 5}}));
}

TEST(CubeTriangulation, EdgesOfDifferentGrainPairsNeverJoin) {
  // Two loops of three edges share node 1; grains 1|2 and 1|3 stay apart.
  Cube cube = makeCube(
      {{1, 2, 1, 2}, {1, 4, 1, 3}, {2, 3, 1, 2}, {4, 5, 1, 3}, {3, 1, 1, 2}, {5, 1, 1, 3}}, {});
  CubeChains chains;
  EXPECT_EQ(triangulate(cube, chains), (std::vector<Nodes>{{1, 2, 3}, {1, 4, 5}}));
  ASSERT_EQ(chains.count, 2);
  for (int32_t c = 0; c < 2; ++c) {
    const int32_t first = chains.order[chains.chains[c].begin];
    for (int32_t i = 0; i < chains.chains[c].length; ++i) {
      EXPECT_EQ(cube.edges[chains.order[chains.chains[c].begin + i]].grain[1],
                cube.edges[first].grain[1]);
    }
  }
}

TEST(CubeTriangulation, TripleLineBetweenTwoFaceCentres) {
  // Face centres 100 and 200; each grain pair's path runs from the first to the second and
  // gives one triangle per edge less one, wherever its edges stand in the list.
  Cube cube = makeCube({{11, 200, 1, 2},
                        {10, 11, 1, 2},
                        {10, 100, 1, 2},
                        {100, 20, 2, 3},
                        {20, 200, 2, 3},
                        {30, 100, 1, 3},
                        {30, 200, 1, 3}},
                       {100, 200});
  CubeChains chains;
  EXPECT_EQ(triangulate(cube, chains),
            (std::vector<Nodes>{{100, 10, 200}, {10, 11, 200}, {100, 20, 200}, {100, 30, 200}}));
  for (int32_t c = 0; c < chains.count; ++c) {
    EXPECT_TRUE(chains.chains[c].fromCentre);
  }
}

TEST(CubeTriangulation, ThreeFaceCentresFanAroundTheCubeCentre) {
  // Every centre is tried and the last match counts: each path starts from its end at 200.
  const int64_t site = 5;
  const int64_t centre = 7 * (site - 1) + 6;
  Cube cube = makeCube({{100, 1, 1, 2}, {1, 200, 1, 2}, {300, 2, 2, 3}, {2, 200, 2, 3}},
                       {100, 200, 300}, site);
  CubeChains chains;
  EXPECT_EQ(
      triangulate(cube, chains),
      (std::vector<Nodes>{{centre, 200, 1}, {centre, 1, 100}, {centre, 200, 2}, {centre, 2, 300}}));
}

TEST(CubeTriangulation, ChainThatCannotBeContinuedIsRefused) {
  // A path of two edges without a face centre, listed from its far end: its chain starts at
  // node 11 -> 12 and finds nothing going on from 12. The ordering stops instead of scanning
  // for ever.
  Cube cube = makeCube({{11, 12, 1, 2}, {10, 11, 1, 2}}, {100, 200});
  CubeChains chains;
  EXPECT_FALSE(arrangeCubeChains(cube, PathCase, chains));
  // Listed from its near end the same path orders fine.
  Cube ordered = makeCube({{10, 11, 1, 2}, {11, 12, 1, 2}}, {100, 200});
  EXPECT_TRUE(arrangeCubeChains(ordered, PathCase, chains));
}

TEST(CubeTriangulation, CaseFollowsTheNumberOfFaceCentres) {
  EXPECT_EQ(cubeCaseOf(0), LoopCase);
  EXPECT_EQ(cubeCaseOf(1), NoCase);
  EXPECT_EQ(cubeCaseOf(2), PathCase);
  for (int32_t centres : {3, 4, 5, 6}) {
    EXPECT_EQ(cubeCaseOf(centres), FanCase);
  }
}

}  // namespace
