/*
 * Moves a primary record to and from its phase group using only the shared steps of the base
 * class: the two scalars first, then the grain members. A null record is turned away before the
 * group is touched.
 */
#include "VelmoraLib/HDF5/H5PrimaryStatsDataDelegate.h"

#include <cstring>

#include "D5Izezude/H5Lite.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

H5PrimaryStatsDataDelegate::H5PrimaryStatsDataDelegate() = default;

H5PrimaryStatsDataDelegate::~H5PrimaryStatsDataDelegate() = default;

H5PrimaryStatsDataDelegate::Pointer H5PrimaryStatsDataDelegate::make() {
  return Pointer(new H5PrimaryStatsDataDelegate());
}

bool H5PrimaryStatsDataDelegate::matchesClassTag(const char* name) {
  // The base is asked as well, so both this class's tag and "H5StatsDataDelegate" match.
  return (name != nullptr && std::strcmp(name, "H5PrimaryStatsDataDelegate") == 0) ||
         H5StatsDataDelegate::matchesClassTag(name);
}

std::string H5PrimaryStatsDataDelegate::classTag() const { return "H5PrimaryStatsDataDelegate"; }

bool H5PrimaryStatsDataDelegate::isKindOf(const char* name) const { return matchesClassTag(name); }

int32_t H5PrimaryStatsDataDelegate::savePrimary(PrimaryStatsData* record, hid_t groupId) {
  if (record == nullptr) {
    return -1;
  }
  const int32_t status =
      saveAreaAndFraction(groupId, record->boundaryArea(), record->phaseFraction());
  // Only a scalar failure stops the save early; after that the result is whatever saveGrainMembers
  // returns.
  if (status < 0) {
    return status;
  }
  return saveGrainMembers(record, groupId);
}

int32_t H5PrimaryStatsDataDelegate::loadPrimary(PrimaryStatsData* record, hid_t groupId) {
  if (record == nullptr) {
    return -1;
  }
  // Returns no status: a scalar that cannot be read is set to 0 and loading goes on.
  loadAreaAndFraction(groupId, record);
  return loadGrainMembers(record, groupId);
}

}  // namespace Velmora
