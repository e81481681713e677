#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "Plugins/Shared/Meshing/BoundarySquares.h"
#include "Plugins/Tessaro/Filters/SliceSlab.h"

namespace BS = Velmora::BoundarySquares;
using Velmora::meshing::Face;
using Velmora::meshing::Segment;
using Velmora::meshing::SliceSlab;

namespace {

// One volume layer loaded as the upper layer of step 0; the xy square whose low corner is
// voxel (i, j) is examined.
struct SquareCase {
  const char* name;
  int64_t x, y;
  std::vector<int32_t> ids;  // x fastest
  int64_t i, j;
  int32_t processed;
  int32_t code;  // the code whose segments the square carries; 0 for none
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const SquareCase& c, std::ostream* out) { *out << c.name; }

class SliceSquareTest : public testing::TestWithParam<SquareCase> {};

TEST_P(SliceSquareTest, SegmentsOfTheSquare) {
  const SquareCase& c = GetParam();
  SliceSlab slab;
  ASSERT_TRUE(slab.setUp(c.x, c.y, 1, 1.0f, 1.0f, 1.0f));
  slab.loadLayer(c.ids.data(), 0);
  slab.initializeNodes(0);
  slab.findFaceSegments();
  const int64_t r = slab.rowLength();
  const int64_t ns = slab.layerSize();
  const int64_t s = ns + (c.j + 1) * r + (c.i + 1) + 1;
  const Face& face = slab.face(s, BS::XY);
  EXPECT_EQ(face.processed, c.processed);
  const int32_t count = BS::segmentCount(c.code);
  ASSERT_EQ(face.segmentCount, count);
  for (int32_t slot = 0; slot < count; ++slot) {
    SCOPED_TRACE(slot);
    const Segment& segment = slab.segments()[size_t(face.firstSegment + slot)];
    for (int end = 0; end < 2; ++end) {
      EXPECT_EQ(segment.node[end],
                BS::segmentEndNode(s, BS::XY, BS::SquareSegmentEnds[c.code][slot][end], r, ns));
      const int64_t corner =
          BS::cornerSite(s, BS::XY, BS::SquareSegmentCorners[c.code][slot][end], r, ns);
      EXPECT_EQ(segment.grain[end], slab.grainAt(corner));
    }
  }
}

// A = -5 at corners 0 and 2, B = 2 at corners 1 and 3. Like neighbours are counted in the
// corner's own layer whatever their sign: corner 1 (one like neighbour against corner 0's six)
// is the fewest, so B is joined across (code 15); counting positive ids only would choose
// corner 0 and give 16.
const std::vector<int32_t> kSplitBySign = {-5, -5, -5, -5,  //
                                           -5, -5, 2,  -5,  //
                                           -5, 2,  -5, -5,  //
                                           3,  3,  3,  3};

INSTANTIATE_TEST_SUITE_P(
    Cases, SliceSquareTest,
    testing::Values(
        SquareCase{"FewestLikeNeighboursWhateverTheSign", 4, 4, kSplitBySign, 1, 1, 1, 15},
        SquareCase{"EqualCountsJoinCornerZero", 2, 2, {1, 2, 2, 1}, 0, 0, 1, 16},
        SquareCase{"ThreeGrains", 2, 2, {1, 2, 4, 4}, 0, 0, 1, 11},
        SquareCase{"OnlyZeroAndNegativeProcessedWithoutSegments", 2, 2, {0, -7, -7, 0}, 0, 0, 1, 0},
        SquareCase{"AllNegativeSkipped", 2, 2, {-5, -7, -7, -5}, 0, 0, 0, 0},
        SquareCase{"LastPaddedColumnSkipped", 2, 2, {1, 2, 2, 1}, 2, 0, 0, 0}),
    [](const testing::TestParamInfo<SquareCase>& info) { return std::string(info.param.name); });

// The side midpoints of a square between 0 and negative ids get kind -1 and a square centre
// among such grains kind 3; all of them are numbered.
TEST(SliceSlab, KindsOfSquaresOutsideTheSurface) {
  SliceSlab slab;
  ASSERT_TRUE(slab.setUp(2, 2, 1, 1.0f, 1.0f, 1.0f));
  const std::vector<int32_t> ids = {0, -7, -1, -1};  // code 11 among 0, -7 and -1
  slab.loadLayer(ids.data(), 0);
  slab.initializeNodes(0);
  slab.findFaceSegments();
  const int64_t r = slab.rowLength();
  const int64_t ns = slab.layerSize();
  const int64_t s = ns + r + 2;
  EXPECT_EQ(slab.face(s, BS::XY).segmentCount, 0);
  for (int32_t end : {3, 0, 1}) {
    EXPECT_EQ(slab.kind(int32_t(BS::segmentEndNode(s, BS::XY, end, r, ns))), BS::kOutsideKind);
  }
  const int32_t centre = int32_t(BS::segmentEndNode(s, BS::XY, BS::kCentreEnd, r, ns));
  EXPECT_EQ(slab.kind(centre), BS::kTripleKind);
  slab.renumberNodes(0);
  EXPECT_GE(slab.newId(centre), 0);
}

}  // namespace
