#pragma once

#include <hdf5.h>

#include <string>
#include <vector>

#include "TestSupport.h"

// Test helpers of the array and statistics HDF5 tests: a scratch file with one group, and small
// direct HDF5 C calls that build datasets our own writers never make.
namespace h5scratch {

// A new HDF5 file in a temporary directory with the group "G" open for the test's lifetime.
class ScratchFile {
 public:
  ScratchFile() : m_Path(m_Directory.file("scratch.h5")) {
    m_File = H5Fcreate(m_Path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    m_Group = H5Gcreate2(m_File, "G", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  }
  ~ScratchFile() { close(); }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  hid_t group() const { return m_Group; }
  hid_t file() const { return m_File; }
  const std::string& path() const { return m_Path; }
  const testsupport::TemporaryDirectory& directory() const { return m_Directory; }
  // Closes the group and file, so that an outside tool sees everything written.
  void close() {
    if (m_Group >= 0) {
      H5Gclose(m_Group);
      m_Group = -1;
    }
    if (m_File >= 0) {
      H5Fclose(m_File);
      m_File = -1;
    }
  }
  // Number of objects left open in the file besides the group "G".
  ssize_t openObjects() const {
    return H5Fget_obj_count(m_File,
                            H5F_OBJ_DATASET | H5F_OBJ_GROUP | H5F_OBJ_DATATYPE | H5F_OBJ_ATTR) -
           1;
  }

 private:
  testsupport::TemporaryDirectory m_Directory;
  std::string m_Path;
  hid_t m_File = -1;
  hid_t m_Group = -1;
};

// A dataset of the given file and memory types and shape, written from `data`.
inline void writeRaw(hid_t loc, const std::string& name, hid_t fileType, hid_t memType,
                     const std::vector<hsize_t>& dims, const void* data) {
  const hid_t space = dims.empty()
                          ? H5Screate(H5S_SCALAR)
                          : H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr);
  const hid_t set =
      H5Dcreate2(loc, name.c_str(), fileType, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  if (data != nullptr) {
    H5Dwrite(set, memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, data);
  }
  H5Dclose(set);
  H5Sclose(space);
}

inline void writeTextAttribute(hid_t loc, const std::string& object, const std::string& name,
                               const std::string& text) {
  const hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, text.size() + 1);
  const hid_t space = H5Screate(H5S_SCALAR);
  const hid_t attribute = H5Acreate_by_name(loc, object.c_str(), name.c_str(), type, space,
                                            H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Awrite(attribute, type, text.c_str());
  H5Aclose(attribute);
  H5Sclose(space);
  H5Tclose(type);
}

inline void writeIntAttribute(hid_t loc, const std::string& object, const std::string& name,
                              int32_t value) {
  const hsize_t one = 1;
  const hid_t space = H5Screate_simple(1, &one, nullptr);
  const hid_t attribute = H5Acreate_by_name(loc, object.c_str(), name.c_str(), H5T_STD_I32LE, space,
                                            H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Awrite(attribute, H5T_NATIVE_INT32, &value);
  H5Aclose(attribute);
  H5Sclose(space);
}

// Dimensions of a dataset, or empty when it cannot be opened.
inline std::vector<hsize_t> datasetDims(hid_t loc, const std::string& name) {
  std::vector<hsize_t> dims;
  const hid_t set = H5Dopen2(loc, name.c_str(), H5P_DEFAULT);
  if (set < 0) {
    return dims;
  }
  const hid_t space = H5Dget_space(set);
  const int rank = H5Sget_simple_extent_ndims(space);
  if (rank > 0) {
    dims.resize(static_cast<size_t>(rank));
    H5Sget_simple_extent_dims(space, dims.data(), nullptr);
  }
  H5Sclose(space);
  H5Dclose(set);
  return dims;
}

// Every value of a dataset converted to `memType`.
template <typename T>
std::vector<T> datasetValues(hid_t loc, const std::string& name, hid_t memType) {
  std::vector<T> values;
  const hid_t set = H5Dopen2(loc, name.c_str(), H5P_DEFAULT);
  if (set < 0) {
    return values;
  }
  const hid_t space = H5Dget_space(set);
  values.resize(static_cast<size_t>(H5Sget_simple_extent_npoints(space)));
  if (!values.empty()) {
    H5Dread(set, memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
  }
  H5Sclose(space);
  H5Dclose(set);
  return values;
}

inline bool linkExists(hid_t loc, const std::string& name) {
  return H5Lexists(loc, name.c_str(), H5P_DEFAULT) > 0;
}

// Names of a group's links, in name order.
inline std::vector<std::string> linkNames(hid_t loc, const std::string& group) {
  std::vector<std::string> names;
  const hid_t id = H5Gopen2(loc, group.c_str(), H5P_DEFAULT);
  H5G_info_t info;
  if (id >= 0 && H5Gget_info(id, &info) >= 0) {
    for (hsize_t i = 0; i < info.nlinks; ++i) {
      char name[256] = {0};
      H5Lget_name_by_idx(id, ".", H5_INDEX_NAME, H5_ITER_INC, i, name, sizeof(name), H5P_DEFAULT);
      names.push_back(name);
    }
  }
  if (id >= 0) {
    H5Gclose(id);
  }
  return names;
}

// A one-value attribute converted to uint32, or 12345 when absent.
inline uint32_t uintAttribute(hid_t loc, const std::string& object, const std::string& name) {
  uint32_t value = 12345;
  if (H5Aexists_by_name(loc, object.c_str(), name.c_str(), H5P_DEFAULT) > 0) {
    const hid_t attribute =
        H5Aopen_by_name(loc, object.c_str(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT);
    H5Aread(attribute, H5T_NATIVE_UINT32, &value);
    H5Aclose(attribute);
  }
  return value;
}

// The text of a string attribute, or "<none>".
inline std::string textAttribute(hid_t loc, const std::string& object, const std::string& name) {
  if (H5Aexists_by_name(loc, object.c_str(), name.c_str(), H5P_DEFAULT) <= 0) {
    return "<none>";
  }
  const hid_t attribute =
      H5Aopen_by_name(loc, object.c_str(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT);
  const hid_t type = H5Aget_type(attribute);
  std::string text(H5Tget_size(type), '\0');
  H5Aread(attribute, type, &text[0]);
  H5Tclose(type);
  H5Aclose(attribute);
  return text.substr(0, text.find('\0'));
}

}  // namespace h5scratch
