/*
 * Provides the neutral behaviour that a phase record falls back on: its tag check ends the chain
 * begun in the subclasses, its phase type is unknown, and its defaults do nothing.
 */
#include "VelmoraLib/Statistics/StatsData.h"

#include <cstring>

#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

StatsData::StatsData() = default;

StatsData::~StatsData() = default;

StatsData::Pointer StatsData::make() { return Pointer(new StatsData()); }

bool StatsData::matchesClassTag(const char* name) {
  return name != nullptr && std::strcmp(name, StatsKeys::StatsData.c_str()) == 0;
}

std::string StatsData::classTag() const { return StatsKeys::StatsData; }

bool StatsData::isKindOf(const char* name) const { return matchesClassTag(name); }

void StatsData::applyDefaults() {}

// Reports success without touching the group, as this record has no fields to store.
int32_t StatsData::saveToHdf5(hid_t /*groupId*/) { return 0; }

int32_t StatsData::loadFromHdf5(hid_t /*groupId*/) { return 0; }

std::string StatsData::statsTypeName() const { return StatsKeys::StatsData; }

uint32_t StatsData::phaseType() const { return UnknownPhase; }

}  // namespace Velmora
