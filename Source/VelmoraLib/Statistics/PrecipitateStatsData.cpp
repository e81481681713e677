/*
 * Lets a precipitate record name itself, report its phase type and move to and from HDF5. Both
 * transfers hand the record to a delegate and return its status, so no field is read or written
 * here directly.
 */
#include "VelmoraLib/Statistics/PrecipitateStatsData.h"

#include <cstring>

#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/HDF5/H5PrecipitateStatsDataDelegate.h"

namespace Velmora {

PrecipitateStatsData::PrecipitateStatsData() = default;

PrecipitateStatsData::~PrecipitateStatsData() = default;

PrecipitateStatsData::Pointer PrecipitateStatsData::make() {
  return Pointer(new PrecipitateStatsData());
}

bool PrecipitateStatsData::matchesClassTag(const char* name) {
  // The null test comes first because strcmp must not be given a null pointer; a name that differs
  // from this tag still matches if the base class accepts it.
  return (name != nullptr && std::strcmp(name, StatsKeys::PrecipitateStatsData.c_str()) == 0) ||
         StatsData::matchesClassTag(name);
}

std::string PrecipitateStatsData::classTag() const { return StatsKeys::PrecipitateStatsData; }

bool PrecipitateStatsData::isKindOf(const char* name) const { return matchesClassTag(name); }

void PrecipitateStatsData::applyDefaults() { setDefaultKinds(); }

int32_t PrecipitateStatsData::saveToHdf5(hid_t groupId) {
  return H5PrecipitateStatsDataDelegate::make()->savePrecipitate(this, groupId);
}

int32_t PrecipitateStatsData::loadFromHdf5(hid_t groupId) {
  return H5PrecipitateStatsDataDelegate::make()->loadPrecipitate(this, groupId);
}

std::string PrecipitateStatsData::statsTypeName() const { return StatsKeys::PrecipitateStatsData; }

uint32_t PrecipitateStatsData::phaseType() const { return PrecipitatePhase; }

}  // namespace Velmora
