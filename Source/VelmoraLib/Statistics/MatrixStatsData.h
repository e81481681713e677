#pragma once

#include "VelmoraLib/Statistics/StatsData.h"

namespace Velmora {

// Statistics of the matrix phase, which has no grains of its own: its phase fraction.
class MatrixStatsData : public StatsData {
 public:
  using Pointer = boost::shared_ptr<MatrixStatsData>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~MatrixStatsData() override;
  void applyDefaults() override;
  int32_t saveToHdf5(hid_t groupId) override;
  int32_t loadFromHdf5(hid_t groupId) override;
  std::string statsTypeName() const override;
  uint32_t phaseType() const override;

  float phaseFraction() const { return m_PhaseFraction; }
  void setPhaseFraction(float value) { m_PhaseFraction = value; }

 protected:
  MatrixStatsData();

 private:
  float m_PhaseFraction = 0.0f;
};

}  // namespace Velmora
