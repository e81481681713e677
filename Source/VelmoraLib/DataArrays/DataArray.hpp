#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "VelmoraLib/DataArrays/ClassicLocaleScope.h"
#include "VelmoraLib/DataArrays/IDataArray.h"
#include "VelmoraLib/HDF5/H5ArrayWriter.hpp"
#include "VelmoraLib/HDF5/H5DataArrayReader.h"

namespace Velmora {

// One contiguous buffer of tuples, each of the same number of components of type T. The array
// frees its buffer (malloc/realloc/free) unless it has been told the buffer is borrowed.
template <typename T>
class DataArray : public IDataArray {
  static_assert(std::is_same_v<T, bool> || std::is_same_v<T, uint8_t> ||
                    std::is_same_v<T, uint16_t> || std::is_same_v<T, uint32_t> ||
                    std::is_same_v<T, uint64_t> || std::is_same_v<T, int8_t> ||
                    std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> ||
                    std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                    std::is_same_v<T, double>,
                "DataArray holds bool, fixed-width integers, float or double");

 public:
  using Self = DataArray<T>;
  using Pointer = boost::shared_ptr<Self>;
  using ValueType = T;

  // Empty pointer when the name is empty or the storage cannot be had.
  static Pointer make(size_t numElements, const std::string& name) {
    if (name.empty()) {
      return Pointer();
    }
    return makeOwned(name, numElements);
  }
  // Empty pointer when the storage cannot be had; the name is not tested.
  static Pointer make(size_t numTuples, int32_t numComponents, const std::string& name) {
    return makeOwned(name, numTuples, numComponents);
  }
  static Pointer nullArray() { return Pointer(); }

  static bool matchesClassTag(const char* name) {
    return (name != nullptr && std::strcmp(name, "DataArray<T>") == 0) ||
           IDataArray::matchesClassTag(name);
  }

  // The per-type text stored as an array dataset's "ObjectType".
  static std::string hdf5ObjectTypeName() {
    if constexpr (std::is_same_v<T, bool>) {
      return "DataArray<bool>";
    } else if constexpr (std::is_same_v<T, uint8_t>) {
      return "DataArray<uint8_t>";
    } else if constexpr (std::is_same_v<T, uint16_t>) {
      return "DataArray<uint16_t>";
    } else if constexpr (std::is_same_v<T, uint32_t>) {
      return "DataArray<uint32_t>";
    } else if constexpr (std::is_same_v<T, uint64_t>) {
      return "DataArray<unsigned long long int>";
    } else if constexpr (std::is_same_v<T, int8_t>) {
      return "DataArray<int8_t>";
    } else if constexpr (std::is_same_v<T, int16_t>) {
      return "DataArray<int16_t>";
    } else if constexpr (std::is_same_v<T, int32_t>) {
      return "DataArray<int32_t>";
    } else if constexpr (std::is_same_v<T, int64_t>) {
      return "DataArray<long long int>";
    } else if constexpr (std::is_same_v<T, float>) {
      return "DataArray<float>";
    } else {
      return "DataArray<double>";
    }
  }

  std::string classTag() const override { return "DataArray<T>"; }
  bool isKindOf(const char* name) const override { return matchesClassTag(name); }
  ~DataArray() override {
    if (m_Buffer != nullptr && m_OwnsStorage) {
      markAndFreeBuffer();
    }
  }

  void setArrayName(const std::string& name) override { m_Name = name; }
  std::string arrayName() const override { return m_Name; }
  IDataArray::Pointer makeSibling(size_t numTuples, int32_t numComponents,
                                  const std::string& name) const override {
    return make(numTuples, numComponents, name);
  }
  void adoptStorage() override { m_OwnsStorage = true; }
  void disownStorage() override { m_OwnsStorage = false; }
  void* rawPointerAt(size_t index) override { return elementPointer(index); }
  size_t tupleCount() const override {
    return m_NumElements == 0 ? 0 : (m_MaxIndex + 1) / static_cast<size_t>(m_NumComponents);
  }
  size_t elementCount() const override { return m_NumElements; }
  void setComponentCount(int32_t numComponents) override {
    if (numComponents > 0) {
      m_NumComponents = numComponents;
    }
  }
  int32_t componentCount() const override { return m_NumComponents; }
  size_t elementSize() const override { return sizeof(T); }

  int32_t removeTuples(const std::vector<int32_t>& tupleIndices) override;

  int32_t copyTupleOver(size_t from, size_t to) override {
    const size_t tuples = tupleCount();
    if (from >= tuples || to >= tuples) {
      return -1;
    }
    if (from != to) {
      const size_t components = static_cast<size_t>(m_NumComponents);
      std::memcpy(m_Buffer + to * components, m_Buffer + from * components, components * sizeof(T));
    }
    return 0;
  }

  void fillTuple(size_t tupleIndex, double value) override {
    if (tupleIndex >= tupleCount()) {
      return;
    }
    const size_t components = static_cast<size_t>(m_NumComponents);
    std::fill_n(m_Buffer + tupleIndex * components, components, convertValue(value));
  }

  void zeroFill() override {
    if (m_Buffer != nullptr) {
      std::memset(static_cast<void*>(m_Buffer), 0, m_NumElements * sizeof(T));
    }
  }

  int32_t resizeElements(size_t numElements) override {
    return (reallocateElements(numElements) != nullptr || numElements == 0) ? 1 : 0;
  }
  // A tuple count whose element count overflows fails like a failed allocation.
  int32_t resizeTuples(size_t numTuples) override {
    return resizeElements(elementsFor(numTuples, m_NumComponents));
  }

  void streamTuple(std::ostream& out, size_t tupleIndex, char delimiter) const override {
    if (tupleIndex >= tupleCount()) {
      return;
    }
    ClassicLocaleScope classic(out);
    const size_t components = static_cast<size_t>(m_NumComponents);
    const T* tuple = m_Buffer + tupleIndex * components;
    for (size_t c = 0; c < components; ++c) {
      if (c > 0) {
        out << delimiter;
      }
      out << tuple[c];
    }
  }
  // Writes element tupleIndex x components + componentIndex, so a component index past the
  // tuple's end reaches into the following tuples; nothing is written beyond the buffer.
  void streamComponent(std::ostream& out, size_t tupleIndex,
                       int32_t componentIndex) const override {
    size_t element = 0;
    if (componentIndex < 0 ||
        __builtin_mul_overflow(tupleIndex, static_cast<size_t>(m_NumComponents), &element) ||
        __builtin_add_overflow(element, static_cast<size_t>(componentIndex), &element) ||
        element >= m_NumElements) {
      return;
    }
    ClassicLocaleScope classic(out);
    out << m_Buffer[element];
  }

  int32_t saveToHdf5(hid_t groupId) override;
  int32_t loadFromHdf5(hid_t groupId) override;

  virtual void releaseStorage() {
    if (m_Buffer != nullptr && m_OwnsStorage) {
      markAndFreeBuffer();
    }
    m_Buffer = nullptr;
    m_NumElements = 0;
    m_MaxIndex = 0;
    m_OwnsStorage = true;
  }
  // Null for an index at or beyond the element count.
  virtual T* elementPointer(size_t index) {
    return index < m_NumElements ? m_Buffer + index : nullptr;
  }
  // T's zero value for an index at or beyond the element count.
  virtual T valueAt(size_t index) const { return index < m_NumElements ? m_Buffer[index] : T(); }
  virtual void swapByteOrder() {
    if constexpr (sizeof(T) > 1) {
      unsigned char bytes[sizeof(T)];
      for (size_t i = 0; i < m_NumElements; ++i) {
        std::memcpy(bytes, m_Buffer + i, sizeof(T));
        std::reverse(bytes, bytes + sizeof(T));
        std::memcpy(static_cast<void*>(m_Buffer + i), bytes, sizeof(T));
      }
    }
  }
  // The new buffer, or null with the array unchanged when it cannot be had.
  virtual T* reallocateElements(size_t numElements);

  // A fresh, uninitialised buffer for the current element count: 1, or -1 when it cannot be had
  // (the array then has no storage).
  int32_t allocateStorage();

 protected:
  // A component count below 1 is stored as 1, so the tuple count never divides by zero.
  DataArray(size_t numTuples, int32_t numComponents, bool ownsStorage)
      : m_NumComponents(std::max<int32_t>(numComponents, 1)),
        m_NumElements(elementsFor(numTuples, numComponents)),
        m_OwnsStorage(ownsStorage),
        m_MaxIndex(m_NumElements > 0 ? m_NumElements - 1 : 0) {}
  DataArray(size_t numElements, bool ownsStorage) : DataArray(numElements, 1, ownsStorage) {}

 private:
  // Product of tuples and components; SIZE_MAX when it overflows, which no allocation satisfies.
  static size_t elementsFor(size_t numTuples, int32_t numComponents) {
    size_t elements = 0;
    if (__builtin_mul_overflow(numTuples, static_cast<size_t>(std::max<int32_t>(numComponents, 1)),
                               &elements)) {
      return std::numeric_limits<size_t>::max();
    }
    return elements;
  }

  // Requests beyond the largest object size are refused before malloc sees them, so that the
  // byte count never wraps.
  static bool canAllocate(size_t numElements) {
    return numElements <= static_cast<size_t>(std::numeric_limits<ptrdiff_t>::max()) / sizeof(T);
  }

  static void printAllocationFailure(size_t numElements) {
    char count[24];
    char size[24];
    const auto countEnd = std::to_chars(count, count + sizeof(count), numElements).ptr;
    const auto sizeEnd = std::to_chars(size, size + sizeof(size), sizeof(T)).ptr;
    std::cout << "Unable to allocate " << std::string(count, countEnd) << " elements of size "
              << std::string(size, sizeEnd) << " bytes. " << '\n';
  }

  static T convertValue(double value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value != 0.0;
    } else if constexpr (std::is_floating_point_v<T>) {
      return static_cast<T>(value);
    } else {
      // Truncation toward zero; values beyond T's range saturate instead of being undefined.
      if (std::isnan(value)) {
        return T(0);
      }
      if (value <= static_cast<double>(std::numeric_limits<T>::min())) {
        return std::numeric_limits<T>::min();
      }
      if (value >= static_cast<double>(std::numeric_limits<T>::max())) {
        return std::numeric_limits<T>::max();
      }
      return static_cast<T>(value);
    }
  }

  template <typename... Shape>
  static Pointer makeOwned(const std::string& name, Shape... shape) {
    try {
      Pointer array(new Self(shape..., true));
      if (array->allocateStorage() < 0) {
        return Pointer();
      }
      array->setArrayName(name);
      return array;
    } catch (const std::bad_alloc&) {
      return Pointer();
    }
  }

  // The 0xAB mark on the first element shows a freed buffer to anyone still reading it.
  void markAndFreeBuffer() {
    if (m_NumElements > 0) {
      std::memset(static_cast<void*>(m_Buffer), 0xAB, sizeof(T));
    }
    std::free(m_Buffer);
  }

  int32_t m_NumComponents;
  T* m_Buffer = nullptr;
  size_t m_NumElements;
  bool m_OwnsStorage;
  size_t m_MaxIndex;
  std::string m_Name;
};

template <typename T>
int32_t DataArray<T>::allocateStorage() {
  if (m_Buffer != nullptr && m_OwnsStorage) {
    markAndFreeBuffer();
  }
  m_Buffer = nullptr;
  m_OwnsStorage = true;
  if (m_NumElements == 0) {
    releaseStorage();
    return 1;
  }
  if (canAllocate(m_NumElements)) {
    m_Buffer = static_cast<T*>(std::malloc(m_NumElements * sizeof(T)));
  }
  if (m_Buffer == nullptr) {
    printAllocationFailure(m_NumElements);
    // An element count without a buffer would send every later access to a null address.
    m_NumElements = 0;
    m_MaxIndex = 0;
    return -1;
  }
  m_MaxIndex = m_NumElements - 1;
  return 1;
}

template <typename T>
T* DataArray<T>::reallocateElements(size_t numElements) {
  if (numElements == m_NumElements) {
    return m_Buffer;
  }
  if (numElements == 0) {
    releaseStorage();
    return m_Buffer;
  }
  T* fresh = nullptr;
  if (canAllocate(numElements)) {
    if (m_Buffer == nullptr || m_OwnsStorage) {
      fresh = static_cast<T*>(std::realloc(static_cast<void*>(m_Buffer), numElements * sizeof(T)));
    } else {
      // A borrowed buffer stays with its owner, untouched; the array continues on a copy.
      fresh = static_cast<T*>(std::malloc(numElements * sizeof(T)));
      if (fresh != nullptr) {
        std::memcpy(static_cast<void*>(fresh), m_Buffer,
                    std::min(numElements, m_NumElements) * sizeof(T));
      }
    }
  }
  if (fresh == nullptr) {
    printAllocationFailure(numElements);
    return nullptr;
  }
  m_Buffer = fresh;
  m_NumElements = numElements;
  m_MaxIndex = numElements - 1;
  m_OwnsStorage = true;
  return fresh;
}

template <typename T>
int32_t DataArray<T>::removeTuples(const std::vector<int32_t>& tupleIndices) {
  if (tupleIndices.empty()) {
    return 0;
  }
  const size_t tuples = tupleCount();
  int64_t previous = -1;
  for (const int32_t index : tupleIndices) {
    if (index <= previous || static_cast<size_t>(index) >= tuples) {
      return -1;
    }
    previous = index;
  }

  const size_t components = static_cast<size_t>(m_NumComponents);
  const size_t removed = tupleIndices.size();
  const size_t keptElements = (tuples - removed) * components;
  if (keptElements == 0) {
    releaseStorage();
    return 0;
  }
  T* fresh = static_cast<T*>(std::malloc(keptElements * sizeof(T)));
  if (fresh == nullptr) {
    printAllocationFailure(keptElements);
    return -2;
  }
  std::memset(static_cast<void*>(fresh), 0xAB, keptElements * sizeof(T));

  // Elements past the last whole tuple are not carried over: the new buffer holds whole tuples.
  bool leadingRun = true;
  for (size_t j = 0; j < removed && leadingRun; ++j) {
    leadingRun = static_cast<size_t>(tupleIndices[j]) == j;
  }
  if (leadingRun) {
    std::memcpy(static_cast<void*>(fresh), m_Buffer + removed * components,
                keptElements * sizeof(T));
  } else {
    T* target = fresh;
    size_t blockStart = 0;
    for (size_t j = 0; j <= removed; ++j) {
      const size_t blockEnd = j < removed ? static_cast<size_t>(tupleIndices[j]) : tuples;
      const size_t blockElements = (blockEnd - blockStart) * components;
      if (blockElements > 0) {
        std::memcpy(static_cast<void*>(target), m_Buffer + blockStart * components,
                    blockElements * sizeof(T));
        target += blockElements;
      }
      blockStart = blockEnd + 1;
    }
  }

  if (m_OwnsStorage) {
    markAndFreeBuffer();
  }
  m_Buffer = fresh;
  m_NumElements = keptElements;
  m_MaxIndex = keptElements - 1;
  m_OwnsStorage = true;
  return 0;
}

template <typename T>
int32_t DataArray<T>::saveToHdf5(hid_t groupId) {
  return H5ArrayWriter::writeArrayDataset(groupId, m_Name, tupleCount(), m_NumComponents, m_Buffer,
                                          hdf5ObjectTypeName());
}

// Takes over the buffer that the reader filled, without a copy. A dataset stored with another
// element type is read once more with the HDF5 library converting its values to T, so the
// array never holds a buffer of another type.
template <typename T>
int32_t DataArray<T>::loadFromHdf5(hid_t groupId) {
  resizeTuples(0);
  IDataArray::Pointer read = H5DataArrayReader::readDataArray(groupId, m_Name, false);
  if (!read) {
    return -1;
  }
  if (dynamic_cast<Self*>(read.get()) == nullptr) {
    std::vector<hsize_t> dims = {static_cast<hsize_t>(read->elementCount())};
    if (read->componentCount() > 1) {
      dims = {static_cast<hsize_t>(read->tupleCount()),
              static_cast<hsize_t>(read->componentCount())};
    }
    read = H5DataArrayReader::readH5Data<T>(groupId, m_Name, dims);
  }
  Self* typed = dynamic_cast<Self*>(read.get());
  if (typed == nullptr) {
    return -1;
  }
  m_NumComponents = typed->componentCount();
  m_NumElements = typed->elementCount();
  m_MaxIndex = m_NumElements > 0 ? m_NumElements - 1 : 0;
  m_Buffer = typed->elementPointer(0);
  typed->disownStorage();
  return 0;
}

}  // namespace Velmora
