#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <ostream>
#include <vector>

#include "Plugins/Tessaro/Filters/MeshElements.h"

namespace Velmora {

namespace meshing {
class SliceSlab;
}

// Counts, over a whole meshing run, the triangles and distinct nodes around every positive
// grain and reports the grains whose surface breaks T = 2V - 4 (a closed surface without
// handles). Grains are kept by the ids that occur. A node id can come back only in the step
// after the one that numbered it, so older ids are counted and dropped.
class GrainChecker {
 public:
  using Pointer = boost::shared_ptr<GrainChecker>;

  static Pointer make();
  virtual ~GrainChecker();

  // Adds a layer step's triangles (their nodes by final id). oldestLiveId is the first id
  // numbered in the previous step: no later step uses an id below it.
  void addTriangles(const std::vector<meshing::Patch>& patches, const meshing::SliceSlab& slab,
                    int64_t oldestLiveId);
  // Prints one line per failing grain, in ascending grain order.
  void report(std::ostream& out) const;

  struct Tally {
    int64_t triangles = 0;
    int64_t retiredNodes = 0;
    std::vector<int32_t> liveNodes;  // ascending, no repeats
    int64_t nodes() const { return retiredNodes + int64_t(liveNodes.size()); }
  };
  const std::map<int32_t, Tally>& tallies() const { return m_Tallies; }

 protected:
  GrainChecker() = default;

 private:
  std::map<int32_t, Tally> m_Tallies;
  std::vector<std::pair<int32_t, int32_t>> m_Scratch;  // (grain, node id) of one step
};

}  // namespace Velmora
