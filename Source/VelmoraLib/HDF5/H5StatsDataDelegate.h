#pragma once

#include <hdf5.h>

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "VelmoraLib/Statistics/GrainPhaseStats.h"
#include "VelmoraLib/Statistics/StatsData.h"

namespace Velmora {

// Base of the delegates that write a statistics record into its HDF5 phase group and read it
// back. Holds no state; a delegate is made for one call. The support operations below are the
// one set that the delegates of the grain-bearing kinds share (saveParentPhase also serves the
// boundary delegate).
class H5StatsDataDelegate {
 public:
  using Pointer = boost::shared_ptr<H5StatsDataDelegate>;

  static bool matchesClassTag(const char* name);

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~H5StatsDataDelegate();

  H5StatsDataDelegate(const H5StatsDataDelegate&) = delete;
  H5StatsDataDelegate& operator=(const H5StatsDataDelegate&) = delete;

  // Saves each column under its own name; stops at the first null or empty column, saying so,
  // with 0, and at the first failed save with its status.
  static int32_t saveColumns(hid_t groupId, const VectorOfFloatArray& columns);
  // A subgroup holding the columns; no group for an empty list.
  static int32_t saveColumnGroup(hid_t parentId, const std::string& groupName,
                                 const VectorOfFloatArray& columns);
  // A subgroup with the "Distribution Type" text of the kind, then the columns.
  static int32_t saveDistribution(hid_t parentId, const std::string& groupName, int32_t kind,
                                  const VectorOfFloatArray& columns);
  // Saves binNumbers, computing the bins first when the record has none.
  static int32_t saveBins(GrainPhaseStats* record, hid_t groupId);
  static int32_t saveDiameterInfo(GrainPhaseStats* record, hid_t groupId);
  // The float index is stored as the low 32 bits of its value truncated toward zero.
  static int32_t saveParentPhase(float parentPhase, hid_t groupId);

  // Kind 0, 1 or 2 from the group's "Distribution Type", 3 for anything else or nothing.
  static int32_t loadDistributionKind(hid_t groupId, const std::string& groupName);
  // New empty float columns named for the kind's parameters; none for an unknown kind.
  static VectorOfFloatArray columnsForKind(int32_t kind);
  static int32_t loadDistribution(hid_t groupId, const std::string& groupName,
                                  VectorOfFloatArray columns);
  static int32_t loadColumns(hid_t groupId, VectorOfFloatArray& columns);
  static int32_t loadBins(GrainPhaseStats* record, hid_t groupId);
  static int32_t loadMdfWeights(hid_t groupId, GrainPhaseStats* record);
  static int32_t loadOdfWeights(hid_t groupId, GrainPhaseStats* record);
  static int32_t loadAxisOdfWeights(hid_t groupId, GrainPhaseStats* record);
  // A single float (0 when it cannot be read) and a single unsigned 32-bit parent phase,
  // converted to float; each returns the read's status.
  static int32_t loadFloatValue(hid_t groupId, const std::string& name, float& value);
  static int32_t loadParentPhase(hid_t groupId, float& parentPhase);

 protected:
  H5StatsDataDelegate();

  // "BoundaryArea" and "PhaseFraction"; the first negative status ends it.
  static int32_t saveAreaAndFraction(hid_t groupId, float boundaryArea, float phaseFraction);
  // Everything after the scalars, from the diameter info to the axis ODF weights; the result
  // is that of the last group's save.
  static int32_t saveGrainMembers(GrainPhaseStats* record, hid_t groupId);
  // "BoundaryArea" and "PhaseFraction", each 0 when it cannot be read.
  static void loadAreaAndFraction(hid_t groupId, float& boundaryArea, float& phaseFraction);
  template <typename Record>
  static void loadAreaAndFraction(hid_t groupId, Record* record) {
    float boundaryArea = 0.0f;
    float phaseFraction = 0.0f;
    loadAreaAndFraction(groupId, boundaryArea, phaseFraction);
    record->setBoundaryArea(boundaryArea);
    record->setPhaseFraction(phaseFraction);
  }
  static int32_t loadGrainMembers(GrainPhaseStats* record, hid_t groupId);
};

}  // namespace Velmora
