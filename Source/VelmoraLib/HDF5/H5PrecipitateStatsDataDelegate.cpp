/*
 * Saves and reloads one precipitate record by framing the base class's shared steps with one extra
 * scalar. Both directions go through the same order: area and phase fraction, then the precipitate
 * boundary fraction, then the grain members. The delegate keeps no state between calls, and the
 * record stays the caller's.
 */
#include "VelmoraLib/HDF5/H5PrecipitateStatsDataDelegate.h"

#include <cstring>

#include "D5Izezude/H5Lite.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

H5PrecipitateStatsDataDelegate::H5PrecipitateStatsDataDelegate() = default;

H5PrecipitateStatsDataDelegate::~H5PrecipitateStatsDataDelegate() = default;

H5PrecipitateStatsDataDelegate::Pointer H5PrecipitateStatsDataDelegate::make() {
  // The constructor is protected, so a plain new inside the class is used; boost::make_shared
  // could not reach it.
  return Pointer(new H5PrecipitateStatsDataDelegate());
}

bool H5PrecipitateStatsDataDelegate::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, "H5PrecipitateStatsDataDelegate") == 0) ||
         H5StatsDataDelegate::matchesClassTag(name);
}

std::string H5PrecipitateStatsDataDelegate::classTag() const {
  return "H5PrecipitateStatsDataDelegate";
}

bool H5PrecipitateStatsDataDelegate::isKindOf(const char* name) const {
  return matchesClassTag(name);
}

int32_t H5PrecipitateStatsDataDelegate::savePrecipitate(PrecipitateStatsData* record,
                                                        hid_t groupId) {
  if (record == nullptr) {
    return -1;
  }
  const int32_t status =
      saveAreaAndFraction(groupId, record->boundaryArea(), record->phaseFraction());
  // A failed scalar ends the save here, before any grain member is written.
  if (status < 0) {
    return status;
  }
  H5Lite::writeSingleValueDataset(groupId, StatsKeys::PrecipitateBoundaryFraction,
                                  record->precipitateBoundaryFraction());
  // The caller sees only this status; that of the boundary fraction write above is not carried
  // along.
  return saveGrainMembers(record, groupId);
}

int32_t H5PrecipitateStatsDataDelegate::loadPrecipitate(PrecipitateStatsData* record,
                                                        hid_t groupId) {
  if (record == nullptr) {
    return -1;
  }
  loadAreaAndFraction(groupId, record);
  float fraction = 0.0f;
  loadFloatValue(groupId, StatsKeys::PrecipitateBoundaryFraction, fraction);
  record->setPrecipitateBoundaryFraction(fraction);
  return loadGrainMembers(record, groupId);
}

}  // namespace Velmora
