#pragma once

#include <hdf5.h>

#include <list>
#include <string>

#include "D5Izezude/Common/D5IzezudeTypes.h"

// File, group and object helpers over the HDF5 C library. Statuses are 0 (or a valid
// identifier) for success and negative for failure; nothing throws. External links are never
// followed: a name that leads through one counts as absent.
namespace H5Utilities {

// Member filter bits of listGroupMembers.
enum : int32_t { H5Groups = 1, H5Datasets = 2, H5AllLinks = 15 };

// Opens the file read-only or read-write after checking that the run-time library matches the
// headers of the build; negative on failure, with nothing printed.
hid_t openHdf5File(const std::string& fileName, bool readOnly);
// Reports and closes every object still open in the file, then the file; sets fileId to -1.
// Returns 1 for a negative identifier.
herr_t closeHdf5File(hid_t& fileId);
// Opens the group, or creates it when the name leads nowhere; negative on failure.
hid_t createOrOpenGroup(hid_t locId, const std::string& groupName);
// Opens the group or dataset of that name; -1 when absent or of another kind.
hid_t openObject(hid_t locId, const std::string& name);
// Closes an identifier of any kind; 0 for a negative one.
herr_t closeObject(hid_t objectId);
// Prints the name of the datatype class as one line.
void printTypeClassName(H5T_class_t typeClass);
// Appends the names of the group's members, in name order, selected by the filter bits
// (H5Groups, H5Datasets; H5AllLinks takes every link without looking where it leads).
herr_t listGroupMembers(hid_t groupId, int32_t memberFilter, std::list<std::string>& names);

}  // namespace H5Utilities
