#pragma once

#include <cstdint>

namespace Velmora {
namespace BoundarySquares {

// Square orientations: each site s owns the square of each orientation with s at its low corner.
enum Orientation : int32_t { XY = 0, XZ = 1, YZ = 2 };

// End-point codes 0-3 are the midpoints of sides 0-3 (side k joins corner k and corner k+1);
// code 4 is the centre of the square.
constexpr int32_t kCentreEnd = 4;
constexpr int32_t kCodeCount = 20;
constexpr int32_t kSlotCount = 4;

// Node kinds that segments give.
constexpr int32_t kBoundaryKind = 2;   // side midpoint between two grains
constexpr int32_t kTripleKind = 3;     // square centre where three grains meet
constexpr int32_t kQuadrupleKind = 4;  // square centre where four grains meet
constexpr int32_t kOutsideKind = -1;   // side midpoint between grains that are all <= 0

// Segment end-point codes per square code and slot; empty slots hold -1, -1, filled slots first.
extern const int32_t SquareSegmentEnds[kCodeCount][kSlotCount][2];
// The two corners whose grains border each segment, grain 0 first; empty slots -1, -1.
extern const int32_t SquareSegmentCorners[kCodeCount][kSlotCount][2];

// Code 0-19 of a square from its corner grain ids in corner order, before the checkerboard
// split (the two-grain checkerboard stays 15).
int32_t squareCode(int32_t a, int32_t b, int32_t c, int32_t d);

// The checkerboard split from the like-neighbour count of each corner voxel (each mesher counts
// its own neighbours): 0 or 1, to be added to 15.
int32_t resolveCheckerboard(const int32_t likeNeighbourCounts[4]);

// Number of filled slots of a code.
int32_t segmentCount(int32_t code);

// Site of corner k (0-3) of the square of the given orientation owned by site s, for a lattice
// of the given row length and layer size (plain index arithmetic, no wrapping).
int64_t cornerSite(int64_t site, int32_t orientation, int32_t corner, int64_t rowLength,
                   int64_t layerSize);

// Index 7(s' - 1) + k of the candidate node at an end point of a segment on the square of site s
// (sites numbered from 1).
int64_t segmentEndNode(int64_t site, int32_t orientation, int32_t endCode, int64_t rowLength,
                       int64_t layerSize);

// Grain ids of two corners of the square owned by s, in the order given; ids is indexed by site.
void segmentBorderGrains(int64_t site, int32_t orientation, const int32_t corners[2],
                         int64_t rowLength, int64_t layerSize, const int32_t* ids,
                         int32_t grains[2]);

// The kind a segment end leaves on its node: a square centre becomes 3 (codes 7, 11, 13, 14) or
// 4 (code 19); a side midpoint becomes 2 unless it is already -1, which nothing overwrites.
int32_t segmentEndKind(int32_t endCode, int32_t code, int32_t currentKind);

}  // namespace BoundarySquares
}  // namespace Velmora
