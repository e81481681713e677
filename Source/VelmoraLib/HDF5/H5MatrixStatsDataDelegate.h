#pragma once

#include "VelmoraLib/HDF5/H5StatsDataDelegate.h"
#include "VelmoraLib/Statistics/MatrixStatsData.h"

namespace Velmora {

// Writes the matrix phase's record (its "PhaseFraction") into its phase group and reads it
// back.
class H5MatrixStatsDataDelegate : public H5StatsDataDelegate {
 public:
  using Pointer = boost::shared_ptr<H5MatrixStatsDataDelegate>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~H5MatrixStatsDataDelegate() override;

  // -1 for a null record.
  int32_t saveMatrix(MatrixStatsData* record, hid_t groupId);
  int32_t loadMatrix(MatrixStatsData* record, hid_t groupId);

 protected:
  H5MatrixStatsDataDelegate();
};

}  // namespace Velmora
