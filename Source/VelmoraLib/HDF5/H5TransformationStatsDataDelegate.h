#pragma once

#include "VelmoraLib/HDF5/H5StatsDataDelegate.h"
#include "VelmoraLib/Statistics/TransformationStatsData.h"

namespace Velmora {

// Writes a transformation phase's record into its phase group and reads it back: the primary
// layout with "Parent Phase" after the phase fraction.
class H5TransformationStatsDataDelegate : public H5StatsDataDelegate {
 public:
  using Pointer = boost::shared_ptr<H5TransformationStatsDataDelegate>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~H5TransformationStatsDataDelegate() override;

  // -1 for a null record.
  int32_t saveTransformation(TransformationStatsData* record, hid_t groupId);
  int32_t loadTransformation(TransformationStatsData* record, hid_t groupId);

 protected:
  H5TransformationStatsDataDelegate();
};

}  // namespace Velmora
