/*
 * Wraps a byte vector as an array of three-component elements, so a test can hand pixel data to
 * the writer. Counts and addresses are derived from the vector's length and the element size,
 * while most operations that would change the data do nothing or return a fixed code.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraLib/DataArrays/IDataArray.h"

// The smallest array of bytes the RGB writer can be handed; only the operations the writer uses
// do anything.
class ByteArray : public Velmora::IDataArray {
 public:
  // elementSize must not be 0, because elementCount divides by it.
  ByteArray(std::vector<uint8_t> bytes, size_t elementSize = 1)
      : m_Bytes(std::move(bytes)), m_ElementSize(elementSize) {}

  void setArrayName(const std::string& name) override { m_Name = name; }
  std::string arrayName() const override { return m_Name; }
  Pointer makeSibling(size_t, int32_t, const std::string&) const override { return Pointer(); }
  void adoptStorage() override {}
  void disownStorage() override {}
  // The index counts elements, not tuples or bytes: with an element size of 2, index 3 is byte 6.
  // The range is not checked.
  void* rawPointerAt(size_t index) override { return m_Bytes.data() + index * m_ElementSize; }
  // Twelve bytes give 4 tuples at element size 1 and 2 tuples at size 2; an incomplete last tuple
  // is not counted.
  size_t tupleCount() const override { return elementCount() / 3; }
  size_t elementCount() const override { return m_Bytes.size() / m_ElementSize; }
  void setComponentCount(int32_t) override {}
  int32_t componentCount() const override { return 3; }
  size_t elementSize() const override { return m_ElementSize; }
  int32_t removeTuples(const std::vector<int32_t>&) override { return -1; }
  int32_t copyTupleOver(size_t, size_t) override { return -1; }
  void fillTuple(size_t, double) override {}
  void zeroFill() override {}
  // Returns 0 without touching the bytes, so the counts stay as they were.
  int32_t resizeElements(size_t) override { return 0; }
  int32_t resizeTuples(size_t) override { return 0; }
  void streamTuple(std::ostream&, size_t, char) const override {}
  void streamComponent(std::ostream&, size_t, int32_t) const override {}
  int32_t saveToHdf5(hid_t) override { return -1; }
  int32_t loadFromHdf5(hid_t) override { return -1; }

 private:
  std::vector<uint8_t> m_Bytes;
  size_t m_ElementSize;
  std::string m_Name = "Tiff Data";
};
