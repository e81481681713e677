/*
 * Declares a record that joins two bases: the first supplies the virtual interface for tags,
 * defaults and HDF5 transfer, the second the grain data.
 */
#pragma once

#include "VelmoraLib/Statistics/GrainPhaseStats.h"
#include "VelmoraLib/Statistics/StatsData.h"

namespace Velmora {

// Statistics of a primary phase: the grain-bearing fields and nothing else.
class PrimaryStatsData : public StatsData, public GrainPhaseStats {
 public:
  using Pointer = boost::shared_ptr<PrimaryStatsData>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~PrimaryStatsData() override;
  void applyDefaults() override;
  int32_t saveToHdf5(hid_t groupId) override;
  int32_t loadFromHdf5(hid_t groupId) override;
  std::string statsTypeName() const override;
  uint32_t phaseType() const override;

 protected:
  // Protected, so outside code has to go through make(), which puts each new record under a shared
  // pointer.
  PrimaryStatsData();
};

}  // namespace Velmora
