/*
 * Supplies the identity and the HDF5 entry points of the boundary record. Saving and loading are
 * handed to a delegate made for that one call, which works on this record through a plain pointer.
 */
#include "VelmoraLib/Statistics/BoundaryStatsData.h"

#include <cstring>

#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/HDF5/H5BoundaryStatsDataDelegate.h"

namespace Velmora {

BoundaryStatsData::BoundaryStatsData() = default;

BoundaryStatsData::~BoundaryStatsData() = default;

BoundaryStatsData::Pointer BoundaryStatsData::make() { return Pointer(new BoundaryStatsData()); }

bool BoundaryStatsData::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, StatsKeys::BoundaryStatsData.c_str()) == 0) ||
         StatsData::matchesClassTag(name);
}

std::string BoundaryStatsData::classTag() const { return StatsKeys::BoundaryStatsData; }

bool BoundaryStatsData::isKindOf(const char* name) const { return matchesClassTag(name); }

// Leaves the record as it is; a new one already starts with its three floats at 0.
void BoundaryStatsData::applyDefaults() {}

int32_t BoundaryStatsData::saveToHdf5(hid_t groupId) {
  // The temporary pointer keeps the delegate alive until the full expression ends, so it outlasts
  // the call.
  return H5BoundaryStatsDataDelegate::make()->saveBoundary(this, groupId);
}

int32_t BoundaryStatsData::loadFromHdf5(hid_t groupId) {
  return H5BoundaryStatsDataDelegate::make()->loadBoundary(this, groupId);
}

std::string BoundaryStatsData::statsTypeName() const { return StatsKeys::BoundaryStatsData; }

uint32_t BoundaryStatsData::phaseType() const { return BoundaryPhase; }

}  // namespace Velmora
