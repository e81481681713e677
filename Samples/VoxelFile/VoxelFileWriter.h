#pragma once

#include <cstdint>
#include <string>

#include "VelmoraLib/DataContainers/DataContainer.h"

namespace Velmora {

// Writes a data container as a voxel data file: the group "DataContainer" with "DIMENSIONS"
// (three int64), "SPACING" and "ORIGIN" (three floats each) and the groups "CELL_DATA",
// "FIELD_DATA" and "ENSEMBLE_DATA", each array saved there by its own saveToHdf5. Made for
// tests and sample data; the toolkit itself only reads these files.
class VoxelFileWriter {
 public:
  // Creates (or truncates) the file. 0 on success; negative when the file, a group, the
  // geometry or an array could not be written (what was written stays in the file).
  static int32_t writeFile(const std::string& path, const DataContainer& container);
};

}  // namespace Velmora
