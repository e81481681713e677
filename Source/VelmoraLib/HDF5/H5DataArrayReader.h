#pragma once

#include <hdf5.h>

#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "D5Izezude/H5Lite.h"
#include "VelmoraLib/DataArrays/IDataArray.h"

namespace Velmora {

// Readers of the array datasets that H5ArrayWriter and the arrays' saveToHdf5 write. Each
// works on an open group that the caller owns, hands out a new array (or the empty pointer
// after printing why) and throws nothing.
namespace H5DataArrayReader {

// Reads the whole dataset into a new DataArray<T> of the product of `dims` elements, with the
// second dimension as its component count. The product must equal the dataset's point count
// and fit in memory, so the read can never run past the new buffer.
template <typename T>
IDataArray::Pointer readH5Data(hid_t groupId, const std::string& name,
                               const std::vector<hsize_t>& dims);

// A DataArray of the element type the dataset stores ("ObjectType" "DataArray<bool>" makes it
// bool). In preflight the array has one tuple of the dataset's component count and its values
// are not read.
IDataArray::Pointer readDataArray(hid_t groupId, const std::string& name, bool preflight);

// A NeighborList of the stored element type; unless in preflight it is loaded from the group,
// and returned (with no tuples) even when that load failed.
IDataArray::Pointer readNeighborList(hid_t groupId, const std::string& name, bool preflight);

// The number of elements the dataset stores; -1 when it cannot be opened, -2 when it opens but
// its dataspace cannot be had.
int64_t storedElementCount(hid_t locId, const std::string& name);

// True when `count` elements of `elementSize` bytes can be asked of the allocator: the byte
// count does not overflow and stays within the machine's physical memory.
bool fitsInMemory(uint64_t count, size_t elementSize);

// Reads a dataset that must hold exactly `count` values into `data`. A dataset of another size
// is refused with -1 before anything is read.
template <typename T>
herr_t readFixedSizeDataset(hid_t locId, const std::string& name, T* data, size_t count) {
  const int64_t stored = storedElementCount(locId, name);
  if (stored == -1) {
    // The plain read cannot open it either, so nothing is read: it reports the failure with its
    // own message and status.
    return H5Lite::readDatasetToBuffer(locId, name, data);
  }
  if (stored < 0) {
    std::cout << "Error Reading Data." << std::endl;
    return -1;
  }
  if (static_cast<uint64_t>(stored) != count) {
    std::cout << "Error Reading Data. '" << name << "' holds " << stored << " values where "
              << count << " are expected." << std::endl;
    return -1;
  }
  return H5Lite::readDatasetToBuffer(locId, name, data);
}

#define VELMORA_DECLARE_READ_H5_DATA(T)                                        \
  extern template IDataArray::Pointer readH5Data<T>(hid_t, const std::string&, \
                                                    const std::vector<hsize_t>&);
VELMORA_DECLARE_READ_H5_DATA(bool)
VELMORA_DECLARE_READ_H5_DATA(uint8_t)
VELMORA_DECLARE_READ_H5_DATA(uint16_t)
VELMORA_DECLARE_READ_H5_DATA(uint32_t)
VELMORA_DECLARE_READ_H5_DATA(uint64_t)
VELMORA_DECLARE_READ_H5_DATA(int8_t)
VELMORA_DECLARE_READ_H5_DATA(int16_t)
VELMORA_DECLARE_READ_H5_DATA(int32_t)
VELMORA_DECLARE_READ_H5_DATA(int64_t)
VELMORA_DECLARE_READ_H5_DATA(float)
VELMORA_DECLARE_READ_H5_DATA(double)
#undef VELMORA_DECLARE_READ_H5_DATA

}  // namespace H5DataArrayReader

}  // namespace Velmora
