/*
 * Opens, closes and lists HDF5 objects, reporting through return values and standard output.
 * Opening by name takes two steps: a lookup through an H5LocalAccess list tells whether the object
 * exists and of what kind it is, then the open call gets an access list of its own class, so both
 * steps refuse external links. The caller owns the identifier it receives and can release it with
 * closeObject, which closeHdf5File also applies to whatever is still open.
 */
#include "D5Izezude/H5Utilities.h"

#include <iostream>
#include <vector>

#include "D5Izezude/H5ErrorSilencer.h"
#include "D5Izezude/H5LocalAccess.h"

// Position of the reporting statement, after a message.
#define H5UTILITIES_POSITION __FILE__ << "(" << __LINE__ << ")"

namespace {

constexpr size_t kNameBufferSize = 1024;

// The objects of a file that closeHdf5File reports: datasets, groups, named datatypes and
// attributes, but not the file itself.
constexpr unsigned kLeftOpenKinds =
    H5F_OBJ_DATASET | H5F_OBJ_GROUP | H5F_OBJ_DATATYPE | H5F_OBJ_ATTR;

}  // namespace

namespace H5Utilities {

hid_t openHdf5File(const std::string& fileName, bool readOnly) {
  H5ErrorSilencer silencer;
  // Checked against the headers of this build; a mismatch ends the program inside HDF5.
  H5check_version(H5_VERS_MAJOR, H5_VERS_MINOR, H5_VERS_RELEASE);
  return H5Fopen(fileName.c_str(), readOnly ? H5F_ACC_RDONLY : H5F_ACC_RDWR, H5P_DEFAULT);
}

herr_t closeHdf5File(hid_t& fileId) {
  if (fileId < 0) {
    return 1;
  }
  // Must come before H5Fclose: with default access properties HDF5 keeps the file itself open as
  // long as objects in it are open. The mask lacks H5F_OBJ_LOCAL, so objects opened through
  // another identifier of the same file are counted and closed too.
  const ssize_t openCount = H5Fget_obj_count(fileId, kLeftOpenKinds);
  if (openCount > 0) {
    std::cout << "WARNING: Some IDs weren't closed. Closing them." << std::endl;
    std::vector<hid_t> ids(static_cast<size_t>(openCount), -1);
    const ssize_t listed = H5Fget_obj_ids(fileId, kLeftOpenKinds, ids.size(), ids.data());
    // Bounded by the number of identifiers actually written, not by ids.size(); a negative result
    // skips the loop.
    for (ssize_t i = 0; i < listed; ++i) {
      char name[kNameBufferSize] = {0};
      // A result of 0 means that the object has no name, which is no error: the report then shows
      // Name=''.
      if (H5Iget_name(ids[i], name, kNameBufferSize) < 0) {
        std::cout << "Error Trying to get the name of an hdf object that was not closed. This is "
                     "probably pretty bad. "
                  << H5UTILITIES_POSITION << std::endl;
        return -1;
      }
      std::cout << "H5 Object left open. Id=" << ids[i] << " Name='" << name << "'" << std::endl;
      closeObject(ids[i]);
    }
  }
  const herr_t closed = H5Fclose(fileId);
  if (closed < 0) {
    std::cout << "Error Closing HDF5 File." << closed << std::endl;
  }
  // Cleared even when H5Fclose fails, so a repeated call returns 1 instead of using a stale
  // identifier.
  fileId = -1;
  return closed;
}

hid_t createOrOpenGroup(hid_t locId, const std::string& groupName) {
  H5ErrorSilencer silencer;
  H5LocalAccess linkAccess(H5P_LINK_ACCESS);
  H5LocalAccess groupAccess(H5P_GROUP_ACCESS);
  H5O_info_t info;
  if (H5Oget_info_by_name2(locId, groupName.c_str(), &info, H5O_INFO_BASIC, linkAccess.id()) >= 0) {
    // Reached for an existing object of any kind, so a dataset with this name makes the open fail
    // rather than being replaced.
    return H5Gopen2(locId, groupName.c_str(), groupAccess.id());
  }
  // The default link creation list makes no intermediate groups: for "a/b", the group "a" must
  // exist already.
  return H5Gcreate2(locId, groupName.c_str(), H5P_DEFAULT, H5P_DEFAULT, groupAccess.id());
}

hid_t openObject(hid_t locId, const std::string& name) {
  H5ErrorSilencer silencer;
  H5LocalAccess linkAccess(H5P_LINK_ACCESS);
  H5O_info_t info;
  hid_t objectId = -1;
  // The kind has to be known first, because H5Gopen2 and H5Dopen2 each accept only their own kind
  // of object and class of access list.
  if (H5Oget_info_by_name2(locId, name.c_str(), &info, H5O_INFO_BASIC, linkAccess.id()) >= 0) {
    if (info.type == H5O_TYPE_GROUP) {
      H5LocalAccess access(H5P_GROUP_ACCESS);
      objectId = H5Gopen2(locId, name.c_str(), access.id());
    } else if (info.type == H5O_TYPE_DATASET) {
      H5LocalAccess access(H5P_DATASET_ACCESS);
      objectId = H5Dopen2(locId, name.c_str(), access.id());
    } else {
      // A committed datatype also ends here: it is reported and objectId stays -1.
      std::cout << "Unknonwn HDF Type: " << static_cast<int>(info.type) << std::endl;
    }
  }
  return objectId < 0 ? -1 : objectId;
}

herr_t closeObject(hid_t objectId) {
  if (objectId < 0) {
    return 0;
  }
  // An identifier that is already closed gives H5I_BADID, which counts as named below; the name
  // query then fails and the result is -1.
  const H5I_type_t kind = H5Iget_type(objectId);
  // Dataspaces and transient datatypes carry no name; asking for one would fail and leave
  // them open.
  const bool named = kind != H5I_DATASPACE && (kind != H5I_DATATYPE || H5Tcommitted(objectId) > 0);
  if (named) {
    char name[kNameBufferSize] = {0};
    if (H5Iget_name(objectId, name, kNameBufferSize) < 0) {
      std::cout << "Error Trying to get the name of an hdf object that was not closed. This is "
                   "probably pretty bad. "
                << H5UTILITIES_POSITION << std::endl;
      return -1;
    }
  }
  switch (kind) {
    case H5I_FILE:
      return H5Fclose(objectId);
    case H5I_GROUP:
      return H5Gclose(objectId);
    case H5I_DATATYPE:
      return H5Tclose(objectId);
    case H5I_DATASPACE:
      return H5Sclose(objectId);
    case H5I_DATASET:
      return H5Dclose(objectId);
    case H5I_ATTR:
      return H5Aclose(objectId);
    default:
      return -1;
  }
}

void printTypeClassName(H5T_class_t typeClass) {
  // Kept for a class without a case below, such as H5T_NO_CLASS.
  const char* name = "OTHER";
  switch (typeClass) {
    case H5T_INTEGER:
      name = "H5T_INTEGER";
      break;
    case H5T_FLOAT:
      name = "H5T_FLOAT";
      break;
    case H5T_TIME:
      name = "H5T_TIME";
      break;
    case H5T_STRING:
      name = "H5T_STRING";
      break;
    case H5T_BITFIELD:
      name = "H5T_BITFIELD";
      break;
    case H5T_OPAQUE:
      name = "H5T_OPAQUE";
      break;
    case H5T_COMPOUND:
      name = "H5T_COMPOUND";
      break;
    case H5T_REFERENCE:
      name = "H5T_REFERENCE";
      break;
    case H5T_ENUM:
      name = "H5T_ENUM";
      break;
    case H5T_VLEN:
      name = "H5T_VLEN";
      break;
    case H5T_ARRAY:
      name = "H5T_ARRAY";
      break;
    default:
      break;
  }
  std::cout << name << std::endl;
}

herr_t listGroupMembers(hid_t groupId, int32_t memberFilter, std::list<std::string>& names) {
  H5G_info_t groupInfo;
  herr_t result = H5Gget_info(groupId, &groupInfo);
  if (result < 0) {
    std::cout << "Error getting number of objects for group: " << groupId << std::endl;
    return result;
  }
  H5LocalAccess linkAccess(H5P_LINK_ACCESS);
  for (hsize_t i = 0; i < groupInfo.nlinks; ++i) {
    // With a null buffer the call only measures the name, without its terminator. "Data" gives 4,
    // so the buffer below holds 5 characters; at 4, HDF5 would cut the name to "Dat".
    const ssize_t length =
        H5Lget_name_by_idx(groupId, ".", H5_INDEX_NAME, H5_ITER_INC, i, nullptr, 0, H5P_DEFAULT);
    if (length < 0) {
      result = static_cast<herr_t>(length);
      continue;
    }
    std::vector<char> name(static_cast<size_t>(length) + 1, '\0');
    if (H5Lget_name_by_idx(groupId, ".", H5_INDEX_NAME, H5_ITER_INC, i, name.data(), name.size(),
                           H5P_DEFAULT) < 0) {
      result = -1;
      continue;
    }
    // Compares the whole value because 15 also contains the group and dataset bits. A filter of 3
    // goes on to the kind tests and drops links that resolve to neither.
    if (memberFilter == H5AllLinks) {
      names.emplace_back(name.data());
      continue;
    }
    // An external link leads outside the file: it is no member of either kind.
    H5L_info_t linkInfo;
    // H5Lget_info describes the link itself without following it. Soft links pass this test and
    // are resolved by the lookup below.
    if (H5Lget_info(groupId, name.data(), &linkInfo, H5P_DEFAULT) >= 0 &&
        linkInfo.type == H5L_TYPE_EXTERNAL) {
      continue;
    }
    H5O_info_t info;
    // A dangling soft link, or one that leads through an external link, fails here and adds no
    // name.
    result = H5Oget_info_by_name2(groupId, name.data(), &info, H5O_INFO_BASIC, linkAccess.id());
    if (result >= 0) {
      if ((info.type == H5O_TYPE_GROUP && (memberFilter & H5Groups) != 0) ||
          (info.type == H5O_TYPE_DATASET && (memberFilter & H5Datasets) != 0)) {
        names.emplace_back(name.data());
      }
    }
  }
  return result;
}

}  // namespace H5Utilities
