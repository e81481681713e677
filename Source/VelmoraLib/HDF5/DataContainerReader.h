#pragma once

#include <hdf5.h>

#include <array>
#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "VelmoraLib/Common/AbstractFilter.h"

namespace Velmora {

// Reads a voxel data file into the data container: the grid geometry of the group
// "DataContainer" and every array of its cell, field and ensemble groups, each in the class its
// dataset's "ObjectType" names. Preflight only shapes the arrays (one tuple, no values).
class DataContainerReader : public AbstractFilter {
 public:
  using Pointer = boost::shared_ptr<DataContainerReader>;

  // The three array groups under "DataContainer".
  static inline const std::string CellDataGroup{"CELL_DATA"};
  static inline const std::string FieldDataGroup{"FIELD_DATA"};
  static inline const std::string EnsembleDataGroup{"ENSEMBLE_DATA"};

  static Pointer make();
  static bool matchesClassTag(const char* name);

  ~DataContainerReader() override;
  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  std::string filterGroup() const override;
  std::string filterLabel() const override;
  void declareFilterParameters() override;
  void writeFilterParameters(FilterParametersWriter* writer) override;
  void execute() override;
  void Preflight() override;

  const std::string& InputFile() const { return m_InputFile; }
  void setInputFile(const std::string& path) { m_InputFile = path; }
  bool ReadCellData() const { return m_ReadCellData; }
  void setReadCellData(bool value) { m_ReadCellData = value; }
  bool ReadFieldData() const { return m_ReadFieldData; }
  void setReadFieldData(bool value) { m_ReadFieldData = value; }
  bool ReadEnsembleData() const { return m_ReadEnsembleData; }
  void setReadEnsembleData(bool value) { m_ReadEnsembleData = value; }

 protected:
  DataContainerReader();

  void checkInputs(bool preflight);
  // The combined status of the reads, or -1 after a failure that set the error condition.
  int32_t readFile(bool preflight);
  // The status of the last read, or -1 (with a message and the error condition set).
  int32_t readGeometry(hid_t groupId, std::array<int64_t, 3>& dimensions,
                       std::array<float, 3>& spacing, std::array<float, 3>& origin);
  // Adds every readable child of the named array group to the container's matching map.
  int32_t readArrayGroup(hid_t groupId, const std::string& groupName, bool preflight);

 private:
  std::string m_InputFile;
  bool m_ReadCellData = true;
  bool m_ReadFieldData = true;
  bool m_ReadEnsembleData = true;
};

}  // namespace Velmora
