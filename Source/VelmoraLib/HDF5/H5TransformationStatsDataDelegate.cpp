/*
 * Stores and restores a transformation record with the base class's shared steps, placing the
 * parent phase between the two scalars and the grain members. The parent phase is a float in the
 * record but an unsigned 32-bit integer in the file, so fractions are lost on the way.
 */
#include "VelmoraLib/HDF5/H5TransformationStatsDataDelegate.h"

#include <cstring>

#include "D5Izezude/H5Lite.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

H5TransformationStatsDataDelegate::H5TransformationStatsDataDelegate() = default;

H5TransformationStatsDataDelegate::~H5TransformationStatsDataDelegate() = default;

H5TransformationStatsDataDelegate::Pointer H5TransformationStatsDataDelegate::make() {
  return Pointer(new H5TransformationStatsDataDelegate());
}

bool H5TransformationStatsDataDelegate::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, "H5TransformationStatsDataDelegate") == 0) ||
         H5StatsDataDelegate::matchesClassTag(name);
}

std::string H5TransformationStatsDataDelegate::classTag() const {
  return "H5TransformationStatsDataDelegate";
}

bool H5TransformationStatsDataDelegate::isKindOf(const char* name) const {
  return matchesClassTag(name);
}

int32_t H5TransformationStatsDataDelegate::saveTransformation(TransformationStatsData* record,
                                                              hid_t groupId) {
  if (record == nullptr) {
    return -1;
  }
  const int32_t status =
      saveAreaAndFraction(groupId, record->boundaryArea(), record->phaseFraction());
  // Nothing after the scalars is written once one of them fails.
  if (status < 0) {
    return status;
  }
  // A parent phase of 2.0 is stored as 2. Its status is not passed on; the result comes from the
  // grain members.
  saveParentPhase(record->parentPhase(), groupId);
  return saveGrainMembers(record, groupId);
}

int32_t H5TransformationStatsDataDelegate::loadTransformation(TransformationStatsData* record,
                                                              hid_t groupId) {
  if (record == nullptr) {
    return -1;
  }
  loadAreaAndFraction(groupId, record);
  // Converted back from the stored integer; loadParentPhase gives 0 if its read leaves the initial
  // value untouched.
  float parentPhase = 0.0f;
  loadParentPhase(groupId, parentPhase);
  record->setParentPhase(parentPhase);
  return loadGrainMembers(record, groupId);
}

}  // namespace Velmora
