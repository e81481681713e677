/*
 * Turns a square of four lattice sites into the boundary segments between its grains. squareCode
 * classifies the corner ids, resolveCheckerboard settles the two-grain case left at 15, and the
 * code selects a row in two parallel tables: where each segment ends and which corners it
 * separates. The other functions turn table entries into node indices, grain ids and node kinds.
 * Equal slots of the two tables describe the same segment, so they must be edited together.
 */
#include "Plugins/Shared/Meshing/BoundarySquares.h"

namespace Velmora {
namespace BoundarySquares {

// An empty slot.
#define NONE \
  { -1, -1 }

// Rows 1, 2, 4 and 8 are empty because one side alone cannot differ: going round the square, a
// change of grain must be undone on another side.
const int32_t SquareSegmentEnds[kCodeCount][kSlotCount][2] = {
    {NONE, NONE, NONE, NONE},          // 0
    {NONE, NONE, NONE, NONE},          // 1
    {NONE, NONE, NONE, NONE},          // 2
    {{0, 1}, NONE, NONE, NONE},        // 3
    {NONE, NONE, NONE, NONE},          // 4
    {{0, 2}, NONE, NONE, NONE},        // 5
    {{1, 2}, NONE, NONE, NONE},        // 6
    {{0, 4}, {2, 4}, {1, 4}, NONE},    // 7
    {NONE, NONE, NONE, NONE},          // 8
    {{3, 0}, NONE, NONE, NONE},        // 9
    {{3, 1}, NONE, NONE, NONE},        // 10
    {{3, 4}, {0, 4}, {1, 4}, NONE},    // 11
    {{2, 3}, NONE, NONE, NONE},        // 12
    {{3, 4}, {0, 4}, {2, 4}, NONE},    // 13
    {{3, 4}, {1, 4}, {2, 4}, NONE},    // 14
    {{3, 0}, {1, 2}, NONE, NONE},      // 15
    {{0, 1}, {2, 3}, NONE, NONE},      // 16
    {{0, 1}, {2, 3}, NONE, NONE},      // 17
    {{3, 0}, {1, 2}, NONE, NONE},      // 18
    {{3, 4}, {1, 4}, {0, 4}, {2, 4}},  // 19
};

const int32_t SquareSegmentCorners[kCodeCount][kSlotCount][2] = {
    {NONE, NONE, NONE, NONE},          // 0
    {NONE, NONE, NONE, NONE},          // 1
    {NONE, NONE, NONE, NONE},          // 2
    {{1, 0}, NONE, NONE, NONE},        // 3
    {NONE, NONE, NONE, NONE},          // 4
    {{1, 0}, NONE, NONE, NONE},        // 5
    {{2, 1}, NONE, NONE, NONE},        // 6
    {{1, 0}, {3, 2}, {2, 1}, NONE},    // 7
    {NONE, NONE, NONE, NONE},          // 8
    {{0, 3}, NONE, NONE, NONE},        // 9
    {{0, 3}, NONE, NONE, NONE},        // 10
    {{0, 3}, {1, 0}, {2, 1}, NONE},    // 11
    {{3, 2}, NONE, NONE, NONE},        // 12
    {{0, 3}, {1, 0}, {3, 2}, NONE},    // 13
    {{0, 3}, {2, 1}, {3, 2}, NONE},    // 14
    {{0, 3}, {2, 1}, NONE, NONE},      // 15
    {{1, 0}, {3, 2}, NONE, NONE},      // 16
    {{1, 0}, {3, 2}, NONE, NONE},      // 17
    {{0, 3}, {2, 1}, NONE, NONE},      // 18
    {{0, 3}, {2, 1}, {1, 0}, {3, 2}},  // 19
};

#undef NONE

int32_t squareCode(int32_t a, int32_t b, int32_t c, int32_t d) {
  // Bit k is set when side k separates two grains: ids 1, 1, 2, 2 differ on sides 1 and 3, giving
  // 2 + 8 = 10.
  int32_t code = int32_t(a != b) + 2 * int32_t(b != c) + 4 * int32_t(c != d) + 8 * int32_t(d != a);
  if (code == 15 && !(a == c && b == d)) {
    // Ids 5, 6, 5, 7 give 16 + 1 = 17, which keeps the 5s joined; four distinct ids give 19. Code
    // 16 comes only from the checkerboard split.
    code = 16 + int32_t(b != d) + 2 * int32_t(a != c);
  }
  return code;
}

// The first smallest count wins. Counts 4, 2, 5, 2 pick corner 1 and return 0, so code 15 cuts off
// corners 0 and 2 and joins 1 and 3; picking corner 0 or 2 returns 1, and code 16 joins that pair
// instead.
int32_t resolveCheckerboard(const int32_t likeNeighbourCounts[4]) {
  int32_t smallest = 1000;
  int32_t chosen = -1;
  for (int32_t corner = 0; corner < 3; ++corner) {
    if (likeNeighbourCounts[corner] < smallest) {
      smallest = likeNeighbourCounts[corner];
      chosen = corner;
    }
  }
  if (likeNeighbourCounts[3] < smallest) {
    return 0;
  }
  return (chosen == 0 || chosen == 2) ? 1 : 0;
}

int32_t segmentCount(int32_t code) {
  int32_t count = 0;
  // The slot bound ends the loop for code 19, whose four slots are all filled.
  while (count < kSlotCount && SquareSegmentEnds[code][count][0] >= 0) {
    ++count;
  }
  return count;
}

int64_t cornerSite(int64_t site, int32_t orientation, int32_t corner, int64_t rowLength,
                   int64_t layerSize) {
  // The second step of each orientation: +y for xy, +z for xz; yz squares start from s + y.
  switch (orientation) {
    case XY: {
      const int64_t steps[4] = {0, 1, 1 + rowLength, rowLength};
      return site + steps[corner];
    }
    case XZ: {
      const int64_t steps[4] = {0, 1, 1 + layerSize, layerSize};
      return site + steps[corner];
    }
    default: {
      const int64_t steps[4] = {rowLength, 0, layerSize, rowLength + layerSize};
      return site + steps[corner];
    }
  }
}

// Offsets 0, 1 and 2 of a site are the midpoints of its edges in +x, +y and +z; 3, 4 and 5 are the
// centres of its XY, XZ and YZ squares. Squares sharing an edge thus get the same node: XY side 1
// of site 1 is 7 + 1 = 8, offset 1 of site 2.
int64_t segmentEndNode(int64_t site, int32_t orientation, int32_t endCode, int64_t rowLength,
                       int64_t layerSize) {
  const int64_t d = 7 * site;
  const int64_t r = 7 * rowLength;
  const int64_t l = 7 * layerSize;
  switch (orientation) {
    case XY: {
      const int64_t nodes[5] = {d - 7, d + 1, d + r - 7, d - 6, d - 4};
      return nodes[endCode];
    }
    case XZ: {
      const int64_t nodes[5] = {d - 7, d + 2, d + l - 7, d - 5, d - 3};
      return nodes[endCode];
    }
    default: {
      const int64_t nodes[5] = {d - 6, d - 5, d + l - 6, d + r - 5, d - 2};
      return nodes[endCode];
    }
  }
}

void segmentBorderGrains(int64_t site, int32_t orientation, const int32_t corners[2],
                         int64_t rowLength, int64_t layerSize, const int32_t* ids,
                         int32_t grains[2]) {
  // Corners must be 0 to 3; the -1 of an empty slot would index before the step table.
  grains[0] = ids[cornerSite(site, orientation, corners[0], rowLength, layerSize)];
  grains[1] = ids[cornerSite(site, orientation, corners[1], rowLength, layerSize)];
}

int32_t segmentEndKind(int32_t endCode, int32_t code, int32_t currentKind) {
  if (endCode == kCentreEnd) {
    // A centre's kind follows from the code alone, whatever the node held before.
    if (code == 19) {
      return kQuadrupleKind;
    }
    if (code == 7 || code == 11 || code == 13 || code == 14) {
      return kTripleKind;
    }
    return currentKind;
  }
  return currentKind == kOutsideKind ? kOutsideKind : kBoundaryKind;
}

}  // namespace BoundarySquares
}  // namespace Velmora
