#include "VelmoraLib/HDF5/DataContainerReader.h"

#include <cstring>
#include <list>

#include "D5Izezude/H5Lite.h"
#include "D5Izezude/H5LocalAccess.h"
#include "D5Izezude/H5Utilities.h"
#include "Tavo/TavoFileSystem.h"
#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataContainers/DataContainer.h"
#include "VelmoraLib/HDF5/H5DataArrayReader.h"
#include "VelmoraLib/Statistics/StatsDataArray.h"

namespace Velmora {

namespace {

// Groups are opened without following external links, so a file can never make the reader
// open another one.
hid_t openGroup(hid_t locId, const std::string& name) {
  H5LocalAccess access(H5P_GROUP_ACCESS);
  return H5Gopen2(locId, name.c_str(), access.id());
}

// A negative id comes from an open that failed, so there is nothing to release and 0 is returned
// instead of an HDF5 error. readArrayGroup relies on this when its group is missing.
herr_t closeGroup(hid_t groupId) { return groupId < 0 ? 0 : H5Gclose(groupId); }

}  // namespace

// A virtual call made in a constructor resolves to this class's own version, so a derived reader's
// parameters are not declared here.
DataContainerReader::DataContainerReader() { declareFilterParameters(); }

DataContainerReader::~DataContainerReader() = default;

// The constructor is protected, so code outside the class hierarchy gets its readers here, already
// owned by a shared pointer.
DataContainerReader::Pointer DataContainerReader::make() {
  return Pointer(new DataContainerReader());
}

// True for this class's own name or one its base accepts. The null test comes first because strcmp
// must not be given a null pointer; a null name goes on to the base class.
bool DataContainerReader::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, "DataContainerReader") == 0) ||
         AbstractFilter::matchesClassTag(name);
}

std::string DataContainerReader::classTag() const { return "DataContainerReader"; }

bool DataContainerReader::isKindOf(const char* name) const { return matchesClassTag(name); }

std::string DataContainerReader::filterGroup() const { return FilterGroupNames::IO; }

std::string DataContainerReader::filterLabel() const { return "Read Velmora Data File"; }

void DataContainerReader::declareFilterParameters() {
  // The second text of each entry is the property key. writeFilterParameters uses the same four
  // keys, so a renamed key has to change in both places.
  setFilterParameterList({
      FilterParameter::make("Input File", "InputFile", FilterParameter::InputFile, "string"),
      FilterParameter::make("Read Cell Data", "ReadCellData", FilterParameter::CheckBox, "bool"),
      FilterParameter::make("Read Field Data", "ReadFieldData", FilterParameter::CheckBox, "bool"),
      FilterParameter::make("Read Ensemble Data", "ReadEnsembleData", FilterParameter::CheckBox,
                            "bool"),
  });
}

void DataContainerReader::writeFilterParameters(FilterParametersWriter* writer) {
  if (writer == nullptr) {
    return;
  }
  // The flags are stored as integers, 1 for true and 0 for false.
  writer->writeTextValue("InputFile", m_InputFile);
  writer->writeIntegerValue("ReadCellData", m_ReadCellData ? 1 : 0);
  writer->writeIntegerValue("ReadFieldData", m_ReadFieldData ? 1 : 0);
  writer->writeIntegerValue("ReadEnsembleData", m_ReadEnsembleData ? 1 : 0);
}

void DataContainerReader::Preflight() { checkInputs(true); }

// The checks run from cheapest to dearest and stop at the first failure, so the file is opened
// only once a path, an existing file and a container are known. execute does not come through here
// and does its own container check.
void DataContainerReader::checkInputs(bool preflight) {
  // Clears what an earlier run left, so that the condition afterwards speaks for this check alone.
  setErrorCondition(0);
  if (m_InputFile.empty()) {
    appendPipelineMessage(filterLabel(), "The input file must be set before executing this filter.",
                          1);
    setErrorCondition(-1);
    return;
  }
  if (!TAVO_FILESYSTEM_BASE_CLASS::pathExists(m_InputFile)) {
    appendPipelineMessage(PipelineMessage(filterLabel(), "The input file does not exist.", -1,
                                          PipelineMessage::InputError, -1));
    setErrorCondition(-1);
    return;
  }
  // The arrays are shaped into the container, so there must be one.
  if (dataContainer() == nullptr) {
    appendPipelineMessage(filterLabel(), " DataContainer was NULL", -1);
    setErrorCondition(-1);
    return;
  }
  // The returned status is not used here, because readFile sets the error condition itself when
  // opening or reading fails.
  readFile(preflight);
}

void DataContainerReader::execute() {
  DataContainer* container = dataContainer();
  if (container == nullptr) {
    setErrorCondition(-1);
    appendPipelineMessage(filterLabel(), " DataContainer was NULL", -1);
    return;
  }
  setErrorCondition(0);
  // The grid is emptied before the read, so a file that fails early leaves 0 x 0 x 0 cells with
  // unit resolution instead of the geometry of the file read before.
  container->setDimensions(0, 0, 0);
  container->setResolution(1.0f, 1.0f, 1.0f);
  container->setOrigin(0.0f, 0.0f, 0.0f);
  // Only the groups about to be read are cleared. With ReadFieldData off, for example, the field
  // arrays already in the container stay, and readFile skips that group too.
  if (m_ReadCellData) {
    container->clearCellData();
  }
  if (m_ReadFieldData) {
    container->clearFieldData();
  }
  if (m_ReadEnsembleData) {
    container->clearEnsembleData();
  }
  setErrorCondition(readFile(false));
  notifyStatus("Complete");
}

int32_t DataContainerReader::readFile(bool preflight) {
  // HDF5 would wait for ever on a FIFO and gives no reason for a directory or a device, so what
  // is no regular file is refused by name before HDF5 sees it.
  const TavoPathKind kind = tavoPathKind(m_InputFile);
  if (kind != TavoPathKind::Missing && kind != TavoPathKind::Regular) {
    appendPipelineMessage(PipelineMessage(filterLabel(),
                                          "The input file '" + m_InputFile + "' is " +
                                              tavoPathKindText(kind) + ", not a regular file.",
                                          -1, PipelineMessage::InputError, -1));
    setErrorCondition(-150);
    return -1;
  }
  hid_t fileId = H5Utilities::openHdf5File(m_InputFile, true);
  if (fileId < 0) {
    appendPipelineMessage(filterLabel(), ": Error opening input file '" + m_InputFile + "'", 0);
    setErrorCondition(-150);
    return -1;
  }
  const hid_t groupId = openGroup(fileId, Hdf5Names::DataContainer);
  if (groupId < 0) {
    const int32_t status = H5Utilities::closeHdf5File(fileId);
    appendPipelineMessage(filterLabel(), ": Error opening group '" + Hdf5Names::DataContainer + "'",
                          status);
    setErrorCondition(-150);
    return -1;
  }

  auto failWith = [&](int32_t result) {
    int32_t condition = result;
    condition |= closeGroup(groupId);
    condition |= H5Utilities::closeHdf5File(fileId);
    setErrorCondition(condition);
    return -1;
  };

  int32_t result = 0;
  if (!preflight) {
    std::array<int64_t, 3> dims = {0, 0, 0};
    std::array<float, 3> spacing = {1.0f, 1.0f, 1.0f};
    std::array<float, 3> origin = {0.0f, 0.0f, 0.0f};
    result = readGeometry(groupId, dims, spacing, origin);
    if (result < 0) {
      return failWith(result);
    }
    DataContainer* container = dataContainer();
    container->setDimensions(static_cast<uint32_t>(dims[0]), static_cast<uint32_t>(dims[1]),
                             static_cast<uint32_t>(dims[2]));
    container->setResolution(spacing);
    container->setOrigin(origin);
  }

  const std::pair<const std::string*, bool> groups[] = {
      {&DataContainerReader::CellDataGroup, m_ReadCellData},
      {&DataContainerReader::FieldDataGroup, m_ReadFieldData},
      {&DataContainerReader::EnsembleDataGroup, m_ReadEnsembleData}};
  for (const auto& group : groups) {
    if (!group.second) {
      continue;
    }
    result |= readArrayGroup(groupId, *group.first, preflight);
    if (result < 0) {
      return failWith(result);
    }
  }

  result |= closeGroup(groupId);
  result |= H5Utilities::closeHdf5File(fileId);
  return result;
}

// Reads in the order dimensions, spacing, origin and stops at the first failure, so the later
// outputs then keep the values the caller put in.
int32_t DataContainerReader::readGeometry(hid_t groupId, std::array<int64_t, 3>& dimensions,
                                          std::array<float, 3>& spacing,
                                          std::array<float, 3>& origin) {
  auto fail = [&](const char* text, int32_t status, int32_t condition) {
    appendPipelineMessage(
        PipelineMessage(filterLabel(), text, status, PipelineMessage::InputError, -1));
    setErrorCondition(condition);
    return -1;
  };
  // Each geometry dataset must hold exactly three values: anything else is refused unread.
  int32_t status =
      H5DataArrayReader::readFixedSizeDataset(groupId, "DIMENSIONS", dimensions.data(), 3);
  if (status < 0) {
    return fail("DataContainerReader Error Reading the Dimensions", status, -151);
  }
  status = H5DataArrayReader::readFixedSizeDataset(groupId, "SPACING", spacing.data(), 3);
  if (status < 0) {
    return fail("DataContainerReader Error Reading the Spacing (Resolution)", status, -152);
  }
  status = H5DataArrayReader::readFixedSizeDataset(groupId, "ORIGIN", origin.data(), 3);
  if (status < 0) {
    return fail("DataContainerReader Error Reading the Origin", status, -153);
  }
  return status;
}

// Picks a reader for each child by its type text, then files the array by group. A CELL_DATA child
// typed "DataArray<float>" goes through readDataArray and ends in addCellData under its own name.
int32_t DataContainerReader::readArrayGroup(hid_t groupId, const std::string& groupName,
                                            bool preflight) {
  // A missing group lists no members (the listing says why) and so reads as empty.
  const hid_t arraysId = openGroup(groupId, groupName);
  std::list<std::string> names;
  H5Utilities::listGroupMembers(arraysId, H5Utilities::H5AllLinks, names);

  DataContainer* container = dataContainer();
  for (const std::string& name : names) {
    std::string type;
    // The status is not checked: a child without the attribute is expected to match none of the
    // type texts and may still be recognised by name as the statistics.
    H5Lite::readTextAttr(arraysId, name, Hdf5Names::ObjectType, type);
    IDataArray::Pointer array;
    // Compares only the first nine characters, so "DataArray<float>" and "DataArray<bool>" both
    // match. A shorter or empty text simply compares unequal.
    if (type.compare(0, 9, "DataArray") == 0) {
      array = H5DataArrayReader::readDataArray(arraysId, name, preflight);
    } else if (type == "vector") {
      // Children of this type are passed over before the name test, so even one with the
      // statistics name is not loaded.
      continue;
    } else if (type == "NeighborList<T>") {
      array = H5DataArrayReader::readNeighborList(arraysId, name, preflight);
    } else if (name == EnsembleData::Statistics) {
      StatsDataArray::Pointer statistics = StatsDataArray::make();
      // The array is filed under arrayName() below, so it is given the name that marks the
      // statistics child.
      statistics->setArrayName(EnsembleData::Statistics);
      statistics->loadFromHdf5(arraysId);
      array = statistics;
    }
    // Empty when the reader refused the child or no branch knew it. One such child is left out and
    // the rest of the group is still read.
    if (!array) {
      continue;
    }
    // Each group has its own map in the container, so equal array names in two groups do not
    // collide.
    if (groupName == DataContainerReader::CellDataGroup) {
      container->addCellData(array->arrayName(), array);
    } else if (groupName == DataContainerReader::FieldDataGroup) {
      container->addFieldData(array->arrayName(), array);
    } else if (groupName == DataContainerReader::EnsembleDataGroup) {
      container->addEnsembleData(array->arrayName(), array);
    }
  }
  closeGroup(arraysId);
  return 0;
}

}  // namespace Velmora
