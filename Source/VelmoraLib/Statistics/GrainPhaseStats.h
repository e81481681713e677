#pragma once

#include <array>
#include <cstdint>

#include "VelmoraLib/Statistics/StatsData.h"

namespace Velmora {

// The fields that the grain-bearing phase kinds (primary, precipitate, transformation) share:
// phase fraction and boundary area, the grain-size distribution with its bins, the four
// distributions against grain size, and the MDF, ODF and axis-orientation data with their
// weights. Not a record by itself; the three record classes carry it beside StatsData.
class GrainPhaseStats {
 public:
  // Bin step, maximum, minimum.
  using DiameterInfo = std::array<float, 3>;

  float boundaryArea() const { return m_BoundaryArea; }
  void setBoundaryArea(float value) { m_BoundaryArea = value; }
  float phaseFraction() const { return m_PhaseFraction; }
  void setPhaseFraction(float value) { m_PhaseFraction = value; }
  DiameterInfo grainDiameterInfo() const { return m_GrainDiameterInfo; }
  void setGrainDiameterInfo(const DiameterInfo& info) { m_GrainDiameterInfo = info; }

  VectorOfFloatArray grainSizeDistribution() const { return m_GrainSizeDistribution; }
  void setGrainSizeDistribution(const VectorOfFloatArray& list) { m_GrainSizeDistribution = list; }
  int32_t grainSizeDistributionKind() const { return m_GrainSizeDistributionKind; }
  void setGrainSizeDistributionKind(int32_t kind) { m_GrainSizeDistributionKind = kind; }
  FloatArrayType::Pointer binNumbers() const { return m_BinNumbers; }
  void setBinNumbers(const FloatArrayType::Pointer& bins) { m_BinNumbers = bins; }

  VectorOfFloatArray bOverADistributions() const { return m_BOverADistributions; }
  void setBOverADistributions(const VectorOfFloatArray& list) { m_BOverADistributions = list; }
  int32_t bOverAKind() const { return m_BOverAKind; }
  void setBOverAKind(int32_t kind) { m_BOverAKind = kind; }
  VectorOfFloatArray cOverADistributions() const { return m_COverADistributions; }
  void setCOverADistributions(const VectorOfFloatArray& list) { m_COverADistributions = list; }
  int32_t cOverAKind() const { return m_COverAKind; }
  void setCOverAKind(int32_t kind) { m_COverAKind = kind; }
  VectorOfFloatArray neighborsDistributions() const { return m_NeighborsDistributions; }
  void setNeighborsDistributions(const VectorOfFloatArray& list) {
    m_NeighborsDistributions = list;
  }
  int32_t neighborsKind() const { return m_NeighborsKind; }
  void setNeighborsKind(int32_t kind) { m_NeighborsKind = kind; }
  VectorOfFloatArray omega3Distributions() const { return m_Omega3Distributions; }
  void setOmega3Distributions(const VectorOfFloatArray& list) { m_Omega3Distributions = list; }
  int32_t omega3Kind() const { return m_Omega3Kind; }
  void setOmega3Kind(int32_t kind) { m_Omega3Kind = kind; }

  FloatArrayType::Pointer misorientationBins() const { return m_MisorientationBins; }
  void setMisorientationBins(const FloatArrayType::Pointer& bins) { m_MisorientationBins = bins; }
  VectorOfFloatArray mdfWeights() const { return m_MdfWeights; }
  void setMdfWeights(const VectorOfFloatArray& list) { m_MdfWeights = list; }
  FloatArrayType::Pointer odf() const { return m_Odf; }
  void setOdf(const FloatArrayType::Pointer& odf) { m_Odf = odf; }
  VectorOfFloatArray odfWeights() const { return m_OdfWeights; }
  void setOdfWeights(const VectorOfFloatArray& list) { m_OdfWeights = list; }
  FloatArrayType::Pointer axisOrientation() const { return m_AxisOrientation; }
  void setAxisOrientation(const FloatArrayType::Pointer& axis) { m_AxisOrientation = axis; }
  VectorOfFloatArray axisOdfWeights() const { return m_AxisOdfWeights; }
  void setAxisOdfWeights(const VectorOfFloatArray& list) { m_AxisOdfWeights = list; }

  // Makes the "BinNumber" array from the grain diameter info by running float sums from the
  // minimum up to the maximum, stores it in binNumbers and returns it. A step that is not a
  // positive finite number gives an empty array, and the run stops where a sum no longer grows.
  FloatArrayType::Pointer computeBins();

 protected:
  GrainPhaseStats();
  // The five distribution kinds of a new record: log-normal, beta, beta, log-normal, beta.
  void setDefaultKinds();

 private:
  float m_BoundaryArea = 0.0f;
  float m_PhaseFraction = 0.0f;
  DiameterInfo m_GrainDiameterInfo = {0.0f, 0.0f, 0.0f};
  VectorOfFloatArray m_GrainSizeDistribution;
  int32_t m_GrainSizeDistributionKind = LogNormal;
  FloatArrayType::Pointer m_BinNumbers;
  VectorOfFloatArray m_BOverADistributions;
  int32_t m_BOverAKind = Beta;
  VectorOfFloatArray m_COverADistributions;
  int32_t m_COverAKind = Beta;
  VectorOfFloatArray m_NeighborsDistributions;
  int32_t m_NeighborsKind = LogNormal;
  VectorOfFloatArray m_Omega3Distributions;
  int32_t m_Omega3Kind = Beta;
  FloatArrayType::Pointer m_MisorientationBins;
  VectorOfFloatArray m_MdfWeights;
  FloatArrayType::Pointer m_Odf;
  VectorOfFloatArray m_OdfWeights;
  FloatArrayType::Pointer m_AxisOrientation;
  VectorOfFloatArray m_AxisOdfWeights;

  static constexpr int32_t Beta = StatsData::BetaDistribution;
  static constexpr int32_t LogNormal = StatsData::LogNormalDistribution;
};

}  // namespace Velmora
