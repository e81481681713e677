#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "Plugins/Tessaro/Filters/PatchOrientation.h"
#include "Plugins/Tessaro/Filters/SliceSlab.h"

using Velmora::meshing::Patch;
using Velmora::meshing::PatchOrientation;
using Velmora::meshing::SliceSlab;

namespace {

struct AlignCase {
  Patch first, second;
  int32_t grain;
  bool turned;
};

class AlignWindingTest : public testing::TestWithParam<AlignCase> {};

TEST_P(AlignWindingTest, TurnsOnlyASameWayEdge) {
  const AlignCase& c = GetParam();
  Patch second = c.second;
  PatchOrientation::alignWindingOf(c.first, second, c.grain);
  EXPECT_EQ(second.node[0], c.turned ? c.second.node[2] : c.second.node[0]);
  EXPECT_EQ(second.node[2], c.turned ? c.second.node[0] : c.second.node[2]);
  EXPECT_EQ(second.leftGrain, c.second.leftGrain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AlignWindingTest,
    testing::Values(
        // Both list (7, 9) as seen from grain 5: the second is turned.
        AlignCase{{{7, 9, 1}, 5, 6, {}}, {{7, 9, 2}, 5, 6, {}}, 5, true},
        // (7, 9) and (9, 7): they agree.
        AlignCase{{{7, 9, 1}, 5, 6, {}}, {{9, 7, 2}, 5, 6, {}}, 5, false},
        // Seen from the grain behind the second one its cycle is reversed: they agree.
        AlignCase{{{7, 9, 1}, 5, 6, {}}, {{7, 9, 2}, 6, 5, {}}, 5, false},
        // No common edge.
        AlignCase{{{7, 9, 1}, 5, 6, {}}, {{3, 4, 2}, 5, 6, {}}, 5, false}));

// Triangles whose planes hold the centres of their vertices' voxels are labelled by probing
// along the normal. A 3 x 3 x 2 volume at step 1: the lower layer holds volume layer 0,
//   1 1 2 / 1 1 2 / 1 1 2 (rows of x),
// the upper layer volume layer 1. Lower site 13 is voxel (1, 1); its +x midpoint A (node 84)
// lies between grains 1 and 2, its +y midpoint B (85) and the +y midpoint C of site 14 (92)
// complete a triangle in the plane z = 1 through the voxel centres.
struct ProbeCase {
  const char* name;
  int32_t nodes[3];
  std::vector<int32_t> upper;  // volume layer 1
  int32_t left, right;
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

class ProbeLabelTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeLabelTest, LabelsFromTheProbe) {
  const ProbeCase& c = GetParam();
  std::vector<int32_t> ids = {1, 1, 2, 1, 1, 2, 1, 1, 2};
  ids.insert(ids.end(), c.upper.begin(), c.upper.end());
  SliceSlab slab;
  ASSERT_TRUE(slab.setUp(3, 3, 2, 1.0f, 1.0f, 1.0f));
  slab.loadLayer(ids.data(), 0);
  slab.loadLayer(ids.data(), 1);
  // The segment's grain pair, kept only by a triangle that the probe cannot decide.
  std::vector<Patch> patches = {{{c.nodes[0], c.nodes[1], c.nodes[2]}, 9, 8, {}}};
  PatchOrientation::assignNormalsAndGrains(slab, 1, patches);
  EXPECT_EQ(patches[0].leftGrain, c.left);
  EXPECT_EQ(patches[0].rightGrain, c.right);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeLabelTest,
    testing::Values(
        // Normal +z: the probe from A one layer up meets A's other grain, then its own.
        ProbeCase{"AheadIsTheOtherGrain", {84, 92, 85}, {1, 1, 2, 1, 2, 2, 1, 1, 2}, 2, 1},
        ProbeCase{"AheadIsTheOwnGrain", {84, 92, 85}, {1, 1, 2, 1, 1, 2, 1, 1, 2}, 1, 2},
        // Normal -z: below the lower layer is no site (the probe stays at index 0, grain -3);
        // the reversed normal then decides, with the sides swapped.
        ProbeCase{"BehindIsTheOtherGrain", {84, 85, 92}, {1, 1, 2, 1, 2, 2, 1, 1, 2}, 1, 2},
        ProbeCase{"BehindIsTheOwnGrain", {84, 85, 92}, {1, 1, 2, 1, 1, 2, 1, 1, 2}, 2, 1},
        ProbeCase{"UndecidedKeepsTheSegmentsPair", {84, 85, 92}, {1, 1, 2, 1, 3, 3, 1, 1, 2}, 9, 8},
        // A, the upper +x midpoint of voxel (1, 2) (node 294) and the +x midpoint of voxel
        // (0, 1) (77): normal (0, -0.707, 0.707). Each axis moves at most one step and only a
        // component of exactly 1 moves forward, so the probe ends at A's own voxel.
        ProbeCase{"FractionalComponentsMoveAtMostOneStep",
                  {84, 294, 77},
                  {1, 1, 2, 1, 2, 2, 2, 2, 2},
                  1,
                  2}),
    [](const testing::TestParamInfo<ProbeCase>& info) { return std::string(info.param.name); });

}  // namespace
