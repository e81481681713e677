#pragma once

#include "VelmoraLib/HDF5/H5StatsDataDelegate.h"
#include "VelmoraLib/Statistics/PrecipitateStatsData.h"

namespace Velmora {

// Writes a precipitate phase's record into its phase group and reads it back: the primary
// layout with "Precipitate Boundary Fraction" after the phase fraction.
class H5PrecipitateStatsDataDelegate : public H5StatsDataDelegate {
 public:
  using Pointer = boost::shared_ptr<H5PrecipitateStatsDataDelegate>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~H5PrecipitateStatsDataDelegate() override;

  // -1 for a null record.
  int32_t savePrecipitate(PrecipitateStatsData* record, hid_t groupId);
  int32_t loadPrecipitate(PrecipitateStatsData* record, hid_t groupId);

 protected:
  H5PrecipitateStatsDataDelegate();
};

}  // namespace Velmora
