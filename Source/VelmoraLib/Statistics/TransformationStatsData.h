#pragma once

#include "VelmoraLib/Statistics/GrainPhaseStats.h"
#include "VelmoraLib/Statistics/StatsData.h"

namespace Velmora {

// Statistics of a transformation phase: the grain-bearing fields and the index of the phase
// it derives from, held as a float.
class TransformationStatsData : public StatsData, public GrainPhaseStats {
 public:
  using Pointer = boost::shared_ptr<TransformationStatsData>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~TransformationStatsData() override;
  void applyDefaults() override;
  int32_t saveToHdf5(hid_t groupId) override;
  int32_t loadFromHdf5(hid_t groupId) override;
  std::string statsTypeName() const override;
  uint32_t phaseType() const override;

  float parentPhase() const { return m_ParentPhase; }
  void setParentPhase(float value) { m_ParentPhase = value; }

 protected:
  TransformationStatsData();

 private:
  float m_ParentPhase = 0.0f;
};

}  // namespace Velmora
