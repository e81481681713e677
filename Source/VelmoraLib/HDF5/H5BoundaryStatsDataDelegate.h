#pragma once

#include "VelmoraLib/HDF5/H5StatsDataDelegate.h"
#include "VelmoraLib/Statistics/BoundaryStatsData.h"

namespace Velmora {

// Writes a boundary phase's record ("BoundaryArea", "PhaseFraction", "Parent Phase") into its
// phase group and reads it back.
class H5BoundaryStatsDataDelegate : public H5StatsDataDelegate {
 public:
  using Pointer = boost::shared_ptr<H5BoundaryStatsDataDelegate>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~H5BoundaryStatsDataDelegate() override;

  // -1 for a null record.
  int32_t saveBoundary(BoundaryStatsData* record, hid_t groupId);
  int32_t loadBoundary(BoundaryStatsData* record, hid_t groupId);

 protected:
  H5BoundaryStatsDataDelegate();
};

}  // namespace Velmora
