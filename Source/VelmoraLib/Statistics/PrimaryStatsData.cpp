/*
 * Connects a primary phase's statistics to its tag, its phase type and its HDF5 delegate. The
 * stats type name is the text by which a loader can pick this class again, and applying defaults
 * is left to the grain-bearing part.
 */
#include "VelmoraLib/Statistics/PrimaryStatsData.h"

#include <cstring>

#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/HDF5/H5PrimaryStatsDataDelegate.h"

namespace Velmora {

PrimaryStatsData::PrimaryStatsData() = default;

PrimaryStatsData::~PrimaryStatsData() = default;

PrimaryStatsData::Pointer PrimaryStatsData::make() { return Pointer(new PrimaryStatsData()); }

bool PrimaryStatsData::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, StatsKeys::PrimaryStatsData.c_str()) == 0) ||
         StatsData::matchesClassTag(name);
}

std::string PrimaryStatsData::classTag() const { return StatsKeys::PrimaryStatsData; }

// The call goes to the static function of this class, so the test covers the primary tag and the
// base tag but asks no sibling class.
bool PrimaryStatsData::isKindOf(const char* name) const { return matchesClassTag(name); }

void PrimaryStatsData::applyDefaults() { setDefaultKinds(); }

int32_t PrimaryStatsData::saveToHdf5(hid_t groupId) {
  return H5PrimaryStatsDataDelegate::make()->savePrimary(this, groupId);
}

int32_t PrimaryStatsData::loadFromHdf5(hid_t groupId) {
  return H5PrimaryStatsDataDelegate::make()->loadPrimary(this, groupId);
}

std::string PrimaryStatsData::statsTypeName() const { return StatsKeys::PrimaryStatsData; }

uint32_t PrimaryStatsData::phaseType() const { return PrimaryPhase; }

}  // namespace Velmora
