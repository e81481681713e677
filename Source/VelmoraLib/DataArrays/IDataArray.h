#pragma once

#include <hdf5.h>

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Velmora {

// A named array of tuples whose element type is known only to the implementation. Every array
// that a data container holds is one. The order of the virtual operations is part of the
// interface: every implementation declares them in this order.
class IDataArray {
 public:
  using Pointer = boost::shared_ptr<IDataArray>;

  static Pointer nullArray() { return Pointer(); }

  // True when the name is this class's tag; subclasses chain their own tag in front of it.
  static bool matchesClassTag(const char* name);

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~IDataArray();

  virtual void setArrayName(const std::string& name) = 0;
  virtual std::string arrayName() const = 0;
  virtual Pointer makeSibling(size_t numTuples, int32_t numComponents,
                              const std::string& name) const = 0;
  virtual void adoptStorage() = 0;
  virtual void disownStorage() = 0;
  virtual void* rawPointerAt(size_t index) = 0;
  virtual size_t tupleCount() const = 0;
  virtual size_t elementCount() const = 0;
  virtual void setComponentCount(int32_t numComponents) = 0;
  virtual int32_t componentCount() const = 0;
  virtual size_t elementSize() const = 0;
  // 0 on success; negative, with the array unchanged, for a list that is not strictly ascending
  // within the tuple count or when the shortened storage cannot be had.
  virtual int32_t removeTuples(const std::vector<int32_t>& tupleIndices) = 0;
  virtual int32_t copyTupleOver(size_t from, size_t to) = 0;
  virtual void fillTuple(size_t tupleIndex, double value) = 0;
  virtual void zeroFill() = 0;
  // 1 on success, 0 on failure (the array is then unchanged).
  virtual int32_t resizeElements(size_t numElements) = 0;
  virtual int32_t resizeTuples(size_t numTuples) = 0;
  virtual void streamTuple(std::ostream& out, size_t tupleIndex, char delimiter) const = 0;
  virtual void streamComponent(std::ostream& out, size_t tupleIndex,
                               int32_t componentIndex) const = 0;
  virtual int32_t saveToHdf5(hid_t groupId) = 0;
  virtual int32_t loadFromHdf5(hid_t groupId) = 0;

  IDataArray(const IDataArray&) = delete;
  IDataArray& operator=(const IDataArray&) = delete;

 protected:
  IDataArray() = default;
};

}  // namespace Velmora
