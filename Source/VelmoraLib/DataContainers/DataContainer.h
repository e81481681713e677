#pragma once

#include <array>
#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "VelmoraLib/Common/AbstractFilter.h"
#include "VelmoraLib/Common/Observable.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VelmoraLib/DataArrays/IDataArray.h"

namespace Velmora {

// The voxel volume filters work on: grid dimensions (X fastest in every per-voxel array),
// spacing and origin, and the arrays of its three levels by name: cell (one tuple per voxel),
// field (per grain) and ensemble (per phase). The maps own the arrays; each array's name
// equals its key.
class DataContainer : public Observable {
 public:
  using Pointer = boost::shared_ptr<DataContainer>;
  using ArrayMap = std::map<std::string, IDataArray::Pointer>;

  static Pointer make();

  DataContainer();
  ~DataContainer() override;

  static bool matchesClassTag(const char* name);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;

  // The array of that name, or the empty pointer.
  IDataArray::Pointer getCellData(const std::string& name) const;
  IDataArray::Pointer getFieldData(const std::string& name) const;
  IDataArray::Pointer getEnsembleData(const std::string& name) const;

  // Files the array under name (renaming it to the key when they differ, with a note on
  // standard output) and sets the level's count to its tuple count. An empty pointer is refused.
  void addCellData(const std::string& name, const IDataArray::Pointer& array);
  void addFieldData(const std::string& name, const IDataArray::Pointer& array);
  void addEnsembleData(const std::string& name, const IDataArray::Pointer& array);

  // The cell and field forms keep their count; the ensemble form resets it to 0.
  void clearCellData();
  void clearFieldData();
  void clearEnsembleData();

  std::vector<std::string> cellArrayNames() const;
  std::vector<std::string> fieldArrayNames() const;
  std::vector<std::string> ensembleArrayNames() const;

  // The first element of the cell array name when it is a DataArray<T> of exactly required
  // elements, else null. A failure sets the filter's error condition (-500 absent, -501 wrong
  // element count, -502 other type or no storage) and appends one message to it.
  template <typename T>
  T* getCellDataChecked(const std::string& name, size_t required, AbstractFilter* filter) const;

  int64_t cellCount() const { return m_CellCount; }
  void setCellCount(int64_t count) { m_CellCount = count; }
  int64_t fieldCount() const { return m_FieldCount; }
  void setFieldCount(int64_t count) { m_FieldCount = count; }
  int64_t ensembleCount() const { return m_EnsembleCount; }
  void setEnsembleCount(int64_t count) { m_EnsembleCount = count; }

  const std::array<uint32_t, 3>& dimensions() const { return m_Dimensions; }
  void setDimensions(const std::array<uint32_t, 3>& dimensions) { m_Dimensions = dimensions; }
  void setDimensions(uint32_t x, uint32_t y, uint32_t z) { m_Dimensions = {x, y, z}; }
  const std::array<float, 3>& resolution() const { return m_Resolution; }
  void setResolution(const std::array<float, 3>& resolution) { m_Resolution = resolution; }
  void setResolution(float x, float y, float z) { m_Resolution = {x, y, z}; }
  const std::array<float, 3>& origin() const { return m_Origin; }
  void setOrigin(const std::array<float, 3>& origin) { m_Origin = origin; }
  void setOrigin(float x, float y, float z) { m_Origin = {x, y, z}; }

 private:
  void reportCellDataProblem(AbstractFilter* filter, const std::string& text, int32_t code) const;

  int64_t m_CellCount = 0;
  int64_t m_FieldCount = 0;
  int64_t m_EnsembleCount = 0;
  std::array<uint32_t, 3> m_Dimensions{{0, 0, 0}};
  std::array<float, 3> m_Resolution{{1.0f, 1.0f, 1.0f}};
  std::array<float, 3> m_Origin{{0.0f, 0.0f, 0.0f}};
  ArrayMap m_CellData;
  ArrayMap m_FieldData;
  ArrayMap m_EnsembleData;
};

template <typename T>
T* DataContainer::getCellDataChecked(const std::string& name, size_t required,
                                     AbstractFilter* filter) const {
  IDataArray::Pointer array = getCellData(name);
  if (!array) {
    reportCellDataProblem(filter,
                          "getCellData(std::string name) where name = '" + name +
                              "' returned a NULL DataArray indicating the array with 'name=" +
                              name + "' was not in the DataContainer",
                          -500);
    return nullptr;
  }
  if (array->elementCount() != required) {
    reportCellDataProblem(filter,
                          " - Array '" + name +
                              "' from the DataContainer class did not have the required number "
                              "of elements. Required: " +
                              std::to_string(required) +
                              " Contains: " + std::to_string(array->elementCount()),
                          -501);
    return nullptr;
  }
  typename DataArray<T>::Pointer typed = boost::dynamic_pointer_cast<DataArray<T>>(array);
  if (typed && typed->rawPointerAt(0) != nullptr) {
    return static_cast<T*>(typed->rawPointerAt(0));
  }
  reportCellDataProblem(
      filter,
      " -  Array " + name + " from the DataContainer class could not be cast to correct type.",
      -502);
  return nullptr;
}

}  // namespace Velmora
