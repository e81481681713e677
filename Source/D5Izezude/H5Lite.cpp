/*
 * Reads and writes text attributes and text datasets, and answers questions about objects, over
 * the HDF5 C interface. Attribute functions first look up the kind of the named object, open it as
 * a group or dataset, do their work and close it by the same kind; dataset functions open the
 * dataset directly. A running result starts at 0 and takes the status of a failing step, while the
 * closing steps still run. Text readers take one path for variable-length strings, which the
 * library allocates, and another for fixed-length ones, read into a buffer sized here.
 */
#include "D5Izezude/H5Lite.h"

#include <cstring>
#include <exception>
#include <iostream>
#include <limits>
#include <vector>

#include "D5Izezude/H5ErrorSilencer.h"

namespace {

// As recordFailure, with the position of the reporting statement ahead of the message.
void recordFailureAt(herr_t status, int line, const char* message, herr_t& result) {
  // A later failure overwrites an earlier one in result, and a success leaves it alone, so an
  // error is not lost when the next close succeeds.
  if (status < 0) {
    std::cout << "File: " << __FILE__ << "(" << line << "): " << message << std::endl;
    result = status;
  }
}

// Callback for H5Aiterate2: 0 goes on to the next attribute, while 1 stops the iteration and
// becomes its return value.
herr_t findAttributeName(hid_t /*locationId*/, const char* name, const H5A_info_t* /*info*/,
                         void* wanted) {
  return std::strcmp(name, static_cast<const std::string*>(wanted)->c_str()) == 0 ? 1 : 0;
}

// The byte count of every element of a dataspace of `type`; false when it cannot be had or
// does not fit a size.
bool storageBytes(hid_t spaceId, hid_t typeId, size_t& bytes) {
  // For example, 3 elements of a 10-byte string type give 30 bytes. An empty dataspace gives 0
  // bytes and true, so callers must deal with zero themselves.
  const hssize_t count = H5Sget_simple_extent_npoints(spaceId);
  const size_t typeSize = H5Tget_size(typeId);
  if (count < 0 || typeSize == 0) {
    return false;
  }
  return !__builtin_mul_overflow(static_cast<size_t>(count), typeSize, &bytes);
}

// Reads the one variable-length string of `storedType` held by a dataset or attribute (exactly
// one of the two ids is valid) and appends it. Several strings, or none, are refused.
herr_t appendVariableString(hid_t datasetId, hid_t attributeId, hid_t storedType, hid_t spaceId,
                            std::string& text) {
  // The read below stores one char pointer in value; more elements would be written past it.
  if (H5Sget_simple_extent_npoints(spaceId) != 1) {
    std::cout << "Error Reading string: only a single variable-length string can be read."
              << std::endl;
    return -1;
  }
  const hid_t memoryType = H5Tcopy(H5T_C_S1);
  if (memoryType < 0) {
    return static_cast<herr_t>(memoryType);
  }
  // With H5T_VARIABLE the library allocates the string and hands back a pointer, which is why no
  // size is needed beforehand.
  herr_t result = H5Tset_size(memoryType, H5T_VARIABLE);
  // The character set must match the stored one: the library converts neither way.
  if (result >= 0) {
    result = H5Tset_cset(memoryType, H5Tget_cset(storedType));
  }
  char* value = nullptr;
  if (result >= 0) {
    // Callers pass -1 for the identifier that does not apply, so its sign picks the dataset or the
    // attribute call.
    result = datasetId >= 0 ? H5Dread(datasetId, memoryType, H5S_ALL, H5S_ALL, H5P_DEFAULT, &value)
                            : H5Aread(attributeId, memoryType, &value);
  }
  if (result >= 0) {
    result = 0;
    // A stored string can come back as a null pointer; it then adds nothing and still counts as
    // success.
    if (value != nullptr) {
      text.append(value);
    }
    // Frees the memory the library allocated for the string. It needs the memory type, so that
    // type is closed afterwards.
    H5Dvlen_reclaim(memoryType, spaceId, H5P_DEFAULT, &value);
  } else {
    std::cout << "Error Reading string." << std::endl;
  }
  H5Tclose(memoryType);
  return result;
}

}  // namespace

namespace H5Lite {

herr_t detail::objectKind(hid_t locId, const std::string& name, H5O_type_t& kind) {
  H5LocalAccess access(H5P_LINK_ACCESS);
  H5O_info_t info;
  const herr_t status =
      H5Oget_info_by_name2(locId, name.c_str(), &info, H5O_INFO_BASIC, access.id());
  // kind keeps the caller's value when the lookup fails.
  if (status >= 0) {
    kind = info.type;
  }
  return status;
}

hid_t detail::openNamedObject(hid_t locId, const std::string& name, H5O_type_t& kind, bool& found) {
  const herr_t status = objectKind(locId, name, kind);
  // found separates a missing name from an object that exists but could not be opened, as both
  // give a negative result.
  found = status >= 0;
  if (!found) {
    return status;
  }
  return openObjectOfType(locId, name, kind);
}

hid_t openObjectOfType(hid_t locId, const std::string& name, H5O_type_t objectKind) {
  // Kinds other than group and dataset, such as a named datatype, match neither branch and keep
  // -1.
  hid_t objectId = -1;
  if (objectKind == H5O_TYPE_GROUP) {
    H5LocalAccess access(H5P_GROUP_ACCESS);
    objectId = H5Gopen2(locId, name.c_str(), access.id());
  } else if (objectKind == H5O_TYPE_DATASET) {
    H5LocalAccess access(H5P_DATASET_ACCESS);
    objectId = H5Dopen2(locId, name.c_str(), access.id());
  }
  return objectId < 0 ? -1 : objectId;
}

herr_t closeObjectOfType(hid_t objectId, H5O_type_t objectKind) {
  herr_t closed = -1;
  if (objectKind == H5O_TYPE_GROUP) {
    closed = H5Gclose(objectId);
  } else if (objectKind == H5O_TYPE_DATASET) {
    closed = H5Dclose(objectId);
  }
  // Success is 1 here, not 0, so callers test for a negative value.
  return closed < 0 ? -1 : 1;
}

herr_t hasAttr(hid_t objectId, const std::string& attributeName) {
  hsize_t index = 0;
  // H5Aiterate2 takes a non-const pointer for its user data, hence the local copy.
  std::string wanted = attributeName;
  return H5Aiterate2(objectId, H5_INDEX_NAME, H5_ITER_INC, &index, findAttributeName, &wanted);
}

bool objectExists(hid_t locId, const std::string& name) {
  // An absent name is an ordinary answer here, so the library's error printing is off until the
  // function returns.
  H5ErrorSilencer silencer;
  H5O_type_t kind = H5O_TYPE_UNKNOWN;
  return detail::objectKind(locId, name, kind) >= 0;
}

herr_t writeTextAttr(hid_t locId, const std::string& objectName, const std::string& attributeName,
                     hsize_t size, const char* data) {
  H5O_type_t kind = H5O_TYPE_UNKNOWN;
  bool found = false;
  const hid_t objectId = detail::openNamedObject(locId, objectName, kind, found);
  if (objectId < 0) {
    return static_cast<herr_t>(objectId);
  }
  herr_t result = 0;
  const hid_t typeId = H5Tcopy(H5T_C_S1);
  if (typeId < 0) {
    result = static_cast<herr_t>(typeId);
  } else {
    // size is the full stored length and must include the terminating NUL, because the type is
    // marked as NUL-terminated below.
    detail::recordFailure(H5Tset_size(typeId, static_cast<size_t>(size)), "Error Setting H5T Size",
                          result);
    if (result == 0) {
      detail::recordFailure(H5Tset_strpad(typeId, H5T_STR_NULLTERM),
                            "Error adding a null terminator.", result);
    }
    // After a failed type setup no dataspace is made; the -1 then skips the whole attribute block
    // and leads straight to the closing steps.
    const hid_t spaceId = result == 0 ? H5Screate(H5S_SCALAR) : -1;
    if (result == 0 && spaceId < 0) {
      result = static_cast<herr_t>(spaceId);
    }
    if (spaceId >= 0) {
      // H5Acreate2 fails on a name already in use, so an old attribute is deleted first. That also
      // allows the new text to have another length.
      if (hasAttr(objectId, attributeName) == 1) {
        const herr_t deleted = H5Adelete(objectId, attributeName.c_str());
        if (deleted < 0) {
          std::cout << "Error Deleting Attribute '" << attributeName << "' from Object '"
                    << objectName << "'" << std::endl;
          result = deleted;
        }
      }
      // If the old attribute could not be deleted, creation is skipped and the deletion's status
      // is returned.
      if (result == 0) {
        const hid_t attributeId =
            H5Acreate2(objectId, attributeName.c_str(), typeId, spaceId, H5P_DEFAULT, H5P_DEFAULT);
        if (attributeId >= 0) {
          detail::recordFailure(H5Awrite(attributeId, typeId, data),
                                "Error Writing String attribute.", result);
        }
        // A failed creation ends here too: closing its negative identifier fails.
        recordFailureAt(H5Aclose(attributeId), __LINE__, "Error Closing Attribute.", result);
      }
      recordFailureAt(H5Sclose(spaceId), __LINE__, "Error closing Dataspace.", result);
    }
    recordFailureAt(H5Tclose(typeId), __LINE__, "Error closing DataType", result);
  }
  const herr_t closed = closeObjectOfType(objectId, kind);
  // A failed close of the object takes precedence over an earlier error in the returned status.
  if (closed < 0) {
    std::cout << "Error Closing Object Id" << std::endl;
    return closed;
  }
  return result;
}

herr_t writeTextAttr(hid_t locId, const std::string& objectName, const std::string& attributeName,
                     const std::string& text) {
  // The added byte is the terminating NUL that c_str() supplies: "abc" is stored as 4 bytes, and
  // empty text as 1.
  return writeTextAttr(locId, objectName, attributeName, text.size() + 1, text.c_str());
}

hid_t datasetTypeId(hid_t locId, const std::string& datasetName) {
  H5LocalAccess access(H5P_DATASET_ACCESS);
  const hid_t datasetId = H5Dopen2(locId, datasetName.c_str(), access.id());
  if (datasetId < 0) {
    return -1;
  }
  // The type identifier stays valid after the dataset is closed, so it can be handed to the
  // caller.
  const hid_t typeId = H5Dget_type(datasetId);
  const herr_t closed = H5Dclose(datasetId);
  if (closed < 0) {
    // recordFailureAt is used for its message alone, since closed itself is returned. The type is
    // closed here because the caller will not receive it.
    herr_t ignored = 0;
    recordFailureAt(closed, __LINE__, "Error Closing Dataset.", ignored);
    if (typeId >= 0) {
      H5Tclose(typeId);
    }
    return closed;
  }
  return typeId;
}

herr_t readTextDataset(hid_t locId, const std::string& datasetName, std::string& text) {
  H5LocalAccess access(H5P_DATASET_ACCESS);
  const hid_t datasetId = H5Dopen2(locId, datasetName.c_str(), access.id());
  if (datasetId < 0) {
    std::cout << "Error Opening Dataset" << std::endl;
    return -1;
  }
  herr_t result = 0;
  const hid_t typeId = H5Dget_type(datasetId);
  if (typeId >= 0) {
    const hid_t spaceId = H5Dget_space(datasetId);
    if (spaceId < 0) {
      result = static_cast<herr_t>(spaceId);
    } else if (H5Tis_variable_str(typeId) > 0) {
      result = appendVariableString(datasetId, -1, typeId, spaceId, text);
    } else {
      // Sized from the element count: the storage size is smaller for compressed data and 0
      // for data never written.
      size_t bytes = 0;
      std::vector<char> buffer;
      // The largest size_t is refused because adding 1 for the final NUL would wrap to 0 and leave
      // an empty buffer for the read.
      if (!storageBytes(spaceId, typeId, bytes) || bytes == std::numeric_limits<size_t>::max()) {
        std::cout << "Error Reading string dataset." << std::endl;
        result = -1;
      } else {
        // The extent comes from the file and may be far larger than memory, so a failed allocation
        // is turned into a status instead of leaving as an exception.
        try {
          // The extra NUL ends text that fills its type completely: "abcd" in a 4-byte type is
          // read into 5 bytes. Without it, the append below would run past the buffer.
          buffer.assign(bytes + 1, '\0');
        } catch (const std::exception&) {
          std::cout << "Error Reading string dataset: cannot allocate " << bytes << " bytes."
                    << std::endl;
          result = -1;
        }
      }
      if (result == 0) {
        const herr_t read =
            H5Dread(datasetId, typeId, H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer.data());
        if (read < 0) {
          std::cout << "Error Reading string dataset." << std::endl;
          result = read;
        } else {
          // The pointer form stops at the first NUL, so padding and whatever follows it are left
          // out.
          text.append(buffer.data());
        }
      }
    }
    if (spaceId >= 0) {
      H5Sclose(spaceId);
    }
  }
  recordFailureAt(H5Dclose(datasetId), __LINE__, "Error Closing Dataset.", result);
  // When the type could not be obtained, nothing above has set result; closing the negative
  // identifier fails here and so reports the error.
  recordFailureAt(H5Tclose(typeId), __LINE__, "Error closing DataType", result);
  return result;
}

herr_t readTextAttr(hid_t locId, const std::string& objectName, const std::string& attributeName,
                    std::string& text) {
  // Covers the whole function, so a missing object or attribute shows up in the returned status
  // alone.
  H5ErrorSilencer silencer;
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
    const hid_t typeId = H5Aget_type(attributeId);
    const hid_t spaceId = H5Aget_space(attributeId);
    // Either identifier may be valid while the other is not, so the closing steps below check each
    // one separately.
    if (typeId < 0 || spaceId < 0) {
      result = -1;
    } else if (H5Tis_variable_str(typeId) > 0) {
      result = appendVariableString(-1, attributeId, typeId, spaceId, text);
    } else {
      // Sized from the element count, so the read never writes past the buffer.
      size_t bytes = 0;
      std::vector<char> buffer;
      // Zero bytes are refused here, which also guarantees that buffer.back() below has an element
      // to look at.
      if (!storageBytes(spaceId, typeId, bytes) || bytes == 0) {
        std::cout << "Error Reading Attribute. '" << attributeName << "' holds no bytes."
                  << std::endl;
        result = -1;
      } else {
        try {
          buffer.assign(bytes, '\0');
        } catch (const std::exception&) {
          std::cout << "Error Reading Attribute. Cannot allocate " << bytes << " bytes."
                    << std::endl;
          result = -1;
        }
      }
      if (result == 0) {
        const herr_t read = H5Aread(attributeId, typeId, buffer.data());
        if (read < 0) {
          std::cout << "Error Reading Attribute." << std::endl;
          result = read;
        } else {
          // Drops one final NUL if there is one: the bytes "abc" plus NUL give 3 characters, and
          // "abc" in a 3-byte type gives 3 as well. NULs further in are kept, unlike in
          // readTextDataset.
          text.append(buffer.data(), buffer.back() == '\0' ? bytes - 1 : bytes);
        }
      }
    }
    if (spaceId >= 0) {
      H5Sclose(spaceId);
    }
    if (typeId >= 0) {
      recordFailureAt(H5Tclose(typeId), __LINE__, "Error closing DataType", result);
    }
    recordFailureAt(H5Aclose(attributeId), __LINE__, "Error Closing Attribute.", result);
  }
  if (closeObjectOfType(objectId, kind) < 0) {
    std::cout << "Error Closing Object ID" << std::endl;
    result = -1;
  }
  return result;
}

herr_t describeDataset(hid_t locId, const std::string& datasetName, std::vector<hsize_t>& dims,
                       H5T_class_t& typeClass, size_t& typeSize) {
  H5LocalAccess access(H5P_DATASET_ACCESS);
  const hid_t datasetId = H5Dopen2(locId, datasetName.c_str(), access.id());
  if (datasetId < 0) {
    return -1;
  }
  herr_t result = 0;
  // H5T_NO_CLASS keeps the string case below from being taken when the type could not be read.
  // typeClass and typeSize then keep the caller's values.
  H5T_class_t storedClass = H5T_NO_CLASS;
  const hid_t typeId = H5Dget_type(datasetId);
  if (typeId < 0) {
    result = static_cast<herr_t>(typeId);
  } else {
    storedClass = H5Tget_class(typeId);
    typeClass = storedClass;
    typeSize = H5Tget_size(typeId);
    detail::recordFailure(H5Tclose(typeId), "Error Closing H5Type", result);
  }
  const hid_t spaceId = H5Dget_space(datasetId);
  if (spaceId >= 0) {
    const int rank = H5Sget_simple_extent_ndims(spaceId);
    // Rank 0 means a scalar. A scalar string of 12 bytes is described as dims {12}; a scalar of
    // another class leaves dims as the caller passed it.
    if (rank > 0) {
      std::vector<hsize_t> extent(static_cast<size_t>(rank), 0);
      detail::recordFailure(H5Sget_simple_extent_dims(spaceId, extent.data(), nullptr),
                            "Error Getting Simple Extents for dataset", result);
      dims = extent;
    } else if (storedClass == H5T_STRING) {
      dims.assign(1, typeSize);
    }
    recordFailureAt(H5Sclose(spaceId), __LINE__, "Error closing Dataspace.", result);
  }
  recordFailureAt(H5Dclose(datasetId), __LINE__, "Error Closing Dataset.", result);
  return result;
}

}  // namespace H5Lite
