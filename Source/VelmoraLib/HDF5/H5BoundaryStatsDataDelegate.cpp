/*
 * Saves and loads the statistics of one boundary phase in an open HDF5 group. The area and
 * fraction go through helpers inherited from H5StatsDataDelegate, followed by the parent phase,
 * and the delegate keeps no state of its own between calls.
 */
#include "VelmoraLib/HDF5/H5BoundaryStatsDataDelegate.h"

#include <cstring>

#include "D5Izezude/H5Lite.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

H5BoundaryStatsDataDelegate::H5BoundaryStatsDataDelegate() = default;

H5BoundaryStatsDataDelegate::~H5BoundaryStatsDataDelegate() = default;

H5BoundaryStatsDataDelegate::Pointer H5BoundaryStatsDataDelegate::make() {
  return Pointer(new H5BoundaryStatsDataDelegate());
}

// Accepts this class's name or one the base accepts; strcmp is reached only with a non-null name.
bool H5BoundaryStatsDataDelegate::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, "H5BoundaryStatsDataDelegate") == 0) ||
         H5StatsDataDelegate::matchesClassTag(name);
}

std::string H5BoundaryStatsDataDelegate::classTag() const { return "H5BoundaryStatsDataDelegate"; }

bool H5BoundaryStatsDataDelegate::isKindOf(const char* name) const { return matchesClassTag(name); }

int32_t H5BoundaryStatsDataDelegate::saveBoundary(BoundaryStatsData* record, hid_t groupId) {
  if (record == nullptr) {
    return -1;
  }
  const int32_t status =
      saveAreaAndFraction(groupId, record->boundaryArea(), record->phaseFraction());
  // A failed first write ends the save, so the parent phase is not written after it.
  if (status < 0) {
    return status;
  }
  return saveParentPhase(record->parentPhase(), groupId);
}

int32_t H5BoundaryStatsDataDelegate::loadBoundary(BoundaryStatsData* record, hid_t groupId) {
  if (record == nullptr) {
    return -1;
  }
  loadAreaAndFraction(groupId, record);
  // Initialised because the value is stored in the record whatever status the load returns.
  float parentPhase = 0.0f;
  const int32_t status = loadParentPhase(groupId, parentPhase);
  record->setParentPhase(parentPhase);
  return status;
}

}  // namespace Velmora
