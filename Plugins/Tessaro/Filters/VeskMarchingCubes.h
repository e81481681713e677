#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "VelmoraLib/Common/AbstractFilter.h"

namespace Velmora {

// Meshes the grain boundaries of the container's int32 grain-id volume two voxel layers at a
// time: each layer step appends its nodes and triangles to two temporary files, which a PolyData
// writer turns into one legacy VTK file at the end; optionally one binary STL file per grain.
// Every file is written under a temporary name and renamed onto its name only when the whole
// run has succeeded, so a failed or cancelled run leaves every earlier file as it was.
class VeskMarchingCubes : public AbstractFilter {
 public:
  using Pointer = boost::shared_ptr<VeskMarchingCubes>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  ~VeskMarchingCubes() override;
  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  std::string filterGroup() const override;
  std::string filterLabel() const override;
  void declareFilterParameters() override;
  void writeFilterParameters(FilterParametersWriter* writer) override;
  void execute() override;
  void Preflight() override;

  // Checks the parameters, the output paths and the voxel spacing, and fetches the grain ids
  // (voxels elements); every problem is appended to the message list and the error condition
  // is that of the last one.
  void checkInputs(bool preflight, int64_t voxels, int64_t fields, int64_t ensembles);

  std::string GrainIdsArrayName() const { return m_GrainIdsArrayName; }
  void setGrainIdsArrayName(const std::string& name) { m_GrainIdsArrayName = name; }
  bool DeleteTempFiles() const { return m_DeleteTempFiles; }
  void setDeleteTempFiles(bool value) { m_DeleteTempFiles = value; }
  bool WriteSTLFile() const { return m_WriteSTLFile; }
  void setWriteSTLFile(bool value) { m_WriteSTLFile = value; }
  std::string StlOutputDirectory() const { return m_StlOutputDirectory; }
  void setStlOutputDirectory(const std::string& path) { m_StlOutputDirectory = path; }
  std::string StlFilePrefix() const { return m_StlFilePrefix; }
  void setStlFilePrefix(const std::string& prefix) { m_StlFilePrefix = prefix; }
  std::string VtkOutputFile() const { return m_VtkOutputFile; }
  void setVtkOutputFile(const std::string& path) { m_VtkOutputFile = path; }
  bool WriteBinaryVTKFiles() const { return m_WriteBinaryVTKFiles; }
  void setWriteBinaryVTKFiles(bool value) { m_WriteBinaryVTKFiles = value; }
  bool WriteConformalMesh() const { return m_WriteConformalMesh; }
  void setWriteConformalMesh(bool value) { m_WriteConformalMesh = value; }

 protected:
  VeskMarchingCubes();

 private:
  class Run;

  // The folder of the temporary files and the path the temporary file of that name is made by.
  std::string temporaryFolder() const;
  std::string temporaryFilePath(const std::string& name) const;
  // The folder of the per-grain STL files.
  std::string stlFolder() const;
  // The first problem of the output paths, or of the voxel spacing; empty when there is none.
  std::string outputProblem() const;
  std::string spacingProblem() const;

  std::string m_GrainIdsArrayName;
  bool m_DeleteTempFiles = true;
  bool m_WriteSTLFile = true;
  std::string m_StlOutputDirectory;
  std::string m_StlFilePrefix;
  std::string m_VtkOutputFile;
  // The PolyData writer's own defaults.
  bool m_WriteBinaryVTKFiles = false;
  bool m_WriteConformalMesh = true;

  // Element storage of the grain-id cell array, borrowed from the container by checkInputs.
  int32_t* m_GrainIds = nullptr;
};

}  // namespace Velmora
