#pragma once

#include "VelmoraLib/Statistics/GrainPhaseStats.h"
#include "VelmoraLib/Statistics/StatsData.h"

namespace Velmora {

// Statistics of a precipitate phase: the grain-bearing fields and the fraction of precipitates
// that lie on grain boundaries.
class PrecipitateStatsData : public StatsData, public GrainPhaseStats {
 public:
  using Pointer = boost::shared_ptr<PrecipitateStatsData>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~PrecipitateStatsData() override;
  void applyDefaults() override;
  int32_t saveToHdf5(hid_t groupId) override;
  int32_t loadFromHdf5(hid_t groupId) override;
  std::string statsTypeName() const override;
  uint32_t phaseType() const override;

  float precipitateBoundaryFraction() const { return m_PrecipitateBoundaryFraction; }
  void setPrecipitateBoundaryFraction(float value) { m_PrecipitateBoundaryFraction = value; }

 protected:
  PrecipitateStatsData();

 private:
  float m_PrecipitateBoundaryFraction = 0.0f;
};

}  // namespace Velmora
