/*
 * Supplies the transformation phase's tag, phase type and HDF5 transfer on top of the
 * grain-bearing data. The same text serves as class tag and stats type name, and saving and
 * loading return the status of the delegate that does the work on this record.
 */
#include "VelmoraLib/Statistics/TransformationStatsData.h"

#include <cstring>

#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/HDF5/H5TransformationStatsDataDelegate.h"

namespace Velmora {

TransformationStatsData::TransformationStatsData() = default;

TransformationStatsData::~TransformationStatsData() = default;

TransformationStatsData::Pointer TransformationStatsData::make() {
  return Pointer(new TransformationStatsData());
}

bool TransformationStatsData::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, StatsKeys::TransformationStatsData.c_str()) == 0) ||
         StatsData::matchesClassTag(name);
}

std::string TransformationStatsData::classTag() const { return StatsKeys::TransformationStatsData; }

bool TransformationStatsData::isKindOf(const char* name) const { return matchesClassTag(name); }

// Only the grain-bearing part is given defaults; the parent phase index keeps whatever value it
// has.
void TransformationStatsData::applyDefaults() { setDefaultKinds(); }

int32_t TransformationStatsData::saveToHdf5(hid_t groupId) {
  return H5TransformationStatsDataDelegate::make()->saveTransformation(this, groupId);
}

int32_t TransformationStatsData::loadFromHdf5(hid_t groupId) {
  return H5TransformationStatsDataDelegate::make()->loadTransformation(this, groupId);
}

std::string TransformationStatsData::statsTypeName() const {
  return StatsKeys::TransformationStatsData;
}

uint32_t TransformationStatsData::phaseType() const { return TransformationPhase; }

}  // namespace Velmora
