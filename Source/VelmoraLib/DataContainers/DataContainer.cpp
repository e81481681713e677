/*
 * Keeps arrays by name in three separate maps, with shared helpers that look up, add and list for
 * whichever level is passed in. Adding makes the array's own name equal its key and overwrites
 * that level's count. Lookups return shared pointers, so an array fetched earlier outlives its
 * removal from the map.
 */
#include "VelmoraLib/DataContainers/DataContainer.h"

#include <cstring>
#include <iostream>

namespace Velmora {

namespace {

IDataArray::Pointer findArray(const DataContainer::ArrayMap& map, const std::string& name) {
  // Searching with find leaves the map untouched on a miss, where operator[] would insert an empty
  // pointer.
  auto found = map.find(name);
  return found != map.end() ? found->second : IDataArray::nullArray();
}

// word is "Cell", "Field" or "Ensemble"; count follows the last array added.
void addArray(DataContainer::ArrayMap& map, int64_t& count, const char* word,
              const std::string& name, const IDataArray::Pointer& array) {
  // Returning here keeps the map and count as they were and protects the dereferences below.
  if (!array) {
    std::cout << "Adding " << word << " array refused: no array given for key name: " << name
              << std::endl;
    return;
  }
  if (array->arrayName() != name) {
    std::cout << "Adding " << word << " array with different array name than key name" << std::endl;
    std::cout << "Key name: " << name << std::endl;
    std::cout << "Array Name:" << array->arrayName() << std::endl;
    // This renames the shared object itself, so other holders of the pointer see the new name too.
    array->setArrayName(name);
  }
  // An array already filed under this key is replaced, and the map gives up its share of it.
  map[name] = array;
  // The latest array decides the count: adding one of 100 tuples and then one of 10 leaves 10.
  count = static_cast<int64_t>(array->tupleCount());
}

// Names come out in ascending key order, as copies that stay valid when the map changes.
std::vector<std::string> keysOf(const DataContainer::ArrayMap& map) {
  std::vector<std::string> names;
  names.reserve(map.size());
  for (const auto& entry : map) {
    names.push_back(entry.first);
  }
  return names;
}

}  // namespace

DataContainer::Pointer DataContainer::make() { return Pointer(new DataContainer()); }

DataContainer::DataContainer() = default;

DataContainer::~DataContainer() = default;

bool DataContainer::matchesClassTag(const char* name) {
  if (name != nullptr && std::strcmp(name, "DataContainer") == 0) {
    return true;
  }
  return Observable::matchesClassTag(name);
}

std::string DataContainer::classTag() const { return "DataContainer"; }

bool DataContainer::isKindOf(const char* name) const { return matchesClassTag(name); }

IDataArray::Pointer DataContainer::getCellData(const std::string& name) const {
  return findArray(m_CellData, name);
}

IDataArray::Pointer DataContainer::getFieldData(const std::string& name) const {
  return findArray(m_FieldData, name);
}

IDataArray::Pointer DataContainer::getEnsembleData(const std::string& name) const {
  return findArray(m_EnsembleData, name);
}

void DataContainer::addCellData(const std::string& name, const IDataArray::Pointer& array) {
  addArray(m_CellData, m_CellCount, "Cell", name, array);
}

void DataContainer::addFieldData(const std::string& name, const IDataArray::Pointer& array) {
  addArray(m_FieldData, m_FieldCount, "Field", name, array);
}

void DataContainer::addEnsembleData(const std::string& name, const IDataArray::Pointer& array) {
  addArray(m_EnsembleData, m_EnsembleCount, "Ensemble", name, array);
}

void DataContainer::clearCellData() { m_CellData.clear(); }

void DataContainer::clearFieldData() { m_FieldData.clear(); }

void DataContainer::clearEnsembleData() {
  m_EnsembleData.clear();
  m_EnsembleCount = 0;
}

std::vector<std::string> DataContainer::cellArrayNames() const { return keysOf(m_CellData); }

std::vector<std::string> DataContainer::fieldArrayNames() const { return keysOf(m_FieldData); }

std::vector<std::string> DataContainer::ensembleArrayNames() const {
  return keysOf(m_EnsembleData);
}

void DataContainer::reportCellDataProblem(AbstractFilter* filter, const std::string& text,
                                          int32_t code) const {
  // Without a filter, getCellDataChecked signals failure only by its null return.
  if (filter == nullptr) {
    return;
  }
  filter->setErrorCondition(code);
  filter->appendPipelineMessage(classTag(), text, code);
}

}  // namespace Velmora
