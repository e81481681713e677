#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <vector>

#include "MeshFixtures.h"
#include "Plugins/Vorlund/Filters/VolumeMesher.h"
#include "TestSupport.h"

using namespace meshtest;
using testsupport::TemporaryDirectory;

namespace {

using Doubled = std::tuple<int64_t, int64_t, int64_t>;

Doubled doubled(const Node& node, double step) {
  return {std::llround(2.0 * node.x / step), std::llround(2.0 * node.y / step),
          std::llround(2.0 * node.z / step)};
}

// Node ids run 0 to M - 1 in line order, and so do edge and triangle ids; every reference
// names an existing record; the three edge ids of a triangle join its nodes in winding order.
void expectConsistentMesh(const Mesh& mesh) {
  ASSERT_TRUE(mesh.parsed);
  for (size_t i = 0; i < mesh.nodes.size(); ++i) {
    ASSERT_EQ(mesh.nodes[i].id, int64_t(i));
    ASSERT_GT(mesh.nodes[i].kind, 0);
  }
  const int64_t nodes = int64_t(mesh.nodes.size());
  for (size_t i = 0; i < mesh.edges.size(); ++i) {
    const Edge& e = mesh.edges[i];
    ASSERT_EQ(e.id, int64_t(i));
    ASSERT_TRUE(e.node0 >= 0 && e.node0 < nodes && e.node1 >= 0 && e.node1 < nodes) << i;
  }
  for (size_t i = 0; i < mesh.triangles.size(); ++i) {
    const Triangle& t = mesh.triangles[i];
    ASSERT_EQ(t.id, int64_t(i));
    for (int k = 0; k < 3; ++k) {
      ASSERT_TRUE(t.nodes[k] >= 0 && t.nodes[k] < nodes);
      ASSERT_TRUE(t.edges[k] >= 0 && t.edges[k] < int64_t(mesh.edges.size()));
      const Edge& e = mesh.edges[size_t(t.edges[k])];
      const std::set<int64_t> side = {t.nodes[k], t.nodes[(k + 1) % 3]};
      ASSERT_EQ(side, (std::set<int64_t>{e.node0, e.node1})) << "triangle " << i << " side " << k;
    }
    ASSERT_NE(t.left, t.right);
  }
}

// Each edge's kind is the number of different grains of the triangles along it (plus 10 on the
// outer surface) and its grain places hold exactly those grains; a node or edge is raised by 10
// exactly when a triangle along it lies between grains of opposite signs.
void expectKindsFromTriangles(const Mesh& mesh) {
  std::vector<std::set<int32_t>> edgeGrains(mesh.edges.size());
  std::vector<bool> edgeOnSurface(mesh.edges.size(), false);
  std::vector<bool> nodeOnSurface(mesh.nodes.size(), false);
  for (const Triangle& t : mesh.triangles) {
    const bool surface = (t.left < 0 && t.right > 0) || (t.left > 0 && t.right < 0);
    for (int k = 0; k < 3; ++k) {
      edgeGrains[size_t(t.edges[k])].insert({t.left, t.right});
      edgeOnSurface[size_t(t.edges[k])] = edgeOnSurface[size_t(t.edges[k])] || surface;
      nodeOnSurface[size_t(t.nodes[k])] = nodeOnSurface[size_t(t.nodes[k])] || surface;
    }
  }
  for (size_t i = 0; i < mesh.edges.size(); ++i) {
    const Edge& e = mesh.edges[i];
    if (edgeGrains[i].empty()) {
      continue;
    }
    SCOPED_TRACE("edge " + std::to_string(i));
    EXPECT_EQ(e.kind >= 10, bool(edgeOnSurface[i]));
    EXPECT_EQ(e.kind % 10, int32_t(edgeGrains[i].size()));
    if (edgeGrains[i].size() <= 4) {
      const std::set<int32_t> stored(e.grains, e.grains + edgeGrains[i].size());
      EXPECT_EQ(stored, edgeGrains[i]);
      for (size_t q = edgeGrains[i].size(); q < 4; ++q) {
        EXPECT_EQ(e.grains[q], 0);
      }
    }
  }
  for (size_t i = 0; i < mesh.nodes.size(); ++i) {
    EXPECT_EQ(mesh.nodes[i].kind >= 10, bool(nodeOnSurface[i])) << "node " << i;
    EXPECT_LT(mesh.nodes[i].kind, 20);
  }
}

// The nodes of kind 2 (mod 10) are exactly the midpoints of the lattice edges between voxels of
// different ids of which one is above 0.
void expectBoundaryNodesAtMidpoints(const Volume& volume, const Mesh& mesh, double step) {
  std::set<Doubled> expected;
  for (int64_t k = 0; k < volume.z; ++k) {
    for (int64_t j = 0; j < volume.y; ++j) {
      for (int64_t i = 0; i < volume.x; ++i) {
        const int32_t a = volume.at(i, j, k);
        const int64_t steps[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (const auto& d : steps) {
          if (i + d[0] >= volume.x || j + d[1] >= volume.y || k + d[2] >= volume.z) {
            continue;
          }
          const int32_t b = volume.at(i + d[0], j + d[1], k + d[2]);
          if (a != b && (a > 0 || b > 0)) {
            expected.insert({2 * i + d[0], 2 * j + d[1], 2 * k + d[2]});
          }
        }
      }
    }
  }
  std::set<Doubled> found;
  for (const Node& node : mesh.nodes) {
    if (node.kind % 10 == 2) {
      found.insert(doubled(node, step));
    }
  }
  EXPECT_EQ(found.size(), expected.size());
  EXPECT_TRUE(found == expected);
}

// Distinct ids of the voxels around a place given in doubled coordinates: the two ends of a
// lattice edge, the four corners of a square or the eight corners of a cube.
std::set<int32_t> idsAround(const Volume& volume, const Doubled& place) {
  const int64_t d[3] = {std::get<0>(place), std::get<1>(place), std::get<2>(place)};
  std::set<int32_t> ids;
  for (int corner = 0; corner < 8; ++corner) {
    int64_t v[3];
    for (int a = 0; a < 3; ++a) {
      v[a] = (d[a] + ((d[a] % 2 != 0 && (corner >> a & 1) != 0) ? 1 : 0)) / 2;
    }
    ids.insert(volume.at(v[0], v[1], v[2]));
  }
  return ids;
}

// A square holds a junction at its centre when its corners, in ring order, carry four ids, or
// three whose repeated id sits at two neighbouring corners (not across the square).
bool squareHasJunction(const int32_t ring[4]) {
  const std::set<int32_t> ids(ring, ring + 4);
  if (ids.size() == 4) {
    return true;
  }
  if (ids.size() != 3) {
    return false;
  }
  for (int k = 0; k < 4; ++k) {
    if (ring[k] == ring[(k + 1) % 4]) {
      return true;
    }
  }
  return false;
}

// Every node's kind (less the 10 of the outer surface) follows from the ids around its place:
// 2 on a lattice edge, the number of ids at a square's or a cube's corners at its centre. The
// square centres are exactly those of the squares with a junction that are not wholly negative;
// the cube centres those of the cubes with three or more such faces and a grain above 0.
void expectNodeKindsFromTheVolume(const Volume& volume, const Mesh& mesh) {
  std::set<Doubled> squareCentres, cubeCentres;
  for (const Node& node : mesh.nodes) {
    const Doubled place = doubled(node, 1.0);
    const int odd = int(std::get<0>(place) % 2 != 0) + int(std::get<1>(place) % 2 != 0) +
                    int(std::get<2>(place) % 2 != 0);
    const std::set<int32_t> ids = idsAround(volume, place);
    SCOPED_TRACE("node " + std::to_string(node.id));
    EXPECT_EQ(node.kind % 10, odd == 1 ? 2 : int32_t(ids.size()));
    if (odd == 2) {
      squareCentres.insert(place);
    } else if (odd == 3) {
      cubeCentres.insert(place);
    }
  }
  // The squares of each orientation by their two spanning axes, and the cubes.
  const int axes[3][2] = {{0, 1}, {0, 2}, {1, 2}};
  std::set<Doubled> junctionSquares, junctionCubes;
  const int64_t size[3] = {volume.x, volume.y, volume.z};
  auto isJunctionSquare = [&volume](const int64_t low[3], const int* span) {
    int32_t ring[4];
    const int steps[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    bool negative = true;
    for (int k = 0; k < 4; ++k) {
      int64_t v[3] = {low[0], low[1], low[2]};
      v[span[0]] += steps[k][0];
      v[span[1]] += steps[k][1];
      ring[k] = volume.at(v[0], v[1], v[2]);
      negative = negative && ring[k] < 0;
    }
    return !negative && squareHasJunction(ring);
  };
  for (int64_t k = 0; k < volume.z; ++k) {
    for (int64_t j = 0; j < volume.y; ++j) {
      for (int64_t i = 0; i < volume.x; ++i) {
        const int64_t low[3] = {i, j, k};
        for (const auto& span : axes) {
          if (low[span[0]] + 1 < size[span[0]] && low[span[1]] + 1 < size[span[1]] &&
              isJunctionSquare(low, span)) {
            int64_t d[3] = {2 * i, 2 * j, 2 * k};
            ++d[span[0]];
            ++d[span[1]];
            junctionSquares.insert({d[0], d[1], d[2]});
          }
        }
        if (i + 1 >= volume.x || j + 1 >= volume.y || k + 1 >= volume.z) {
          continue;
        }
        int faces = 0;
        for (const auto& span : axes) {
          const int normal = 3 - span[0] - span[1];
          for (int side = 0; side < 2; ++side) {
            int64_t faceLow[3] = {i, j, k};
            faceLow[normal] += side;
            faces += isJunctionSquare(faceLow, span) ? 1 : 0;
          }
        }
        const Doubled centre{2 * i + 1, 2 * j + 1, 2 * k + 1};
        const std::set<int32_t> ids = idsAround(volume, centre);
        if (faces >= 3 && *ids.rbegin() > 0) {
          junctionCubes.insert(centre);
        }
      }
    }
  }
  EXPECT_EQ(squareCentres.size(), junctionSquares.size());
  EXPECT_TRUE(squareCentres == junctionSquares);
  EXPECT_EQ(cubeCentres.size(), junctionCubes.size());
  EXPECT_TRUE(cubeCentres == junctionCubes);
}

TEST(VolumeMesher, OctahedronAroundOneVoxel) {
  Volume volume = filledVolume(3, 3, 3, -1, 0);
  volume.at(1, 1, 1) = 1;
  TemporaryDirectory dir;
  const MeshRun run = meshVolume(volume, dir.path());
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  EXPECT_EQ(run.mesh.nodesText,
            "6\n"
            "         0     12      1.0000   1.0000   0.5000\n"
            "         1     12      1.0000   0.5000   1.0000\n"
            "         2     12      0.5000   1.0000   1.0000\n"
            "         3     12      1.5000   1.0000   1.0000\n"
            "         4     12      1.0000   1.5000   1.0000\n"
            "         5     12      1.0000   1.0000   1.5000\n");
  ASSERT_EQ(run.mesh.edges.size(), 12u);
  ASSERT_EQ(run.mesh.triangles.size(), 8u);
  expectConsistentMesh(run.mesh);
  for (const Edge& e : run.mesh.edges) {
    EXPECT_EQ(e.kind, 12);
    EXPECT_EQ(std::set<int32_t>({e.grains[0], e.grains[1]}), (std::set<int32_t>{1, -1}));
  }
  // Each triangle's winding normal points towards its left grain: the voxel at (1, 1, 1) for
  // grain 1, away from it for the wrapper.
  for (const Triangle& t : run.mesh.triangles) {
    const Node& p = run.mesh.nodes[size_t(t.nodes[0])];
    const Node& q = run.mesh.nodes[size_t(t.nodes[1])];
    const Node& r = run.mesh.nodes[size_t(t.nodes[2])];
    const double u[3] = {q.x - p.x, q.y - p.y, q.z - p.z};
    const double v[3] = {r.x - p.x, r.y - p.y, r.z - p.z};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                         u[0] * v[1] - u[1] * v[0]};
    const double toCentre = n[0] * (1 - p.x) + n[1] * (1 - p.y) + n[2] * (1 - p.z);
    EXPECT_EQ(toCentre > 0, t.left == 1) << "triangle " << t.id;
    EXPECT_EQ(std::set<int32_t>({t.left, t.right}), (std::set<int32_t>{1, -1}));
  }
  EXPECT_TRUE(unmatchedDirectedEdges(run.mesh).empty());
}

TEST(VolumeMesher, ReportsEveryStepOnStandardOutput) {
  Volume volume = filledVolume(3, 3, 3, -1, 0);
  volume.at(1, 1, 1) = 1;
  TemporaryDirectory dir;
  testing::internal::CaptureStdout();
  const MeshRun run = meshVolume(volume, dir.path(), 1.0f, true);
  const std::string output = testing::internal::GetCapturedStdout();
  ASSERT_EQ(run.result.status, 0);
  EXPECT_EQ(output,
            "\nFinding neighbors for each site...\n"
            "\nInitializing all possible nodes...\n"
            "\nInitializing all possible squares...\n"
            "\nCounting number of total edges turned on...\n"
            "\ttotal number of face edges = 12\n"
            "\nFinding nodes and edges on each square...\n"
            "\ttotal number of identified face edges = 12\n"
            "\nCounting number of triangles...\n"
            "\tnumber of triangles for case 0, case 1 and case 2 = 8 0 0\n"
            "\ttotal number of triangles = 8\n"
            "\nFinding triangles...\n"
            "\tnumber of triangles found =     8\n"
            "\nupdating triagle sides as face edges...\n"
            "\nCounting the number of inner edges including duplicates...\n"
            "\ttotal number of inner edges including duplicates = 0\n"
            "\ttotal number of unique inner edges = 0\n"
            "\nFinidng unique inner edges and updating triagle sides as inner edges...\n"
            "\ttotal number of unique inner edges updated = 0\n"
            "\nupdating node and edge kinds...\n"
            "\nArranging neighboring spins across the triangle patches...\n"
            "\nAssigning new node IDs...\n"
            "\tnumber of nodes used = 6\n"
            "\nOutputting nodes and triangles...\n");
}

TEST(VolumeMesher, TwoFaceAdjacentVoxelsInAWrapper) {
  Volume volume = filledVolume(4, 3, 3, -1, 0);
  volume.at(1, 1, 1) = 1;
  volume.at(2, 1, 1) = 2;
  TemporaryDirectory dir;
  testing::internal::CaptureStdout();
  const MeshRun run = meshVolume(volume, dir.path(), 1.0f, true);
  const std::string output = testing::internal::GetCapturedStdout();
  ASSERT_EQ(run.result.status, 0);
  EXPECT_NE(output.find("\ttotal number of face edges = 28\n"), std::string::npos);
  EXPECT_NE(output.find("\ttotal number of unique inner edges = 12\n"), std::string::npos);
  EXPECT_EQ(run.mesh.nodes.size(), 15u);
  EXPECT_EQ(run.mesh.edges.size(), 28u + 12u);
  EXPECT_EQ(run.mesh.triangles.size(), 28u);
  expectConsistentMesh(run.mesh);
  expectKindsFromTriangles(run.mesh);
  EXPECT_TRUE(unmatchedDirectedEdges(run.mesh).empty());
  // One node between the two grains, four triple points where they meet the wrapper.
  std::multiset<int32_t> kinds;
  for (const Node& node : run.mesh.nodes) {
    kinds.insert(node.kind);
  }
  EXPECT_EQ(kinds.count(2), 1u);
  EXPECT_EQ(kinds.count(13), 4u);
  EXPECT_EQ(kinds.count(12), 10u);
}

TEST(VolumeMesher, VolumesOfOneGrainGiveEmptyFiles) {
  for (int32_t grain : {5, -1, 0}) {
    SCOPED_TRACE(grain);
    TemporaryDirectory dir;
    const MeshRun run = meshVolume(filledVolume(4, 3, 5, grain, 0), dir.path());
    ASSERT_EQ(run.result.status, 0);
    EXPECT_EQ(run.mesh.nodesText, "0\n");
    EXPECT_EQ(run.mesh.edgesText, "0\n");
    EXPECT_EQ(run.mesh.trianglesText, "0\n");
  }
}

TEST(VolumeMesher, WrappedGrainRaisesEveryKindOnce) {
  TemporaryDirectory dir;
  const MeshRun run = meshVolume(filledVolume(6, 5, 4, 1, -1), dir.path());
  ASSERT_EQ(run.result.status, 0);
  ASSERT_FALSE(run.mesh.triangles.empty());
  expectConsistentMesh(run.mesh);
  for (const Node& node : run.mesh.nodes) {
    EXPECT_EQ(node.kind, 12);
  }
  for (const Edge& edge : run.mesh.edges) {
    EXPECT_EQ(edge.kind, 12);
  }
  for (const Triangle& t : run.mesh.triangles) {
    EXPECT_EQ(std::set<int32_t>({t.left, t.right}), (std::set<int32_t>{1, -1}));
  }
  EXPECT_TRUE(unmatchedDirectedEdges(run.mesh).empty());
  // The surface through the midpoints around a box of voxel centres A x B x C (here 3 x 2 x 1)
  // bounds the points within L1 distance r = 1/2 of the box: ABC + 2r(AB + BC + CA) +
  // 2r²(A + B + C) + 4r³/3.
  EXPECT_NEAR(enclosedVolumes(run.mesh)[1], 6.0 + 11.0 + 3.0 + 1.0 / 6.0, 1e-9);
}

using SquareEdges = std::map<std::set<Doubled>, std::set<int32_t>>;

// The edges that join two nodes of the xy square with low corner (i, j) in layer k: the node
// pair (doubled coordinates) and the grains of each.
SquareEdges edgesInXYSquare(const Mesh& mesh, int64_t i, int64_t j, int64_t k) {
  SquareEdges found;
  for (const Edge& e : mesh.edges) {
    const Doubled a = doubled(mesh.nodes[size_t(e.node0)], 1.0);
    const Doubled b = doubled(mesh.nodes[size_t(e.node1)], 1.0);
    auto inside = [i, j, k](const Doubled& d) {
      return std::get<2>(d) == 2 * k && std::get<0>(d) >= 2 * i && std::get<0>(d) <= 2 * i + 2 &&
             std::get<1>(d) >= 2 * j && std::get<1>(d) <= 2 * j + 2;
    };
    if (inside(a) && inside(b)) {
      found[{a, b}] = std::set<int32_t>(e.grains, e.grains + e.kind % 10);
    }
  }
  return found;
}

// The side midpoints of the xy square with low corner (i, j) in layer k, in side order.
std::vector<Doubled> sidesOfXYSquare(int64_t i, int64_t j, int64_t k) {
  return {{2 * i + 1, 2 * j, 2 * k},
          {2 * i + 2, 2 * j + 1, 2 * k},
          {2 * i + 1, 2 * j + 2, 2 * k},
          {2 * i, 2 * j + 1, 2 * k}};
}

// A two-grain checkerboard square in layer z = 1: the grain-3 voxel at its corner 0 has the
// fewest like neighbours among the 26 around it, so grain 3 is joined across the square (code 16,
// edges from side 0 to side 1 and from side 2 to side 3). Mirrored in x, that voxel is corner 1
// and the square becomes code 15 (sides 3 to 0 and 1 to 2): the same joint, mirrored.
TEST(VolumeMesher, CheckerboardJoinsTheGrainWithFewestLikeNeighbours) {
  const int32_t layer1[4][4] = {{8, 8, 8, 8}, {8, 3, 8, 3}, {8, 8, 3, 3}, {8, 3, 3, 3}};
  for (bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored ? "mirrored" : "as built");
    Volume volume = filledVolume(6, 6, 4, -1, 0);
    for (int64_t j = 1; j <= 4; ++j) {
      for (int64_t i = 1; i <= 4; ++i) {
        const int64_t x = mirrored ? 5 - i : i;
        volume.at(x, j, 1) = layer1[j - 1][i - 1];
        volume.at(x, j, 2) = (i == 4 || j == 4) ? 3 : 8;
      }
    }
    TemporaryDirectory dir;
    const MeshRun run = meshVolume(volume, dir.path());
    ASSERT_EQ(run.result.status, 0);
    expectConsistentMesh(run.mesh);
    const std::vector<Doubled> side = sidesOfXYSquare(2, 2, 1);
    const std::set<int32_t> grains{3, 8};
    const SquareEdges expected =
        mirrored ? SquareEdges{{{side[3], side[0]}, grains}, {{side[1], side[2]}, grains}}
                 : SquareEdges{{{side[0], side[1]}, grains}, {{side[2], side[3]}, grains}};
    EXPECT_EQ(edgesInXYSquare(run.mesh, 2, 2, 1), expected);
  }
}

// A checkerboard of a wrapper id and a grain: the wrapper voxels have far more like neighbours
// than the grain's, but an id of 0 or less counts none, so the wrapper's corner 0 is the chosen
// one and the wrapper is joined across the square (code 16). Counting its neighbours would join
// the grain instead (code 15).
TEST(VolumeMesher, CheckerboardCountsNoLikeNeighboursForIdsOfZeroOrLess) {
  Volume volume = filledVolume(5, 5, 4, 5, -1);
  volume.at(1, 1, 1) = -1;
  volume.at(2, 2, 1) = -1;
  TemporaryDirectory dir;
  const MeshRun run = meshVolume(volume, dir.path());
  ASSERT_EQ(run.result.status, 0);
  expectConsistentMesh(run.mesh);
  EXPECT_TRUE(unmatchedDirectedEdges(run.mesh).empty());
  const std::vector<Doubled> side = sidesOfXYSquare(1, 1, 1);
  const std::set<int32_t> grains{5, -1};
  EXPECT_EQ(edgesInXYSquare(run.mesh, 1, 1, 1),
            (SquareEdges{{{side[0], side[1]}, grains}, {{side[2], side[3]}, grains}}));
}

struct VoronoiCase {
  uint32_t size;
  uint32_t grains;
  uint32_t seed;
};

void PrintTo(const VoronoiCase& c, std::ostream* out) {
  *out << c.size << "^3, " << c.grains << " grains, seed " << c.seed;
}

class VoronoiMeshTest : public testing::TestWithParam<VoronoiCase> {};

TEST_P(VoronoiMeshTest, ClosedConsistentSurfacesOfEveryGrain) {
  const VoronoiCase& c = GetParam();
  const Volume volume = voronoiVolume(c.size, c.grains, c.seed, true);
  TemporaryDirectory dir;
  const MeshRun run = meshVolume(volume, dir.path());
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  EXPECT_EQ(run.result.nodes, int64_t(run.mesh.nodes.size()));
  EXPECT_EQ(run.result.edges, int64_t(run.mesh.edges.size()));
  EXPECT_EQ(run.result.triangles, int64_t(run.mesh.triangles.size()));
  expectConsistentMesh(run.mesh);
  expectKindsFromTriangles(run.mesh);
  expectBoundaryNodesAtMidpoints(volume, run.mesh, 1.0);
  expectNodeKindsFromTheVolume(volume, run.mesh);
  const std::map<int32_t, int64_t> unmatched = unmatchedDirectedEdges(run.mesh);
  EXPECT_TRUE(unmatched.empty()) << unmatched.size() << " grains have open surfaces, the first "
                                 << (unmatched.empty() ? 0 : unmatched.begin()->first);

  // Each grain encloses about its voxel count: its voxel centres' hull grown by half a step,
  // less what the cut edges and corners take.
  std::map<int32_t, int64_t> voxels;
  for (int32_t id : volume.ids) {
    ++voxels[id];
  }
  const std::map<int32_t, double> volumes = enclosedVolumes(run.mesh);
  double total = 0.0;
  int64_t interior = 0;
  for (const auto& [grain, count] : voxels) {
    if (grain <= 0) {
      continue;
    }
    ASSERT_EQ(volumes.count(grain), 1u) << "grain " << grain << " has no surface";
    const double enclosed = volumes.at(grain);
    if (count >= 500) {
      EXPECT_NEAR(enclosed / double(count), 1.0, 0.1) << "grain " << grain;
    }
    EXPECT_GT(enclosed, 0.0);
    total += enclosed;
    interior += count;
  }
  EXPECT_NEAR(total / double(interior), 1.0, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Volumes, VoronoiMeshTest,
                         testing::Values(VoronoiCase{12, 6, 1}, VoronoiCase{24, 40, 5},
                                         VoronoiCase{36, 150, 9}),
                         [](const testing::TestParamInfo<VoronoiCase>& info) {
                           return std::to_string(info.param.size) + "cubed" +
                                  std::to_string(info.param.grains) + "grains";
                         });

// VTK's discrete marching cubes on the same ids puts its vertices on the same lattice-edge
// midpoints as the nodes of kind 2.
TEST(VolumeMesher, BoundaryNodesAreTheVerticesOfVtkDiscreteMarchingCubes) {
  if (!testsupport::vtkPythonAvailable()) {
    GTEST_SKIP() << "VTK's Python module is not installed";
  }
  const uint32_t size = 20;
  const uint32_t grains = 25;
  const Volume volume = voronoiVolume(size, grains, 7, true);
  TemporaryDirectory dir;
  const std::string raw = dir.file("ids.raw");
  testsupport::writeFile(raw, std::string(reinterpret_cast<const char*>(volume.ids.data()),
                                          volume.ids.size() * sizeof(int32_t)));
  const char* const script =
      "import sys, vtk\n"
      "n = int(sys.argv[2]); g = int(sys.argv[3]); step = float(sys.argv[4])\n"
      "r = vtk.vtkImageReader2(); r.SetFileName(sys.argv[1]); r.SetDataScalarTypeToInt()\n"
      "r.SetDataByteOrderToLittleEndian(); r.SetFileDimensionality(3); r.FileLowerLeftOn()\n"
      "r.SetDataExtent(0, n - 1, 0, n - 1, 0, n - 1); r.SetDataSpacing(step, step, step)\n"
      "m = vtk.vtkDiscreteMarchingCubes(); m.SetInputConnection(r.GetOutputPort())\n"
      "m.GenerateValues(g, 1, g); m.Update()\n"
      "pts = m.GetOutput().GetPoints()\n"
      "seen = set()\n"
      "for i in range(pts.GetNumberOfPoints()):\n"
      "    seen.add(tuple(int(round(2 * c / step)) for c in pts.GetPoint(i)))\n"
      "for p in sorted(seen): print(*p)\n";
  const float step = 0.5f;
  std::string output;
  ASSERT_TRUE(runPython(
      script, {raw, std::to_string(size), std::to_string(grains), std::to_string(step)}, &output))
      << output;
  std::set<Doubled> vtkVertices;
  std::istringstream lines(output);
  int64_t x = 0, y = 0, z = 0;
  while (lines >> x >> y >> z) {
    vtkVertices.insert({x, y, z});
  }
  const MeshRun run = meshVolume(volume, dir.path(), step);
  ASSERT_EQ(run.result.status, 0);
  std::set<Doubled> boundaryNodes;
  for (const Node& node : run.mesh.nodes) {
    if (node.kind % 10 == 2) {
      boundaryNodes.insert(doubled(node, step));
    }
  }
  EXPECT_GT(vtkVertices.size(), 1000u);
  EXPECT_EQ(boundaryNodes.size(), vtkVertices.size());
  EXPECT_TRUE(boundaryNodes == vtkVertices);
}

TEST(VolumeMesher, VolumeWithoutWrapperIsMeshedSafelyAndSaysSo) {
  const Volume volume = voronoiVolume(14, 12, 3, false);
  TemporaryDirectory dir;
  std::vector<std::string> statuses;
  Velmora::VolumeMeshParams params = meshParams(volume, dir.path());
  params.statusSink = [&statuses](const std::string& text) { statuses.push_back(text); };
  testing::internal::CaptureStdout();
  const Velmora::VolumeMeshResult result = Velmora::runVolumeMeshing(params);
  const std::string output = testing::internal::GetCapturedStdout();
  ASSERT_EQ(result.status, 0) << result.message;
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_NE(statuses[0].find("no negative wrapper"), std::string::npos);
  EXPECT_NE(output.find(statuses[0]), std::string::npos);
  const Mesh mesh = readMesh(params.nodesFile, params.edgesFile, params.trianglesFile);
  expectConsistentMesh(mesh);
  expectKindsFromTriangles(mesh);
  expectNodeKindsFromTheVolume(volume, mesh);
  EXPECT_FALSE(mesh.triangles.empty());
  // The grains on the faces stay open.
  EXPECT_FALSE(unmatchedDirectedEdges(mesh).empty());
}

TEST(VolumeMesher, TriangleInACubeFaceIsWoundLikeItsChain) {
  // Found among random volumes: cubes of this one make triangles that lie in a cube face, whose
  // two angles tie. Deciding them by their chain keeps every grain's surface closed.
  const int32_t inner[27] = {6, 2, 1, 6, 6, 4, 1, 2, 6, 6, 2, 5, 4, 6,
                             4, 4, 7, 8, 3, 6, 7, 6, 4, 1, 4, 6, 8};
  Volume volume = filledVolume(5, 5, 5, -1, 0);
  for (int k = 0; k < 3; ++k) {
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        volume.at(i + 1, j + 1, k + 1) = inner[i + 3 * j + 9 * k];
      }
    }
  }
  TemporaryDirectory dir;
  const MeshRun run = meshVolume(volume, dir.path());
  ASSERT_EQ(run.result.status, 0);
  expectConsistentMesh(run.mesh);
  bool inFace = false;
  for (const Triangle& t : run.mesh.triangles) {
    const Doubled d[3] = {doubled(run.mesh.nodes[size_t(t.nodes[0])], 1.0),
                          doubled(run.mesh.nodes[size_t(t.nodes[1])], 1.0),
                          doubled(run.mesh.nodes[size_t(t.nodes[2])], 1.0)};
    inFace = inFace ||
             (std::get<0>(d[0]) == std::get<0>(d[1]) && std::get<0>(d[1]) == std::get<0>(d[2]) &&
              std::get<0>(d[0]) % 2 == 0) ||
             (std::get<1>(d[0]) == std::get<1>(d[1]) && std::get<1>(d[1]) == std::get<1>(d[2]) &&
              std::get<1>(d[0]) % 2 == 0) ||
             (std::get<2>(d[0]) == std::get<2>(d[1]) && std::get<2>(d[1]) == std::get<2>(d[2]) &&
              std::get<2>(d[0]) % 2 == 0);
  }
  EXPECT_TRUE(inFace);
  EXPECT_TRUE(unmatchedDirectedEdges(run.mesh).empty());
}

TEST(VolumeMesher, GrainZeroCountsInInnerEdges) {
  // A volume of grains 0 to 3 in a wrapper of -1 and -2: inner edges met by grain 0 hold it
  // like any other grain, every edge's kind is the number of its triangles' grains whatever
  // their order, and nothing is made between two grains of 0 or less.
  Volume volume = filledVolume(9, 9, 9, -1, 0);
  for (int64_t k = 0; k < 9; ++k) {
    for (int64_t i = 0; i < 9; ++i) {
      volume.at(i, 0, k) = -2;
    }
  }
  uint32_t state = 11;
  for (int64_t k = 1; k < 8; ++k) {
    for (int64_t j = 1; j < 8; ++j) {
      for (int64_t i = 1; i < 8; ++i) {
        state = state * 1103515245u + 12345u;
        volume.at(i, j, k) = int32_t((state >> 16) % 4);
      }
    }
  }
  TemporaryDirectory dir;
  const MeshRun run = meshVolume(volume, dir.path());
  ASSERT_EQ(run.result.status, 0) << run.result.message;
  expectConsistentMesh(run.mesh);
  expectKindsFromTriangles(run.mesh);
  expectBoundaryNodesAtMidpoints(volume, run.mesh, 1.0);
  expectNodeKindsFromTheVolume(volume, run.mesh);
  int64_t withZero = 0;
  for (const Edge& e : run.mesh.edges) {
    const int32_t kind = e.kind % 10;
    if (kind >= 3 && kind <= 4) {
      withZero += std::count(e.grains, e.grains + kind, 0) > 0 ? 1 : 0;
    }
  }
  EXPECT_GT(withZero, 0);
}

struct OutputFailureCase {
  const char* name;
  int failing;  // 0 nodes, 1 edges, 2 triangles
};

void PrintTo(const OutputFailureCase& c, std::ostream* out) { *out << c.name; }

class VolumeMesherOutputTest : public testing::TestWithParam<OutputFailureCase> {};

TEST_P(VolumeMesherOutputTest, FileThatCannotBeCreatedFailsTheRunAndLeavesNoFiles) {
  Volume volume = filledVolume(3, 3, 3, -1, 0);
  volume.at(1, 1, 1) = 1;
  TemporaryDirectory dir;
  Velmora::VolumeMeshParams params = meshParams(volume, dir.path());
  std::string* paths[3] = {&params.nodesFile, &params.edgesFile, &params.trianglesFile};
  *paths[GetParam().failing] = dir.file("missing/folder/file.txt");
  testing::internal::CaptureStdout();
  const Velmora::VolumeMeshResult result = Velmora::runVolumeMeshing(params);
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(result.status, Velmora::VolumeMeshCannotCreateFile);
  const char* const what[3] = {"nodes", "edges", "triangles"};
  EXPECT_EQ(result.message, std::string("Cannot create the output ") + what[GetParam().failing] +
                                " file '" + *paths[GetParam().failing] + "'");
  const char* const printed[3] = {"Cannot create the output nodes file! '",
                                  "Cannot create the output edges file! '",
                                  "Cannot create the output file! '"};
  EXPECT_NE(output.find(std::string("\n") + printed[GetParam().failing] +
                        *paths[GetParam().failing] + "'\n"),
            std::string::npos)
      << output;
  for (const std::string* path : paths) {
    EXPECT_FALSE(testsupport::fileExists(*path)) << *path;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, VolumeMesherOutputTest,
                         testing::Values(OutputFailureCase{"Nodes", 0},
                                         OutputFailureCase{"Edges", 1},
                                         OutputFailureCase{"Triangles", 2}),
                         [](const testing::TestParamInfo<OutputFailureCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(VolumeMesher, FailedWriteFailsTheRunAndRemovesOnlyItsFiles) {
  if (!testsupport::fileExists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  Volume volume = filledVolume(3, 3, 3, -1, 0);
  volume.at(1, 1, 1) = 1;
  TemporaryDirectory dir;
  Velmora::VolumeMeshParams params = meshParams(volume, dir.path());
  params.edgesFile = "/dev/full";
  testing::internal::CaptureStdout();
  const Velmora::VolumeMeshResult result = Velmora::runVolumeMeshing(params);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(result.status, Velmora::VolumeMeshCannotWriteFile);
  EXPECT_EQ(result.message, "Cannot write the output edges file '/dev/full'");
  EXPECT_FALSE(testsupport::fileExists(params.nodesFile));
  EXPECT_FALSE(testsupport::fileExists(params.trianglesFile));
  EXPECT_TRUE(testsupport::fileExists("/dev/full"));
}

TEST(VolumeMesher, VolumeTooLargeForMemoryFailsWithAMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer aborts on an allocation this large";
#else
  // The arrays of 10^15 voxels cannot be had; the ids are never read past the first voxel,
  // which is not negative.
  const int32_t id = 1;
  Velmora::VolumeMeshParams params;
  params.grainIds = &id;
  params.xDim = params.yDim = params.zDim = 100000;
  params.verbose = false;
  testing::internal::CaptureStdout();
  const Velmora::VolumeMeshResult result = Velmora::runVolumeMeshing(params);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(result.status, Velmora::VolumeMeshOutOfMemory);
  EXPECT_NE(result.message.find("100000 x 100000 x 100000"), std::string::npos) << result.message;
#endif
}

TEST(VolumeMesher, RefusesAVolumeWithoutVoxels) {
  const int32_t id = 1;
  for (int64_t dims : {0, -3}) {
    Velmora::VolumeMeshParams params;
    params.grainIds = &id;
    params.xDim = dims;
    params.yDim = params.zDim = 2;
    testing::internal::CaptureStdout();
    EXPECT_EQ(Velmora::runVolumeMeshing(params).status, Velmora::VolumeMeshBadVolume);
    testing::internal::GetCapturedStdout();
  }
}

}  // namespace
