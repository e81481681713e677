/*
 * Builds each grain's totals step by step: addTriangles gathers (grain, node id) pairs, retires
 * old ids into a plain count, then merges the new pairs into the grain's sorted live list. Steps
 * must come in order, because an id that returned after being retired would be counted twice.
 */
#include "Plugins/Tessaro/Filters/GrainChecker.h"

#include <algorithm>
#include <iterator>

#include "Plugins/Tessaro/Filters/SliceSlab.h"

namespace Velmora {

GrainChecker::Pointer GrainChecker::make() { return Pointer(new GrainChecker()); }

GrainChecker::~GrainChecker() = default;

void GrainChecker::addTriangles(const std::vector<meshing::Patch>& patches,
                                const meshing::SliceSlab& slab, int64_t oldestLiveId) {
  m_Scratch.clear();
  for (const meshing::Patch& p : patches) {
    for (int32_t grain : {p.leftGrain, p.rightGrain}) {
      if (grain <= 0) {
        continue;
      }
      ++m_Tallies[grain].triangles;
      for (int32_t node : p.node) {
        m_Scratch.emplace_back(grain, slab.newId(node));
      }
    }
  }
  for (auto& [grain, tally] : m_Tallies) {
    std::vector<int32_t>& live = tally.liveNodes;
    // This works only on an ascending list. With live ids 5, 8, 12 and oldestLiveId 8, one node is
    // retired and 8, 12 remain.
    const auto keep = std::lower_bound(live.begin(), live.end(), oldestLiveId);
    tally.retiredNodes += keep - live.begin();
    live.erase(live.begin(), keep);
  }
  // Sorting brings each grain's pairs together with ascending ids, as set_union needs.
  std::sort(m_Scratch.begin(), m_Scratch.end());
  m_Scratch.erase(std::unique(m_Scratch.begin(), m_Scratch.end()), m_Scratch.end());
  std::vector<int32_t> fresh;
  std::vector<int32_t> merged;
  for (size_t begin = 0; begin < m_Scratch.size();) {
    const int32_t grain = m_Scratch[begin].first;
    fresh.clear();
    size_t end = begin;
    for (; end < m_Scratch.size() && m_Scratch[end].first == grain; ++end) {
      fresh.push_back(m_Scratch[end].second);
    }
    std::vector<int32_t>& live = m_Tallies[grain].liveNodes;
    merged.clear();
    std::set_union(live.begin(), live.end(), fresh.begin(), fresh.end(),
                   std::back_inserter(merged));
    live.swap(merged);
    begin = end;
  }
}

void GrainChecker::report(std::ostream& out) const {
  for (const auto& [grain, tally] : m_Tallies) {
    // A tetrahedron passes: 4 triangles and 4 nodes give 4 + 4 = 2 * 4.
    if (tally.triangles + 4 != 2 * tally.nodes()) {
      out << "Grain ID: " << grain
          << " Does not satisfy equation T=2V-4      tCount: " << tally.triangles
          << "     vCount: " << tally.nodes() << std::endl;
    }
  }
}

}  // namespace Velmora
