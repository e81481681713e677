/*
 * Saves and loads the statistics of a matrix phase, which consist of a single phase fraction, in
 * an open HDF5 group. saveMatrix and loadMatrix use the same key, so each can work on what the
 * other wrote, and both refuse a null record with -1 before touching the file.
 */
#include "VelmoraLib/HDF5/H5MatrixStatsDataDelegate.h"

#include <cstring>

#include "D5Izezude/H5Lite.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

H5MatrixStatsDataDelegate::H5MatrixStatsDataDelegate() = default;

H5MatrixStatsDataDelegate::~H5MatrixStatsDataDelegate() = default;

H5MatrixStatsDataDelegate::Pointer H5MatrixStatsDataDelegate::make() {
  return Pointer(new H5MatrixStatsDataDelegate());
}

// A null name skips strcmp and is left to the base class to decide.
bool H5MatrixStatsDataDelegate::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, "H5MatrixStatsDataDelegate") == 0) ||
         H5StatsDataDelegate::matchesClassTag(name);
}

std::string H5MatrixStatsDataDelegate::classTag() const { return "H5MatrixStatsDataDelegate"; }

bool H5MatrixStatsDataDelegate::isKindOf(const char* name) const { return matchesClassTag(name); }

int32_t H5MatrixStatsDataDelegate::saveMatrix(MatrixStatsData* record, hid_t groupId) {
  if (record == nullptr) {
    return -1;
  }
  return H5Lite::writeSingleValueDataset(groupId, StatsKeys::PhaseFraction,
                                         record->phaseFraction());
}

int32_t H5MatrixStatsDataDelegate::loadMatrix(MatrixStatsData* record, hid_t groupId) {
  if (record == nullptr) {
    return -1;
  }
  // Starts at 0 because the record receives this value even when the load reports an error, so
  // callers should check the status.
  float value = 0.0f;
  const int32_t status = loadFloatValue(groupId, StatsKeys::PhaseFraction, value);
  record->setPhaseFraction(value);
  return status;
}

}  // namespace Velmora
