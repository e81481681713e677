#pragma once

#include <cstdint>
#include <vector>

#include "Plugins/Tessaro/Filters/MeshElements.h"
#include "Plugins/Tessaro/Filters/SharedEdgeTable.h"

namespace Velmora {
namespace meshing {

class SliceSlab;

// The triangles of one layer step, numbered by their index, with their shared edges.
struct StepTriangles {
  std::vector<Patch> patches;
  SharedEdgeTable edges;

  void clear() {
    patches.clear();
    edges.clear();
  }
};

// Closes the boundary segments of one cube into triangles. Segments of one grain pair that meet
// at a node are chained into groups; a closed loop becomes a triangle strip, a chain between
// face centres a strip or a fan around the cube centre. A segment met backwards is reversed in
// the step's segment list itself, so the neighbouring cube sees it that way too.
class CubeTriangulator {
 public:
  // Largest number of segments on the six faces of a cube.
  static constexpr int kMaxSegments = 24;

  CubeTriangulator(std::vector<Segment>& segments, StepTriangles& triangles)
      : m_Segments(segments), m_Triangles(triangles) {}

  // No face centres: every group is a loop that continues from node 1 to node 0.
  void triangulateLoops(const int32_t* cubeSegments, int count);
  // Two face centres: the chains that reach the first are strips from it, the rest loops.
  // False when a group cannot be ordered into one chain (nothing is made for it).
  bool triangulateTwoCentres(const int32_t* cubeSegments, int count, const int32_t* centres);
  // Three to six face centres: the chains that reach one are fans around the cube centre.
  bool triangulateAroundCubeCentre(const int32_t* cubeSegments, int count, const int32_t* centres,
                                   int centreCount, int32_t cubeCentre);

 private:
  // Groups the segments of one grain pair in list order, each group growing breadth-first:
  // in loops a segment continues a member's node 1 (turned round when it meets it backwards),
  // otherwise any shared node joins. m_Members lists the segment ids of each group in group
  // order, m_Starts[g] .. m_Starts[g + 1] delimiting group g.
  int group(const int32_t* cubeSegments, int count, bool loops);
  // Orders the group's members into one chain from its member `first`; false when no remaining
  // member continues the chain.
  bool orderChain(int group, int first);
  // Reverses the segment when `node` is its node 1, so that the chain starts there.
  void startAt(int32_t segment, int32_t node);
  void closeLoop(const int32_t* chain, int n);
  void closeOpenChain(const int32_t* chain, int n);
  void makeTriangle(int32_t a, int32_t b, int32_t c, int32_t segment);
  void reverse(int32_t segment);

  std::vector<Segment>& m_Segments;
  StepTriangles& m_Triangles;
  int32_t m_Members[kMaxSegments];
  int m_Starts[kMaxSegments + 1];
  int32_t m_Chain[kMaxSegments];
};

enum class Triangulation { Done, BrokenChain, TooManyTriangles };

// Triangulates every cube of the slab whose low corner lies in the lower layer, in site order,
// and gives each cube centre at three or more face centres its kind. BrokenChain when a cube's
// segments cannot be ordered into chains; TooManyTriangles (nothing more is made) when the
// step's triangle numbers and edge references would no longer fit 32 bits.
Triangulation triangulateCubes(SliceSlab& slab, StepTriangles& triangles);

}  // namespace meshing
}  // namespace Velmora
