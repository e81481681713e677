/*
 * Pins down how a square of four grain ids is turned into boundary segments. The ids first give a
 * code, the code selects rows in two tables (where each segment ends and which corners it
 * separates), and further functions turn those ends and corners into node numbers, sites and
 * grains. A checkerboard square is ambiguous and has its own rule, tested on neighbour counts. The
 * tables are checked twice, once for their general shape and once row by row against literal
 * values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "Plugins/Shared/Meshing/BoundarySquares.h"

using namespace Velmora::BoundarySquares;

namespace {

// The ids a to d go round the square, so side 0 lies between a and b, side 1 between b and c, side
// 2 between c and d, and side 3 between d and a.
struct CodeCase {
  int32_t a, b, c, d;
  int32_t code;
};

class SquareCodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(SquareCodeTest, CodeFromCornerIds) {
  const CodeCase& t = GetParam();
  EXPECT_EQ(squareCode(t.a, t.b, t.c, t.d), t.code);
}

// Up to 15 the code is the sum of 1, 2, 4 and 8 for sides 0 to 3 whose two ids differ: 5, 5, 7, 7
// differs on sides 1 and 3, so 2 + 8 = 10. When all four sides differ, diagonal matches decide:
// both pairs equal give 15, only a and c 17, only b and d 18, neither 19. The negative ids show
// that only equality counts, not sign.
INSTANTIATE_TEST_SUITE_P(
    Corners, SquareCodeTest,
    testing::Values(CodeCase{4, 4, 4, 4, 0}, CodeCase{5, 5, 7, 7, 10}, CodeCase{1, 2, 1, 1, 3},
                    CodeCase{1, 2, 2, 1, 5}, CodeCase{1, 1, 2, 1, 6}, CodeCase{1, 2, 3, 1, 7},
                    CodeCase{2, 1, 1, 1, 9}, CodeCase{1, 2, 3, 3, 11}, CodeCase{1, 1, 1, 2, 12},
                    CodeCase{1, 2, 2, 3, 13}, CodeCase{1, 1, 2, 3, 14},
                    CodeCase{1, 2, 1, 2, 15},  // checkerboard, before the split
                    CodeCase{1, 2, 1, 3, 17}, CodeCase{1, 2, 3, 2, 18}, CodeCase{1, 2, 3, 4, 19},
                    CodeCase{-1, -3, -1, -3, 15}));

TEST(BoundarySquares, SegmentCountsAndTableShape) {
  // Codes 1, 2, 4 and 8 have no segments because they cannot occur: ids that agree across three
  // sides agree across the fourth too.
  const int32_t expected[kCodeCount] = {0, 0, 0, 1, 0, 1, 1, 3, 0, 1, 1, 3, 1, 3, 3, 2, 2, 2, 2, 4};
  for (int32_t code = 0; code < kCodeCount; ++code) {
    SCOPED_TRACE(code);
    EXPECT_EQ(segmentCount(code), expected[code]);
    for (int32_t slot = 0; slot < kSlotCount; ++slot) {
      // Slots are filled from the front without gaps, and the entries of an unused slot are
      // negative.
      const bool filled = slot < expected[code];
      for (int32_t end = 0; end < 2; ++end) {
        EXPECT_EQ(SquareSegmentEnds[code][slot][end] >= 0, filled);
        EXPECT_EQ(SquareSegmentCorners[code][slot][end] >= 0, filled);
      }
      if (filled) {
        // The bordering corners are those of the side that the first end lies on.
        const int32_t side = SquareSegmentEnds[code][slot][0];
        // The first end must be a side, 0 to 3. The square's centre, 4, may only stand second,
        // since the corner check below depends on the side number.
        ASSERT_LT(side, 4);
        const int32_t c0 = SquareSegmentCorners[code][slot][0];
        const int32_t c1 = SquareSegmentCorners[code][slot][1];
        EXPECT_TRUE((c0 == side && c1 == (side + 1) % 4) || (c1 == side && c0 == (side + 1) % 4));
      }
    }
  }
  EXPECT_EQ(SquareSegmentEnds[10][0][0], 3);
  EXPECT_EQ(SquareSegmentEnds[10][0][1], 1);
  // The slots of code 19 run through sides 3, 1, 0, 2, not in numeric order, so a sorted table
  // would fail here.
  const int32_t ends19[4][2] = {{3, 4}, {1, 4}, {0, 4}, {2, 4}};
  const int32_t corners19[4][2] = {{0, 3}, {2, 1}, {1, 0}, {3, 2}};
  for (int32_t slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(SquareSegmentEnds[19][slot][0], ends19[slot][0]);
    EXPECT_EQ(SquareSegmentEnds[19][slot][1], ends19[slot][1]);
    EXPECT_EQ(SquareSegmentCorners[19][slot][0], corners19[slot][0]);
    EXPECT_EQ(SquareSegmentCorners[19][slot][1], corners19[slot][1]);
  }
}

// Every row of both tables: the segment ends and the bordering corners of each filled slot.
TEST(BoundarySquares, SegmentTablesRowByRow) {
  struct Row {
    int32_t code;
    std::vector<std::array<int32_t, 4>> slots;  // end 0, end 1, corner 0, corner 1
  };
  // Codes 16 and 17 share their segments, which cut off corners 1 and 3. Codes 15 and 18 share
  // theirs, which cut off corners 0 and 2.
  const Row rows[] = {
      {3, {{0, 1, 1, 0}}},
      {5, {{0, 2, 1, 0}}},
      {6, {{1, 2, 2, 1}}},
      {7, {{0, 4, 1, 0}, {2, 4, 3, 2}, {1, 4, 2, 1}}},
      {9, {{3, 0, 0, 3}}},
      {10, {{3, 1, 0, 3}}},
      {11, {{3, 4, 0, 3}, {0, 4, 1, 0}, {1, 4, 2, 1}}},
      {12, {{2, 3, 3, 2}}},
      {13, {{3, 4, 0, 3}, {0, 4, 1, 0}, {2, 4, 3, 2}}},
      {14, {{3, 4, 0, 3}, {1, 4, 2, 1}, {2, 4, 3, 2}}},
      {15, {{3, 0, 0, 3}, {1, 2, 2, 1}}},
      {16, {{0, 1, 1, 0}, {2, 3, 3, 2}}},
      {17, {{0, 1, 1, 0}, {2, 3, 3, 2}}},
      {18, {{3, 0, 0, 3}, {1, 2, 2, 1}}},
      {19, {{3, 4, 0, 3}, {1, 4, 2, 1}, {0, 4, 1, 0}, {2, 4, 3, 2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    // Stops the test on a wrong count, before the loop compares slots that do not correspond.
    ASSERT_EQ(segmentCount(row.code), int32_t(row.slots.size()));
    for (size_t slot = 0; slot < row.slots.size(); ++slot) {
      const std::array<int32_t, 4>& e = row.slots[slot];
      EXPECT_EQ(SquareSegmentEnds[row.code][slot][0], e[0]);
      EXPECT_EQ(SquareSegmentEnds[row.code][slot][1], e[1]);
      EXPECT_EQ(SquareSegmentCorners[row.code][slot][0], e[2]);
      EXPECT_EQ(SquareSegmentCorners[row.code][slot][1], e[3]);
    }
  }
}

struct SplitCase {
  int32_t counts[4];
  int32_t result;
};

class CheckerboardTest : public testing::TestWithParam<SplitCase> {};

TEST_P(CheckerboardTest, FewestLikeNeighboursJoinsAcross) {
  EXPECT_EQ(resolveCheckerboard(GetParam().counts), GetParam().result);
}

// The lowest-numbered corner with the smallest count decides: corners 0 and 2 give 1, corners 1
// and 3 give 0. In 9, 0, 0, 7 corners 1 and 2 tie at 0, corner 1 wins and the result is 0.
INSTANTIATE_TEST_SUITE_P(Counts, CheckerboardTest,
                         testing::Values(SplitCase{{4, 4, 4, 4}, 1},  // ties go to corner 0
                                         SplitCase{{5, 3, 5, 5}, 0},  // corner 1 smallest
                                         SplitCase{{5, 5, 3, 5}, 1},  // corner 2 smallest
                                         SplitCase{{5, 5, 5, 3}, 0},  // corner 3 strictly
                                         SplitCase{{3, 5, 5, 3}, 1},  // corner 3 only on a tie
                                         SplitCase{{0, 0, 7, 7}, 1}, SplitCase{{9, 0, 0, 7}, 0}));

TEST(BoundarySquares, EndNodesAndCornerSites) {
  // R is the step to the next row and L to the next layer, here 12 and 108. End 1 in the XY plane
  // belongs to site 201 at position 1, so its node is 7 * 200 + 1 = 1401.
  const int64_t R = 12, L = 12 * 9, s = 200;
  const int64_t d = 7 * s;
  // Each end names site s' and position k of its candidate node, 7(s' - 1) + k.
  const int64_t xy[5] = {7 * (s - 1) + 0, 7 * s + 1, 7 * (s + R - 1) + 0, 7 * (s - 1) + 1,
                         7 * (s - 1) + 3};
  const int64_t xz[5] = {7 * (s - 1) + 0, 7 * s + 2, 7 * (s + L - 1) + 0, 7 * (s - 1) + 2,
                         7 * (s - 1) + 4};
  const int64_t yz[5] = {7 * (s - 1) + 1, 7 * (s - 1) + 2, 7 * (s + L - 1) + 1, 7 * (s + R - 1) + 2,
                         7 * (s - 1) + 5};
  for (int32_t end = 0; end < 5; ++end) {
    EXPECT_EQ(segmentEndNode(s, XY, end, R, L), xy[end]);
    EXPECT_EQ(segmentEndNode(s, XZ, end, R, L), xz[end]);
    EXPECT_EQ(segmentEndNode(s, YZ, end, R, L), yz[end]);
  }
  EXPECT_EQ(segmentEndNode(s, XY, 1, R, L), d + 1);
  EXPECT_EQ(cornerSite(s, XY, 2, R, L), s + 1 + R);
  EXPECT_EQ(cornerSite(s, XZ, 3, R, L), s + L);
  // In the YZ plane corner 0 is the site one row on, and the square's own site is corner 1, unlike
  // a numbering that starts at s.
  EXPECT_EQ(cornerSite(s, YZ, 0, R, L), s + R);
  EXPECT_EQ(cornerSite(s, YZ, 1, R, L), s);
  EXPECT_EQ(cornerSite(s, YZ, 3, R, L), s + R + L);

  // Each id equals its index, so a grain read back names the site it came from. The highest site
  // read is 200 + 1 + 108 = 309.
  int32_t ids[2000];
  for (int32_t i = 0; i < 2000; ++i) {
    ids[i] = i;
  }
  const int32_t corners[2] = {2, 1};
  int32_t grains[2];
  // The grains come back in the order of the corners asked for: corner 2 is site 309 and corner 1
  // is site 201.
  segmentBorderGrains(s, XZ, corners, R, L, ids, grains);
  EXPECT_EQ(grains[0], s + 1 + L);
  EXPECT_EQ(grains[1], s + 1);
}

// At the centre, end 4, the kind follows the number of segments that meet there: three for codes 7
// and 14, four for code 19.
TEST(BoundarySquares, EndKinds) {
  EXPECT_EQ(segmentEndKind(4, 7, 0), kTripleKind);
  EXPECT_EQ(segmentEndKind(4, 14, 0), kTripleKind);
  EXPECT_EQ(segmentEndKind(4, 19, 3), kQuadrupleKind);
  EXPECT_EQ(segmentEndKind(0, 3, 0), kBoundaryKind);
  // A side midpoint once outside the surface stays there.
  EXPECT_EQ(segmentEndKind(2, 10, kOutsideKind), kOutsideKind);
}

}  // namespace
