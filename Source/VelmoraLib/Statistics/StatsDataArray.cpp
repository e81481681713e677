/*
 * Keeps statistics records in a vector of shared pointers and moves them to and from HDF5, one
 * child group per entry. Saving writes the stats type text and the phase type as attributes of the
 * child group, then lets the record write its own content. Loading reverses this: the type text
 * selects the class, the new record reads its group, and putStatsData places it at the index given
 * by the group's name. Entries may be empty pointers, so code that walks the vector and uses the
 * records has to test them. Loading does not clear the array first.
 */
#include "VelmoraLib/Statistics/StatsDataArray.h"

#include <charconv>
#include <cstring>
#include <iostream>
#include <list>
#include <locale>
#include <new>
#include <sstream>

#include "D5Izezude/H5Lite.h"
#include "D5Izezude/H5Utilities.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/Statistics/BoundaryStatsData.h"
#include "VelmoraLib/Statistics/MatrixStatsData.h"
#include "VelmoraLib/Statistics/PrecipitateStatsData.h"
#include "VelmoraLib/Statistics/PrimaryStatsData.h"
#include "VelmoraLib/Statistics/TransformationStatsData.h"

namespace Velmora {

namespace {

// A record of the class the stats type text names, or the empty pointer for any other text.
StatsData::Pointer makeRecordOfType(const std::string& type) {
  if (type == StatsKeys::PrimaryStatsData) {
    return PrimaryStatsData::make();
  }
  if (type == StatsKeys::PrecipitateStatsData) {
    return PrecipitateStatsData::make();
  }
  if (type == StatsKeys::TransformationStatsData) {
    return TransformationStatsData::make();
  }
  if (type == StatsKeys::MatrixStatsData) {
    return MatrixStatsData::make();
  }
  if (type == StatsKeys::BoundaryStatsData) {
    return BoundaryStatsData::make();
  }
  return StatsData::Pointer();
}

// True when the text starts like a number (optional blanks, a sign, a digit), so that a failed
// read of it means a value beyond 32 bits rather than no number at all.
bool startsWithNumber(const std::string& text) {
  size_t i = 0;
  // strchr also finds the terminator of the blank list, so an embedded NUL would count as a blank
  // without the last test.
  while (i < text.size() && std::strchr(" \t\n\v\f\r", text[i]) != nullptr && text[i] != '\0') {
    ++i;
  }
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    ++i;
  }
  return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

}  // namespace

StatsDataArray::StatsDataArray() : m_Name(EnsembleData::Statistics) {}

StatsDataArray::~StatsDataArray() = default;

StatsDataArray::Pointer StatsDataArray::make() { return Pointer(new StatsDataArray()); }

bool StatsDataArray::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, "StatsDataArray") == 0) ||
         IDataArray::matchesClassTag(name);
}

void StatsDataArray::putStatsData(int32_t index, const StatsData::Pointer& record) {
  if (index < 0) {
    return;
  }
  const size_t position = static_cast<size_t>(index);
  try {
    // Each gap gets a base record of its own: index 3 on an empty array appends entries 0 to 3,
    // and the last is then replaced. If memory runs out, the entries appended so far stay.
    while (m_Records.size() <= position) {
      m_Records.push_back(StatsData::make());
    }
  } catch (const std::bad_alloc&) {
    std::cout << "StatsDataArray: no memory for " << position + 1 << " records." << std::endl;
    return;
  }
  m_Records[position] = record;
}

StatsData::Pointer StatsDataArray::statsData(size_t index) const {
  return index < m_Records.size() ? m_Records[index] : StatsData::Pointer();
}

std::string StatsDataArray::numberToText(int32_t value) {
  // The longest value, -2147483648, takes 11 characters. to_chars writes no terminator, hence the
  // string is built from the range.
  char text[16];
  const auto end = std::to_chars(text, text + sizeof(text), value).ptr;
  return std::string(text, end);
}

bool StatsDataArray::textToInt(const std::string& text, int32_t& value) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  // A failed extraction still writes to its target, for example 2147483647 for 99999999999, so a
  // local takes it and the caller's value stays untouched.
  int32_t parsed = 0;
  if (!(in >> parsed)) {
    return false;
  }
  value = parsed;
  return true;
}

std::string StatsDataArray::classTag() const { return "StatsDataArray"; }

bool StatsDataArray::isKindOf(const char* name) const { return matchesClassTag(name); }

void StatsDataArray::setArrayName(const std::string& name) { m_Name = name; }

std::string StatsDataArray::arrayName() const { return m_Name; }

IDataArray::Pointer StatsDataArray::makeSibling(size_t /*numTuples*/, int32_t /*numComponents*/,
                                                const std::string& /*name*/) const {
  return make();
}

void StatsDataArray::adoptStorage() {}

void StatsDataArray::disownStorage() {}

void* StatsDataArray::rawPointerAt(size_t index) {
  return index < m_Records.size() ? static_cast<void*>(&m_Records[index]) : nullptr;
}

size_t StatsDataArray::tupleCount() const { return m_Records.size(); }

size_t StatsDataArray::elementCount() const { return m_Records.size(); }

void StatsDataArray::setComponentCount(int32_t /*numComponents*/) {}

int32_t StatsDataArray::componentCount() const { return 1; }

size_t StatsDataArray::elementSize() const { return 4; }

int32_t StatsDataArray::removeTuples(const std::vector<int32_t>& tupleIndices) {
  if (tupleIndices.empty()) {
    return 0;
  }
  // Indices must rise strictly and lie within the array. Starting at -1 also rejects negative ones
  // before the cast to size_t. The whole list is checked before anything changes, so {1, 1}
  // returns -1 with the array intact.
  int64_t previous = -1;
  for (const int32_t index : tupleIndices) {
    if (index <= previous || static_cast<size_t>(index) >= m_Records.size()) {
      return -1;
    }
    previous = index;
  }
  std::vector<StatsData::Pointer> kept;
  kept.reserve(m_Records.size() - tupleIndices.size());
  // One forward pass is enough because the list is sorted: with five records and {1, 3}, entries
  // 0, 2 and 4 are kept.
  size_t next = 0;
  for (size_t i = 0; i < m_Records.size(); ++i) {
    if (next < tupleIndices.size() && static_cast<size_t>(tupleIndices[next]) == i) {
      ++next;
    } else {
      kept.push_back(m_Records[i]);
    }
  }
  m_Records.swap(kept);
  return 0;
}

int32_t StatsDataArray::copyTupleOver(size_t from, size_t to) {
  if (from >= m_Records.size() || to >= m_Records.size()) {
    return -1;
  }
  // Only the pointer is copied, so both entries then share one record and a change through either
  // shows in both.
  m_Records[to] = m_Records[from];
  return 0;
}

void StatsDataArray::fillTuple(size_t /*tupleIndex*/, double /*value*/) {}

void StatsDataArray::zeroFill() {
  for (const StatsData::Pointer& record : m_Records) {
    if (record) {
      record->applyDefaults();
    }
  }
}

int32_t StatsDataArray::resizeElements(size_t numElements) {
  // New entries are empty pointers, unlike the base records putStatsData adds. Success is 1 and
  // failure 0, whereas removeTuples and copyTupleOver return 0 on success.
  try {
    m_Records.resize(numElements);
  } catch (const std::exception&) {
    return 0;
  }
  return 1;
}

int32_t StatsDataArray::resizeTuples(size_t numTuples) { return resizeElements(numTuples); }

void StatsDataArray::streamTuple(std::ostream& /*out*/, size_t /*tupleIndex*/,
                                 char /*delimiter*/) const {}

void StatsDataArray::streamComponent(std::ostream& /*out*/, size_t /*tupleIndex*/,
                                     int32_t /*componentIndex*/) const {}

int32_t StatsDataArray::saveToHdf5(hid_t groupId) {
  const hid_t statsId = H5Utilities::createOrOpenGroup(groupId, StatsKeys::Statistics);
  if (statsId < 0) {
    return -1;
  }
  int32_t status = 0;
  // Entry 0 belongs to no phase and is never saved.
  for (size_t i = 1; i < m_Records.size(); ++i) {
    const StatsData::Pointer& record = m_Records[i];
    if (!record) {
      continue;
    }
    const std::string name = numberToText(static_cast<int32_t>(i));
    // The child group has to exist before the attributes, which reach it by name through the
    // parent.
    const hid_t phaseId = H5Utilities::createOrOpenGroup(statsId, name);
    status |= H5Lite::writeTextAttr(statsId, name, StatsKeys::StatsType, record->statsTypeName());
    status |= H5Lite::writeValueAttr(statsId, name, StatsKeys::PhaseType, record->phaseType());
    status |= record->saveToHdf5(phaseId);
    status |= H5Utilities::closeObject(phaseId);
  }
  // Status values are OR-ed, so one negative result keeps the sign bit set and the total negative.
  return H5Utilities::closeObject(statsId) | status;
}

int32_t StatsDataArray::loadFromHdf5(hid_t groupId) {
  const hid_t statsId = H5Utilities::openObject(groupId, StatsKeys::Statistics);
  // A group that cannot be opened is not treated as an error: the array stays as it is and the
  // caller gets 0.
  if (statsId < 0) {
    return 0;
  }
  std::list<std::string> names;
  int32_t status = H5Utilities::listGroupMembers(statsId, H5Utilities::H5Groups, names);
  if (status < 0) {
    return status | H5Utilities::closeObject(statsId);
  }
  for (const std::string& name : names) {
    // Names without a number leave the index at 0, so their records go to entry 0, whereas
    // 99999999999 fails to parse yet starts with a digit and is skipped.
    int32_t index = 0;
    const bool isNumber = textToInt(name, index);
    // A name is a phase index, so a crafted one must not make the array grow without bound.
    if ((isNumber && (index < 0 || index > MaxPhaseIndex)) ||
        (!isNumber && startsWithNumber(name))) {
      std::cout << "Skipping the Statistics group '" << name
                << "': its name is not a phase index from 0 to " << MaxPhaseIndex << "."
                << std::endl;
      continue;
    }
    std::string type;
    H5Lite::readTextAttr(statsId, name, StatsKeys::StatsType, type);
    const hid_t phaseId = H5Utilities::openObject(statsId, name);
    if (phaseId < 0) {
      continue;
    }
    StatsData::Pointer record = makeRecordOfType(type);
    if (!record) {
      std::cout << "The Type of the stats data could not be read." << std::endl;
      // This return leaves the loop early, so both handles are closed here; records stored from
      // earlier groups remain.
      H5Utilities::closeObject(phaseId);
      H5Utilities::closeObject(statsId);
      return -1100;
    }
    record->loadFromHdf5(phaseId);
    putStatsData(index, record);
    status |= H5Utilities::closeObject(phaseId);
  }
  return H5Utilities::closeObject(statsId) | status;
}

}  // namespace Velmora
