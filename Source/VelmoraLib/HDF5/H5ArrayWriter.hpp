#pragma once

#include <hdf5.h>

#include <cstdint>
#include <string>

#include "D5Izezude/H5Lite.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

// Writes one array as an HDF5 dataset with its "NumComponents" and "ObjectType" attributes.
class H5ArrayWriter {
 public:
  // Rank 1 {numTuples} for one component, else rank 2 {numTuples, numComponents}. An object of
  // that name that exists already keeps its data; only the two attributes are written again.
  // Returns the first negative status, else the OR of the attribute statuses.
  template <typename T>
  static int32_t writeArrayDataset(hid_t groupId, const std::string& name, size_t numTuples,
                                   int32_t numComponents, const T* data,
                                   const std::string& objectType) {
    const hsize_t dims[2] = {static_cast<hsize_t>(numTuples), static_cast<hsize_t>(numComponents)};
    const int32_t rank = numComponents == 1 ? 1 : 2;
    int32_t status = 0;
    if (!H5Lite::objectExists(groupId, name)) {
      // An array without elements has no buffer, but the library wants one even for no values.
      const T placeholder = T();
      const T* values = data;
      if (values == nullptr) {
        if (numTuples != 0 && numComponents != 0) {
          return -1;
        }
        values = &placeholder;
      }
      status = H5Lite::writeDatasetFromBuffer(groupId, name, rank, dims, values);
      if (status < 0) {
        return status;
      }
    }
    status |= H5Lite::writeValueAttr(groupId, name, Hdf5Names::NumComponents, numComponents);
    if (status < 0) {
      return status;
    }
    status |= H5Lite::writeTextAttr(groupId, name, Hdf5Names::ObjectType, objectType);
    return status;
  }
};

}  // namespace Velmora
