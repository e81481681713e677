/*
 * Stores a data container in a new HDF5 file, first its geometry and then its arrays, one group
 * for each level. The writer opens the file and the container group, and hands each level to one
 * helper that looks arrays up by name and lets them save themselves. After the container group is
 * open, a failure is noted in a running status and the remaining parts are still tried, so one bad
 * array does not cost the others. Groups are closed before the file that holds them.
 */
#include "VoxelFile/VoxelFileWriter.h"

#include <hdf5.h>

#include <array>
#include <iostream>
#include <vector>

#include "D5Izezude/H5Lite.h"
#include "D5Izezude/H5Utilities.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/HDF5/DataContainerReader.h"

namespace Velmora {

namespace {

// Saves every array of one level into its group under the container group.
int32_t writeArrayGroup(hid_t containerId, const std::string& groupName,
                        const std::vector<std::string>& names,
                        IDataArray::Pointer (DataContainer::*lookup)(const std::string&) const,
                        const DataContainer& container) {
  // The group is made even when there are no names, so an empty level still appears in the file.
  const hid_t groupId = H5Utilities::createOrOpenGroup(containerId, groupName);
  if (groupId < 0) {
    std::cout << "VoxelFileWriter: cannot create the group '" << groupName << "'" << std::endl;
    return -1;
  }
  int32_t status = 0;
  for (const std::string& name : names) {
    // The lookup is a pointer to a DataContainer method, which lets one function serve the cell,
    // field and ensemble levels. A name that yields a null array is skipped and does not count as
    // a failure.
    IDataArray::Pointer array = (container.*lookup)(name);
    if (array && array->saveToHdf5(groupId) < 0) {
      std::cout << "VoxelFileWriter: cannot write the array '" << name << "' of '" << groupName
                << "'" << std::endl;
      status = -1;
    }
  }
  if (H5Gclose(groupId) < 0) {
    status = -1;
  }
  return status;
}

}  // namespace

int32_t VoxelFileWriter::writeFile(const std::string& path, const DataContainer& container) {
  // H5F_ACC_TRUNC discards the contents of an existing file at this point, before anything new is
  // written.
  hid_t fileId = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
  if (fileId < 0) {
    std::cout << "VoxelFileWriter: cannot create '" << path << "'" << std::endl;
    return -1;
  }
  int32_t status = 0;
  const hid_t containerId = H5Utilities::createOrOpenGroup(fileId, Hdf5Names::DataContainer);
  if (containerId < 0) {
    status = -1;
  } else {
    const std::array<uint32_t, 3>& dims = container.dimensions();
    // The stored type follows the C++ element type, so the dimensions are widened to int64_t here
    // to be written as 64-bit integers.
    const std::array<int64_t, 3> storedDims = {dims[0], dims[1], dims[2]};
    const hsize_t three[1] = {3};
    // The chain stops at the first failure, leaving the later geometry datasets unwritten; the
    // array groups below are still attempted.
    if (H5Lite::writeDatasetFromBuffer(containerId, "DIMENSIONS", 1, three, storedDims.data()) <
            0 ||
        H5Lite::writeDatasetFromBuffer(containerId, "SPACING", 1, three,
                                       container.resolution().data()) < 0 ||
        H5Lite::writeDatasetFromBuffer(containerId, "ORIGIN", 1, three, container.origin().data()) <
            0) {
      std::cout << "VoxelFileWriter: cannot write the geometry" << std::endl;
      status = -1;
    }
    // Each call gives 0 or -1, and -1 has all bits set, so once a group fails the status stays -1
    // whatever follows.
    status |= writeArrayGroup(containerId, DataContainerReader::CellDataGroup,
                              container.cellArrayNames(), &DataContainer::getCellData, container);
    status |= writeArrayGroup(containerId, DataContainerReader::FieldDataGroup,
                              container.fieldArrayNames(), &DataContainer::getFieldData, container);
    status |=
        writeArrayGroup(containerId, DataContainerReader::EnsembleDataGroup,
                        container.ensembleArrayNames(), &DataContainer::getEnsembleData, container);
    if (H5Gclose(containerId) < 0) {
      status = -1;
    }
  }
  // This runs even when the container group could not be made, so the file is closed on that path
  // too.
  if (H5Utilities::closeHdf5File(fileId) < 0) {
    status = -1;
  }
  return status;
}

}  // namespace Velmora
