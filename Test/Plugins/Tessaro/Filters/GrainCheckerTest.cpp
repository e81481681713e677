#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Plugins/Tessaro/Filters/GrainChecker.h"
#include "Plugins/Tessaro/Filters/SliceSlab.h"

using Velmora::GrainChecker;
using Velmora::meshing::Patch;
using Velmora::meshing::SliceSlab;

namespace {

// A slab whose nodes 0..n-1 carry the ids 0..n-1 (numbered at its first step).
SliceSlab numberedSlab(int32_t n) {
  SliceSlab slab;
  EXPECT_TRUE(slab.setUp(2, 2, 1, 1.0f, 1.0f, 1.0f));
  slab.initializeNodes(0);
  for (int32_t node = 0; node < n; ++node) {
    slab.setKind(node, 2);
  }
  slab.renumberNodes(0);
  return slab;
}

std::string report(const GrainChecker& checker) {
  std::ostringstream out;
  checker.report(out);
  return out.str();
}

// The octahedron: 8 triangles on 6 nodes, 8 + 4 = 2 · 6.
const std::vector<Patch> kOctahedron = {
    {{0, 2, 4}, 5, -3, {}}, {{2, 1, 4}, 5, -3, {}}, {{1, 3, 4}, 5, -3, {}}, {{3, 0, 4}, 5, -3, {}},
    {{2, 0, 5}, 5, -3, {}}, {{1, 2, 5}, 5, -3, {}}, {{3, 1, 5}, 5, -3, {}}, {{0, 3, 5}, 5, -3, {}}};

TEST(GrainChecker, ClosedSurfacePassesAndNonPositiveGrainsAreNotCollected) {
  const SliceSlab slab = numberedSlab(6);
  GrainChecker::Pointer checker = GrainChecker::make();
  checker->addTriangles(kOctahedron, slab, 0);
  EXPECT_EQ(report(*checker), "");
  ASSERT_EQ(checker->tallies().size(), 1u);
  EXPECT_EQ(checker->tallies().at(5).triangles, 8);
  EXPECT_EQ(checker->tallies().at(5).nodes(), 6);
}

// Only ids that occur are kept and reported, however large; a missing id 2 is no failure.
TEST(GrainChecker, ReportsOccurringIdsOnly) {
  const SliceSlab slab = numberedSlab(6);
  GrainChecker::Pointer checker = GrainChecker::make();
  std::vector<Patch> open(kOctahedron.begin(), kOctahedron.begin() + 4);
  for (Patch& p : open) {
    p.leftGrain = 2147483647;
    p.rightGrain = 1;
  }
  checker->addTriangles(open, slab, 0);
  EXPECT_EQ(report(*checker),
            "Grain ID: 1 Does not satisfy equation T=2V-4      tCount: 4     vCount: 5\n"
            "Grain ID: 2147483647 Does not satisfy equation T=2V-4      tCount: 4     vCount: 5\n");
}

// Nodes met again in the next step are counted once; ids below the oldest live id are retired
// and still counted.
TEST(GrainChecker, NodesCarriedAcrossSteps) {
  const SliceSlab slab = numberedSlab(6);
  GrainChecker::Pointer checker = GrainChecker::make();
  checker->addTriangles(std::vector<Patch>(kOctahedron.begin(), kOctahedron.begin() + 4), slab, 0);
  checker->addTriangles(std::vector<Patch>(kOctahedron.begin() + 4, kOctahedron.end()), slab, 0);
  EXPECT_EQ(checker->tallies().at(5).nodes(), 6);
  EXPECT_EQ(report(*checker), "");
  checker->addTriangles({}, slab, 100);
  EXPECT_EQ(checker->tallies().at(5).retiredNodes, 6);
  EXPECT_TRUE(checker->tallies().at(5).liveNodes.empty());
  EXPECT_EQ(report(*checker), "");
}

}  // namespace
