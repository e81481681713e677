/*
 * Gives the matrix phase its own statistics record, which differs from the base record in its tag,
 * its phase type and its HDF5 transfer. Saving and loading pass the record itself to a delegate
 * and return that delegate's status. The class tag doubles as the stats type name.
 */
#include "VelmoraLib/Statistics/MatrixStatsData.h"

#include <cstring>

#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/HDF5/H5MatrixStatsDataDelegate.h"

namespace Velmora {

MatrixStatsData::MatrixStatsData() = default;

MatrixStatsData::~MatrixStatsData() = default;

MatrixStatsData::Pointer MatrixStatsData::make() { return Pointer(new MatrixStatsData()); }

bool MatrixStatsData::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, StatsKeys::MatrixStatsData.c_str()) == 0) ||
         StatsData::matchesClassTag(name);
}

std::string MatrixStatsData::classTag() const { return StatsKeys::MatrixStatsData; }

bool MatrixStatsData::isKindOf(const char* name) const { return matchesClassTag(name); }

// Nothing is reset here, so a phase fraction set earlier keeps its value.
void MatrixStatsData::applyDefaults() {}

int32_t MatrixStatsData::saveToHdf5(hid_t groupId) {
  return H5MatrixStatsDataDelegate::make()->saveMatrix(this, groupId);
}

int32_t MatrixStatsData::loadFromHdf5(hid_t groupId) {
  return H5MatrixStatsDataDelegate::make()->loadMatrix(this, groupId);
}

std::string MatrixStatsData::statsTypeName() const { return StatsKeys::MatrixStatsData; }

uint32_t MatrixStatsData::phaseType() const { return MatrixPhase; }

}  // namespace Velmora
