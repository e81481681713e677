#include <gtest/gtest.h>

#include "Plugins/Tessaro/Filters/PatchOrientation.h"

using Velmora::meshing::Patch;
using Velmora::meshing::PatchOrientation;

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

}  // namespace
