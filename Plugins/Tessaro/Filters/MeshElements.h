#pragma once

#include <cstdint>

// Working records of the slice mesher: plain values in flat per-step vectors. Node and segment
// references are slab node indices (7 candidate nodes per slab site, numbered from 0).
namespace Velmora {
namespace meshing {

// A boundary segment on one lattice square: the grains on its two sides (grain 0 first) and its
// two end nodes.
struct Segment {
  int32_t grain[2];
  int32_t node[2];
};

// One lattice square of the slab at one layer step. Its segments are consecutive in the step's
// segment list, starting at firstSegment.
struct Face {
  int32_t firstSegment;
  uint8_t segmentCount;
  uint8_t processed;  // 1 when not all four corners are negative
  uint8_t hasCentre;  // a segment ends at the square's centre node
  uint8_t unused;
};

// One triangle of a layer step. leftGrain is the grain its normal points into, rightGrain the
// one behind it; edge[k] is the shared edge made for the node pair (k, k + 1) at creation.
struct Patch {
  int32_t node[3];
  int32_t leftGrain;
  int32_t rightGrain;
  int32_t edge[3];
};

}  // namespace meshing
}  // namespace Velmora
