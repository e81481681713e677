#include "Plugins/Tessaro/Filters/VeskMarchingCubes.h"

#include <cstring>
#include <limits>

#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace Velmora {

namespace {

// X · Y · Z in 64 bits; a product beyond int64_t becomes its largest value, which no array
// holds, so the element-count check refuses it.
int64_t voxelCount(const std::array<uint32_t, 3>& dims) {
  int64_t count = 0;
  if (__builtin_mul_overflow(int64_t(dims[0]), int64_t(dims[1]), &count) ||
      __builtin_mul_overflow(count, int64_t(dims[2]), &count)) {
    return std::numeric_limits<int64_t>::max();
  }
  return count;
}

}  // namespace

VeskMarchingCubes::VeskMarchingCubes() : m_GrainIdsArrayName(CellData::GrainIds) {
  declareFilterParameters();
}

VeskMarchingCubes::~VeskMarchingCubes() = default;

VeskMarchingCubes::Pointer VeskMarchingCubes::make() { return Pointer(new VeskMarchingCubes()); }

bool VeskMarchingCubes::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, "VeskMarchingCubes") == 0) ||
         AbstractFilter::matchesClassTag(name);
}

std::string VeskMarchingCubes::classTag() const { return "VeskMarchingCubes"; }

bool VeskMarchingCubes::isKindOf(const char* name) const { return matchesClassTag(name); }

std::string VeskMarchingCubes::filterGroup() const { return FilterGroupNames::Surface_Meshing; }

std::string VeskMarchingCubes::filterLabel() const { return "Marching Cubes (Slice at a time)"; }

void VeskMarchingCubes::declareFilterParameters() {
  using P = FilterParameter;
  setFilterParameterList({
      P::make("Vtk PolyData Output File", "VtkOutputFile", P::OutputFile, "string"),
      P::make("Write STL Files", "WriteSTLFile", P::CheckBox, "bool"),
      P::make("STL Output Directory", "StlOutputDirectory", P::OutputFile, "string"),
      P::make("STL Output Prefix", "StlFilePrefix", P::TextLine, "string"),
      P::make("Delete Temp Files", "DeleteTempFiles", P::CheckBox, "bool"),
      P::make("Write Binary Vtk File", "WriteBinaryVTKFiles", P::CheckBox, "bool"),
      P::make("Write Conformal Mesh", "WriteConformalMesh", P::CheckBox, "bool"),
  });
}

void VeskMarchingCubes::writeFilterParameters(FilterParametersWriter* writer) {
  if (writer == nullptr) {
    return;
  }
  writer->writeIntegerValue("DeleteTempFiles", m_DeleteTempFiles ? 1 : 0);
  writer->writeIntegerValue("WriteSTLFile", m_WriteSTLFile ? 1 : 0);
  writer->writeTextValue("StlOutputDirectory", m_StlOutputDirectory);
  writer->writeTextValue("StlFilePrefix", m_StlFilePrefix);
  writer->writeTextValue("VtkOutputFile", m_VtkOutputFile);
  writer->writeIntegerValue("WriteBinaryVTKFiles", m_WriteBinaryVTKFiles ? 1 : 0);
  writer->writeIntegerValue("WriteConformalMesh", m_WriteConformalMesh ? 1 : 0);
}

void VeskMarchingCubes::checkInputs(bool /*preflight*/, int64_t voxels, int64_t /*fields*/,
                                    int64_t /*ensembles*/) {
  setErrorCondition(0);
  m_GrainIds = nullptr;
  const std::string label = filterLabel();
  if (m_GrainIdsArrayName.empty()) {
    setErrorCondition(-300000);
    appendPipelineMessage(label,
                          "The name of the array for the Velmora" + std::string("CellData") +
                              CellData::GrainIds +
                              " was empty. Please provide a name for this array\n",
                          -300);
  }
  noteRequiredCellArray(CellData::GrainIds);
  DataContainer* container = dataContainer();
  if (container != nullptr) {
    const size_t required =
        voxels < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(voxels);
    m_GrainIds = container->getCellDataChecked<int32_t>(m_GrainIdsArrayName, required, this);
  }
  if (m_GrainIds == nullptr) {
    appendPipelineMessage(label,
                          "\nFilter " + classTag() + " requires CellData array '" +
                              m_GrainIdsArrayName + "' to already be created prior to execution.\n",
                          -300);
    setErrorCondition(-300);
  }
  if (m_WriteSTLFile) {
    if (m_StlOutputDirectory.empty()) {
      appendPipelineMessage(label, label + " needs the STL Output directory set", -387);
      setErrorCondition(-387);
    }
    if (m_StlFilePrefix.empty()) {
      appendPipelineMessage(label, label + " needs the STL File Prefix set", -388);
      setErrorCondition(-388);
    }
  }
  if (m_VtkOutputFile.empty()) {
    appendPipelineMessage(label, label + " needs the VTK output file set", -387);
    setErrorCondition(-387);
  }
}

void VeskMarchingCubes::Preflight() {
  setErrorCondition(0);
  if (dataContainer() == nullptr) {
    setErrorCondition(-999);
    notifyError("The DataContainer Object was NULL", -999);
    return;
  }
  checkInputs(true, 1, 1, 1);
}

void VeskMarchingCubes::execute() {
  setErrorCondition(0);
  DataContainer* container = dataContainer();
  if (container == nullptr) {
    setErrorCondition(-999);
    notifyError("The DataContainer Object was NULL", -999);
    return;
  }
  checkInputs(false, voxelCount(container->dimensions()), container->fieldCount(),
              container->ensembleCount());
  if (errorCondition() < 0) {
    return;
  }
}

}  // namespace Velmora
