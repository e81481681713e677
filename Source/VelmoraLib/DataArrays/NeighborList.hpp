#pragma once

#include <cstdint>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "D5Izezude/H5Lite.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataArrays/IDataArray.h"
#include "VelmoraLib/HDF5/H5DataArrayReader.h"

namespace Velmora {

// One variable-length list of T per tuple (per-grain data such as neighbour ids). Lists are
// shared: one list may stand at several tuples after copyTupleOver. The operations of a flat
// buffer (raw pointers, components, filling, text output) do nothing here.
template <typename T>
class NeighborList : public IDataArray {
  static_assert(std::is_same_v<T, uint8_t> || std::is_same_v<T, uint16_t> ||
                    std::is_same_v<T, uint32_t> || std::is_same_v<T, uint64_t> ||
                    std::is_same_v<T, int8_t> || std::is_same_v<T, int16_t> ||
                    std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                    std::is_same_v<T, float> || std::is_same_v<T, double>,
                "NeighborList holds fixed-width integers, float or double");

 public:
  using Self = NeighborList<T>;
  using Pointer = boost::shared_ptr<Self>;
  using ValueType = T;
  using ListType = std::vector<T>;
  using SharedList = boost::shared_ptr<ListType>;

  // A list array with no tuples named "NeighborList"; empty only when memory is exhausted.
  static Pointer make() {
    try {
      return Pointer(new Self());
    } catch (const std::bad_alloc&) {
      return Pointer();
    }
  }
  static Pointer nullArray() { return Pointer(); }

  static bool matchesClassTag(const char* name) {
    return (name != nullptr && std::strcmp(name, "NeighborList<T>") == 0) ||
           IDataArray::matchesClassTag(name);
  }

  std::string classTag() const override { return "NeighborList<T>"; }
  bool isKindOf(const char* name) const override { return matchesClassTag(name); }
  ~NeighborList() override = default;

  void setArrayName(const std::string& name) override { m_Name = name; }
  std::string arrayName() const override { return m_Name; }
  // The shape and name asked for do not apply to a list array.
  IDataArray::Pointer makeSibling(size_t /*numTuples*/, int32_t /*numComponents*/,
                                  const std::string& /*name*/) const override {
    return make();
  }
  void adoptStorage() override {}
  void disownStorage() override {}
  void* rawPointerAt(size_t /*index*/) override { return nullptr; }
  size_t tupleCount() const override { return m_Lists.size(); }
  size_t elementCount() const override { return m_Lists.size(); }
  void setComponentCount(int32_t /*numComponents*/) override {}
  int32_t componentCount() const override { return 1; }
  size_t elementSize() const override { return 8; }

  int32_t removeTuples(const std::vector<int32_t>& tupleIndices) override;

  // Tuple to shares the list of tuple from; a change through one is seen through the other.
  int32_t copyTupleOver(size_t from, size_t to) override {
    if (from >= m_Lists.size() || to >= m_Lists.size()) {
      return -1;
    }
    m_Lists[to] = m_Lists[from];
    return 0;
  }
  void fillTuple(size_t /*tupleIndex*/, double /*value*/) override {}
  void zeroFill() override { m_Lists.clear(); }
  int32_t resizeElements(size_t numElements) override;
  int32_t resizeTuples(size_t numTuples) override { return resizeElements(numTuples); }
  void streamTuple(std::ostream& /*out*/, size_t /*tupleIndex*/,
                   char /*delimiter*/) const override {}
  void streamComponent(std::ostream& /*out*/, size_t /*tupleIndex*/,
                       int32_t /*componentIndex*/) const override {}
  int32_t saveToHdf5(hid_t groupId) override;
  int32_t loadFromHdf5(hid_t groupId) override;

  // The list at a tuple, for reading and filling it; empty beyond the tuple count.
  SharedList listAt(size_t tupleIndex) const {
    return tupleIndex < m_Lists.size() ? m_Lists[tupleIndex] : SharedList();
  }

 protected:
  NeighborList() : m_Name("NeighborList") {}

 private:
  std::string m_Name;
  std::vector<SharedList> m_Lists;
};

template <typename T>
int32_t NeighborList<T>::resizeElements(size_t numElements) {
  const size_t oldCount = m_Lists.size();
  if (numElements <= oldCount) {
    m_Lists.resize(numElements);
    return 1;
  }
  if (numElements > m_Lists.max_size()) {
    return 0;
  }
  // Growing can run out of memory part-way; the array then keeps exactly the lists it had.
  try {
    m_Lists.reserve(numElements);
    while (m_Lists.size() < numElements) {
      m_Lists.push_back(SharedList(new ListType()));
    }
  } catch (const std::bad_alloc&) {
    m_Lists.resize(oldCount);
    return 0;
  }
  return 1;
}

template <typename T>
int32_t NeighborList<T>::removeTuples(const std::vector<int32_t>& tupleIndices) {
  if (tupleIndices.empty()) {
    return 0;
  }
  int64_t previous = -1;
  for (const int32_t index : tupleIndices) {
    if (index <= previous || static_cast<size_t>(index) >= m_Lists.size()) {
      return -1;
    }
    previous = index;
  }
  std::vector<SharedList> kept;
  try {
    kept.reserve(m_Lists.size() - tupleIndices.size());
  } catch (const std::bad_alloc&) {
    return -2;
  }
  size_t next = 0;
  for (size_t tuple = 0; tuple < m_Lists.size(); ++tuple) {
    if (next < tupleIndices.size() && static_cast<size_t>(tupleIndices[next]) == tuple) {
      ++next;
    } else {
      kept.push_back(m_Lists[tuple]);
    }
  }
  m_Lists.swap(kept);
  return 0;
}

template <typename T>
int32_t NeighborList<T>::saveToHdf5(hid_t groupId) {
  std::vector<int32_t> lengths;
  lengths.reserve(m_Lists.size());
  size_t total = 0;
  for (const SharedList& list : m_Lists) {
    // A list longer than a stored length can say cannot be saved.
    if (list->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
      return -603;
    }
    lengths.push_back(static_cast<int32_t>(list->size()));
    total += list->size();
  }

  bool keepLengths = false;
  if (H5Lite::objectExists(groupId, FieldData::NumNeighbors)) {
    std::vector<int32_t> stored;
    if (H5Lite::readDatasetToVector(groupId, FieldData::NumNeighbors, stored) < 0) {
      return -602;
    }
    keepLengths = stored == lengths;
  }
  if (!keepLengths) {
    const std::vector<hsize_t> dims = {static_cast<hsize_t>(lengths.size())};
    if (H5Lite::writeDatasetFromVectors(groupId, FieldData::NumNeighbors, dims, lengths) < 0) {
      return -603;
    }
    if (H5Lite::writeValueAttr(groupId, FieldData::NumNeighbors, Hdf5Names::NumComponents,
                               int32_t(1)) < 0) {
      return -605;
    }
    if (H5Lite::writeTextAttr(groupId, FieldData::NumNeighbors, Hdf5Names::ObjectType,
                              std::string("DataArray<T>")) < 0) {
      return -604;
    }
  }

  std::vector<T> values;
  values.reserve(total);
  for (const SharedList& list : m_Lists) {
    values.insert(values.end(), list->begin(), list->end());
  }
  // An existing values dataset stays as it was; one this call creates must be written whole.
  if (!H5Lite::objectExists(groupId, m_Name)) {
    const hsize_t dims[1] = {static_cast<hsize_t>(values.size())};
    const T placeholder = T();
    const T* data = values.empty() ? &placeholder : values.data();
    const int32_t written = H5Lite::writeDatasetFromBuffer(groupId, m_Name, 1, dims, data);
    if (written < 0) {
      return written;
    }
  }
  if (H5Lite::writeValueAttr(groupId, m_Name, Hdf5Names::NumComponents, int32_t(1)) < 0) {
    return -606;
  }
  const int32_t status = H5Lite::writeTextAttr(groupId, m_Name, Hdf5Names::ObjectType, classTag());
  return status < 0 ? -607 : status;
}

// The lengths are checked against the values before any list is touched: a negative length or
// lengths that need more values than were read leave the lists as they were.
template <typename T>
int32_t NeighborList<T>::loadFromHdf5(hid_t groupId) {
  if (!H5Lite::objectExists(groupId, FieldData::NumNeighbors)) {
    return -703;
  }
  const int64_t storedLengths =
      H5DataArrayReader::storedElementCount(groupId, FieldData::NumNeighbors);
  if (storedLengths < 0 ||
      !H5DataArrayReader::fitsInMemory(static_cast<uint64_t>(storedLengths), sizeof(int32_t))) {
    return -702;
  }
  std::vector<int32_t> lengths;
  if (H5Lite::readDatasetToVector(groupId, FieldData::NumNeighbors, lengths) < 0) {
    return -702;
  }
  const int64_t storedValues = H5DataArrayReader::storedElementCount(groupId, m_Name);
  if (storedValues >= 0 &&
      !H5DataArrayReader::fitsInMemory(static_cast<uint64_t>(storedValues), sizeof(T))) {
    std::cout << "NeighborList: the values of '" << m_Name << "' cannot be held in memory."
              << std::endl;
    return -1;
  }
  std::vector<T> values;
  const int32_t status = H5Lite::readDatasetToVector(groupId, m_Name, values);
  if (status < 0) {
    return status;
  }

  uint64_t needed = 0;
  for (const int32_t length : lengths) {
    if (length < 0) {
      std::cout << "NeighborList: '" << FieldData::NumNeighbors << "' holds the negative length "
                << length << "." << std::endl;
      return -704;
    }
    needed += static_cast<uint64_t>(length);
  }
  if (needed > values.size()) {
    std::cout << "NeighborList: the lengths of '" << FieldData::NumNeighbors << "' need " << needed
              << " values, '" << m_Name << "' holds " << values.size() << "." << std::endl;
    return -705;
  }

  std::vector<SharedList> lists;
  lists.reserve(lengths.size());
  size_t position = 0;
  for (const int32_t length : lengths) {
    const size_t count = static_cast<size_t>(length);
    lists.push_back(
        SharedList(new ListType(values.begin() + position, values.begin() + position + count)));
    position += count;
  }
  m_Lists.swap(lists);
  return status;
}

}  // namespace Velmora
