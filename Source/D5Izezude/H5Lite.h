#pragma once

#include <hdf5.h>

#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "D5Izezude/Common/D5IzezudeTypes.h"
#include "D5Izezude/H5LocalAccess.h"

// The HDF5 native type of T (only the type of the argument counts), or -1 for a type without
// one. Integral types map by width and signedness, so long, long long and size_t are covered.
template <typename T>
hid_t HDFTypeForPrimitive(T /*value*/) {
  if constexpr (std::is_same_v<T, bool>) {
    return H5T_NATIVE_UINT8;
  } else if constexpr (std::is_same_v<T, char>) {
    return H5T_NATIVE_INT8;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 1) {
    return std::is_signed_v<T> ? H5T_NATIVE_INT8 : H5T_NATIVE_UINT8;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 2) {
    return std::is_signed_v<T> ? H5T_NATIVE_INT16 : H5T_NATIVE_UINT16;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 4) {
    return std::is_signed_v<T> ? H5T_NATIVE_INT32 : H5T_NATIVE_UINT32;
  } else if constexpr (std::is_integral_v<T> && sizeof(T) == 8) {
    return std::is_signed_v<T> ? H5T_NATIVE_INT64 : H5T_NATIVE_UINT64;
  } else if constexpr (std::is_same_v<T, float> && sizeof(float) == 4) {
    return H5T_NATIVE_FLOAT;
  } else if constexpr (std::is_same_v<T, double> && sizeof(double) == 8) {
    return H5T_NATIVE_DOUBLE;
  } else {
    const std::string name = typeid(T).name();
    std::cout << "Error: HDFTypeForPrimitive - Unknown Type: " << name << std::endl;
    if (!name.empty() && name[0] == 'l') {
      std::cout << "You are using 'long int' as a type which is not 32/64 bit safe. Suggest you "
                   "use one of the D5IzezudeTypes defined in <Common/D5IzezudeTypes.h> such as "
                   "int32_t or uint32_t."
                << std::endl;
    }
    return -1;
  }
}

// Dataset, attribute and text helpers over the HDF5 C library. Every function reports by its
// status (0 or a valid identifier for success, negative for failure) and by lines on standard
// output, closes every identifier it opens for its own work and throws nothing. Names that lead
// through an external link are treated as absent: a file never makes these helpers open another.
namespace H5Lite {

namespace detail {

// A failing step replaces the status with its own and says so; the steps after it still run.
inline void recordFailure(herr_t status, const char* message, herr_t& result) {
  if (status < 0) {
    std::cout << message << std::endl;
    result = status;
  }
}

// The kind of the named object, looked up without following external links; the lookup's
// status (negative when the name leads to no object in the file).
herr_t objectKind(hid_t locId, const std::string& name, H5O_type_t& kind);
// Looks the named object up and opens it as its kind. A negative result is the lookup's
// status when the name leads to no object (found false), else -1 for an object not opened.
hid_t openNamedObject(hid_t locId, const std::string& name, H5O_type_t& kind, bool& found);

}  // namespace detail

// Opens a group (kind H5O_TYPE_GROUP) or dataset (H5O_TYPE_DATASET); -1 otherwise or on failure.
hid_t openObjectOfType(hid_t locId, const std::string& name, H5O_type_t objectKind);
// 1 when the object was closed, -1 for a failed close or another kind.
herr_t closeObjectOfType(hid_t objectId, H5O_type_t objectKind);
// 1 when the object has the attribute, 0 when not, negative on failure.
herr_t hasAttr(hid_t objectId, const std::string& attributeName);
// True when the name leads to an object inside the file; prints nothing for an absent one.
bool objectExists(hid_t locId, const std::string& name);

// Stores `size` bytes as a NUL-terminated fixed-length string attribute, replacing an attribute
// of that name.
herr_t writeTextAttr(hid_t locId, const std::string& objectName, const std::string& attributeName,
                     hsize_t size, const char* data);
// Stores the text with its terminating NUL (length + 1 bytes).
herr_t writeTextAttr(hid_t locId, const std::string& objectName, const std::string& attributeName,
                     const std::string& text);
// Appends the attribute's text to `text` (a terminating NUL dropped); prints nothing when the
// object or attribute is absent.
herr_t readTextAttr(hid_t locId, const std::string& objectName, const std::string& attributeName,
                    std::string& text);
// Appends the dataset's text, up to its first NUL, to `text`.
herr_t readTextDataset(hid_t locId, const std::string& datasetName, std::string& text);

// The dataset's datatype, which the caller closes; -1 when the dataset cannot be opened.
hid_t datasetTypeId(hid_t locId, const std::string& datasetName);
// Dimensions (for a scalar string: {type size}), type class and type size of a dataset.
herr_t describeDataset(hid_t locId, const std::string& datasetName, std::vector<hsize_t>& dims,
                       H5T_class_t& typeClass, size_t& typeSize);

// Reads the whole dataset, converted to T, into `data`, which must hold every element.
template <typename T>
herr_t readDatasetToBuffer(hid_t locId, const std::string& datasetName, T* data) {
  const hid_t dataType = HDFTypeForPrimitive(T());
  if (dataType == -1) {
    std::cout << "dataType was not supported." << std::endl;
    return -10;
  }
  if (locId < 0) {
    std::cout << "loc_id was Negative: This is not allowed." << std::endl;
    return -2;
  }
  if (data == nullptr) {
    std::cout << "The Pointer to hold the data is NULL. This is NOT allowed." << std::endl;
    return -3;
  }
  H5LocalAccess access(H5P_DATASET_ACCESS);
  const hid_t datasetId = H5Dopen2(locId, datasetName.c_str(), access.id());
  if (datasetId < 0) {
    std::cout << " Error opening Dataset: " << datasetId << std::endl;
    return -1;
  }
  herr_t result = H5Dread(datasetId, dataType, H5S_ALL, H5S_ALL, H5P_DEFAULT, data);
  if (result < 0) {
    std::cout << "Error Reading Data." << std::endl;
  } else {
    result = 0;
    if constexpr (std::is_same_v<T, bool>) {
      // Any byte of the file may arrive here; only 0 and 1 are values of bool.
      const hid_t spaceId = H5Dget_space(datasetId);
      const hssize_t count = spaceId >= 0 ? H5Sget_simple_extent_npoints(spaceId) : -1;
      if (spaceId >= 0) {
        H5Sclose(spaceId);
      }
      unsigned char* bytes = reinterpret_cast<unsigned char*>(data);
      for (hssize_t i = 0; i < count; ++i) {
        bytes[i] = bytes[i] != 0 ? 1 : 0;
      }
    }
  }
  detail::recordFailure(H5Dclose(datasetId), "Error Closing Dataset id", result);
  return result;
}

// Creates the dataset `datasetName` of the given shape and writes `data` into it; an existing
// object of that name makes it fail.
template <typename T>
herr_t writeDatasetFromBuffer(hid_t locId, const std::string& datasetName, int32_t rank,
                              const hsize_t* dims, const T* data) {
  const hid_t dataType = HDFTypeForPrimitive(T());
  if (dataType == -1) {
    return -1;
  }
  const hid_t spaceId = H5Screate_simple(rank, dims, nullptr);
  if (spaceId < 0) {
    return static_cast<herr_t>(spaceId);
  }
  herr_t result = 0;
  H5LocalAccess access(H5P_DATASET_ACCESS);
  const hid_t datasetId = H5Dcreate2(locId, datasetName.c_str(), dataType, spaceId, H5P_DEFAULT,
                                     H5P_DEFAULT, access.id());
  if (datasetId < 0) {
    result = static_cast<herr_t>(datasetId);
  } else {
    detail::recordFailure(H5Dwrite(datasetId, dataType, H5S_ALL, H5S_ALL, H5P_DEFAULT, data),
                          "Error Writing Data", result);
    detail::recordFailure(H5Dclose(datasetId), "Error Closing Dataset.", result);
  }
  detail::recordFailure(H5Sclose(spaceId), "Error Closing Dataspace", result);
  return result;
}

// As writeDatasetFromBuffer with the rank from the dimension count. The shape's element count
// is written from the start of `data`; data that cannot fill the shape are refused, as the
// write would read past their end.
template <typename T>
herr_t writeDatasetFromVectors(hid_t locId, const std::string& datasetName,
                               const std::vector<hsize_t>& dims, const std::vector<T>& data) {
  if (dims.empty() || dims.size() > H5S_MAX_RANK) {
    std::cout << "Error Writing Data: dataset '" << datasetName << "' needs 1 to " << H5S_MAX_RANK
              << " dimensions." << std::endl;
    return -1;
  }
  hsize_t count = 1;
  for (const hsize_t d : dims) {
    if (__builtin_mul_overflow(count, d, &count)) {
      count = std::numeric_limits<hsize_t>::max();
      break;
    }
  }
  if (count > data.size()) {
    std::cout << "Error Writing Data: dataset '" << datasetName << "' has " << data.size()
              << " values for " << count << " elements." << std::endl;
    return -1;
  }
  return writeDatasetFromBuffer(locId, datasetName, static_cast<int32_t>(dims.size()), dims.data(),
                                data.data());
}

// Replaces the contents of `data` with the whole dataset; a scalar dataset leaves it unchanged.
template <typename T>
herr_t readDatasetToVector(hid_t locId, const std::string& datasetName, std::vector<T>& data) {
  const hid_t dataType = HDFTypeForPrimitive(T());
  if (dataType == -1) {
    return -1;
  }
  H5LocalAccess access(H5P_DATASET_ACCESS);
  const hid_t datasetId = H5Dopen2(locId, datasetName.c_str(), access.id());
  if (datasetId < 0) {
    std::cout << " Error opening Dataset: " << datasetName << std::endl;
    return -1;
  }
  herr_t result = 0;
  const hid_t spaceId = H5Dget_space(datasetId);
  if (spaceId <= 0) {
    std::cout << "Error Opening SpaceID" << std::endl;
    result = static_cast<herr_t>(spaceId);
  } else {
    const int rank = H5Sget_simple_extent_ndims(spaceId);
    if (rank > 0) {
      std::vector<hsize_t> dims(static_cast<size_t>(rank), 0);
      result = H5Sget_simple_extent_dims(spaceId, dims.data(), nullptr);
      if (result >= 0) {
        result = 0;
        hsize_t count = 1;
        bool overflow = false;
        for (const hsize_t d : dims) {
          overflow = overflow || __builtin_mul_overflow(count, d, &count);
        }
        // Checked before allocating: a file may declare any extent.
        if (overflow || count > data.max_size() ||
            count > std::numeric_limits<size_t>::max() / sizeof(T)) {
          std::cout << "Error Reading Data.'" << datasetName
                    << "': its element count cannot be held in memory." << std::endl;
          result = -1;
        } else {
          try {
            data.resize(static_cast<size_t>(count));
          } catch (const std::exception&) {
            std::cout << "Error Reading Data.'" << datasetName << "': cannot allocate " << count
                      << " elements." << std::endl;
            result = -1;
          }
        }
        if (result == 0) {
          const herr_t read =
              H5Dread(datasetId, dataType, H5S_ALL, H5S_ALL, H5P_DEFAULT, data.data());
          if (read < 0) {
            std::cout << "Error Reading Data.'" << datasetName << "'" << std::endl;
            result = read;
          }
        }
      }
    }
    detail::recordFailure(H5Sclose(spaceId), "Error Closing Data Space", result);
  }
  detail::recordFailure(H5Dclose(datasetId), "Error Closing Dataset", result);
  return result;
}

// Reads a one-value attribute of the named object into `data`; an attribute of any other
// element count is refused, leaving `data` unchanged.
template <typename T>
herr_t readValueAttr(hid_t locId, const std::string& objectName, const std::string& attributeName,
                     T& data) {
  const hid_t dataType = HDFTypeForPrimitive(T());
  if (dataType == -1) {
    return -1;
  }
  H5O_type_t kind = H5O_TYPE_UNKNOWN;
  bool found = false;
  const hid_t objectId = detail::openNamedObject(locId, objectName, kind, found);
  if (objectId < 0) {
    return static_cast<herr_t>(objectId);
  }
  herr_t result = 0;
  const hid_t attributeId = H5Aopen(objectId, attributeName.c_str(), H5P_DEFAULT);
  if (attributeId < 0) {
    result = static_cast<herr_t>(attributeId);
  } else {
    const hid_t spaceId = H5Aget_space(attributeId);
    const hssize_t count = spaceId >= 0 ? H5Sget_simple_extent_npoints(spaceId) : -1;
    if (spaceId >= 0) {
      H5Sclose(spaceId);
    }
    if (count != 1) {
      std::cout << "Error Reading Attribute. '" << attributeName << "' holds " << count
                << " values where one is expected." << std::endl;
      result = -1;
    } else {
      result = H5Aread(attributeId, dataType, &data);
      if (result < 0) {
        std::cout << "Error Reading Attribute." << std::endl;
      } else {
        result = 0;
      }
    }
    detail::recordFailure(H5Aclose(attributeId), "Error Closing Attribute", result);
  }
  if (closeObjectOfType(objectId, kind) < 0) {
    std::cout << "Error Closing Object" << std::endl;
    result = -1;
  }
  return result;
}

// Writes a one-value attribute on the named object, replacing one of that name.
template <typename T>
herr_t writeValueAttr(hid_t locId, const std::string& objectName, const std::string& attributeName,
                      T value) {
  const hid_t dataType = HDFTypeForPrimitive(value);
  if (dataType == -1) {
    return -1;
  }
  H5O_type_t kind = H5O_TYPE_UNKNOWN;
  bool found = false;
  const hid_t objectId = detail::openNamedObject(locId, objectName, kind, found);
  if (objectId < 0) {
    std::cout << (found ? "Error opening Object for Attribute operations."
                        : "Error getting object info.")
              << std::endl;
    return -1;
  }
  herr_t result = 0;
  const hsize_t dims[1] = {1};
  const hid_t spaceId = H5Screate_simple(1, dims, nullptr);
  if (spaceId < 0) {
    result = static_cast<herr_t>(spaceId);
  } else {
    bool deleteFailed = false;
    if (hasAttr(objectId, attributeName) == 1) {
      const herr_t deleted = H5Adelete(objectId, attributeName.c_str());
      if (deleted < 0) {
        std::cout << "Error Deleting Existing Attribute" << std::endl;
        result = deleted;
        deleteFailed = true;
      }
    }
    if (!deleteFailed) {
      const hid_t attributeId =
          H5Acreate2(objectId, attributeName.c_str(), dataType, spaceId, H5P_DEFAULT, H5P_DEFAULT);
      if (attributeId >= 0) {
        detail::recordFailure(H5Awrite(attributeId, dataType, &value), "Error Writing Attribute",
                              result);
      }
      // A failed creation ends here too: closing its negative identifier fails.
      detail::recordFailure(H5Aclose(attributeId), "Error Closing Attribute", result);
    }
    detail::recordFailure(H5Sclose(spaceId), "Error Closing Dataspace", result);
  }
  if (closeObjectOfType(objectId, kind) < 0) {
    std::cout << "Error Closing HDF5 Object ID" << std::endl;
    result = -1;
  }
  return result;
}

// Creates a dataset of one element holding `value`.
template <typename T>
herr_t writeSingleValueDataset(hid_t locId, const std::string& datasetName, T value) {
  if (HDFTypeForPrimitive(value) == -1) {
    return -1;
  }
  const hsize_t dims[1] = {1};
  return writeDatasetFromBuffer(locId, datasetName, 1, dims, &value);
}

// Reads a one-element dataset into `value`; a scalar dataset reads nothing, and a dataset of
// more than one element is refused, leaving `value` unchanged.
template <typename T>
herr_t readSingleValueDataset(hid_t locId, const std::string& datasetName, T& value) {
  const hid_t dataType = HDFTypeForPrimitive(value);
  if (dataType == -1) {
    return -1;
  }
  H5LocalAccess access(H5P_DATASET_ACCESS);
  const hid_t datasetId = H5Dopen2(locId, datasetName.c_str(), access.id());
  if (datasetId < 0) {
    std::cout << "Error opening Dataset." << std::endl;
    return -1;
  }
  herr_t result = 0;
  const hid_t spaceId = H5Dget_space(datasetId);
  if (spaceId <= 0) {
    result = static_cast<herr_t>(spaceId);
  } else {
    if (H5Sget_simple_extent_ndims(spaceId) > 0) {
      const hssize_t count = H5Sget_simple_extent_npoints(spaceId);
      if (count != 1) {
        std::cout << "Error Reading Data. '" << datasetName << "' holds " << count
                  << " values where one is expected." << std::endl;
        result = -1;
      } else {
        detail::recordFailure(H5Dread(datasetId, dataType, H5S_ALL, H5S_ALL, H5P_DEFAULT, &value),
                              "Error Reading Data.", result);
      }
    }
    detail::recordFailure(H5Sclose(spaceId), "Error Closing Data Space", result);
  }
  detail::recordFailure(H5Dclose(datasetId), "Error Closing Dataset", result);
  return result;
}

}  // namespace H5Lite
