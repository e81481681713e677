#pragma once

#include "VelmoraLib/HDF5/H5StatsDataDelegate.h"
#include "VelmoraLib/Statistics/PrimaryStatsData.h"

namespace Velmora {

// Writes a primary phase's record into its phase group and reads it back.
class H5PrimaryStatsDataDelegate : public H5StatsDataDelegate {
 public:
  using Pointer = boost::shared_ptr<H5PrimaryStatsDataDelegate>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~H5PrimaryStatsDataDelegate() override;

  // -1 for a null record.
  int32_t savePrimary(PrimaryStatsData* record, hid_t groupId);
  int32_t loadPrimary(PrimaryStatsData* record, hid_t groupId);

 protected:
  H5PrimaryStatsDataDelegate();
};

}  // namespace Velmora
