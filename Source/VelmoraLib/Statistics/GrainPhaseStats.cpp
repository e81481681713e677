#include "VelmoraLib/Statistics/GrainPhaseStats.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

GrainPhaseStats::GrainPhaseStats() { setDefaultKinds(); }

void GrainPhaseStats::setDefaultKinds() {
  m_GrainSizeDistributionKind = LogNormal;
  m_BOverAKind = Beta;
  m_COverAKind = Beta;
  m_NeighborsKind = LogNormal;
  m_Omega3Kind = Beta;
}

FloatArrayType::Pointer GrainPhaseStats::computeBins() {
  const float step = m_GrainDiameterInfo[0];
  const float maximum = m_GrainDiameterInfo[1];
  const float minimum = m_GrainDiameterInfo[2];

  std::vector<float> values;
  // A step that is not a positive finite number makes no bins: the sums would never reach the
  // maximum.
  if (std::isfinite(step) && step > 0.0f) {
    // The bins are running sums, never minimum + i * step: stored files depend on the rounding.
    float x = minimum;
    while (x <= maximum) {
      values.push_back(x);
      const float next = x + step;
      if (!(next > x)) {
        break;  // the sum can no longer advance in single precision
      }
      x = next;
    }
  }

  FloatArrayType::Pointer bins = FloatArrayType::make(values.size(), StatsKeys::BinNumber);
  if (bins && !values.empty()) {
    std::copy(values.begin(), values.end(), bins->elementPointer(0));
  }
  m_BinNumbers = bins;
  return bins;
}

}  // namespace Velmora
