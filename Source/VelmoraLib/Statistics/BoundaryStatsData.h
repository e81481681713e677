#pragma once

#include "VelmoraLib/Statistics/StatsData.h"

namespace Velmora {

// Statistics of a boundary phase: boundary area, phase fraction and the index of the phase it
// belongs to, held as a float.
class BoundaryStatsData : public StatsData {
 public:
  using Pointer = boost::shared_ptr<BoundaryStatsData>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~BoundaryStatsData() override;
  void applyDefaults() override;
  int32_t saveToHdf5(hid_t groupId) override;
  int32_t loadFromHdf5(hid_t groupId) override;
  std::string statsTypeName() const override;
  uint32_t phaseType() const override;

  float boundaryArea() const { return m_BoundaryArea; }
  void setBoundaryArea(float value) { m_BoundaryArea = value; }
  float phaseFraction() const { return m_PhaseFraction; }
  void setPhaseFraction(float value) { m_PhaseFraction = value; }
  float parentPhase() const { return m_ParentPhase; }
  void setParentPhase(float value) { m_ParentPhase = value; }

 protected:
  BoundaryStatsData();

 private:
  float m_BoundaryArea = 0.0f;
  float m_PhaseFraction = 0.0f;
  float m_ParentPhase = 0.0f;
};

}  // namespace Velmora
