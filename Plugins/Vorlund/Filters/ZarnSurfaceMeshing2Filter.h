#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "VelmoraLib/Common/AbstractFilter.h"

namespace Velmora {

class DataContainer;

// Meshes the grain boundaries of the container's int32 grain-id volume all at once into the
// nodes, edges and triangles text files. The mesh is made for a volume wrapped in negative
// grain ids; the ids are passed to the mesher as they are.
class ZarnSurfaceMeshing2Filter : public AbstractFilter {
 public:
  using Pointer = boost::shared_ptr<ZarnSurfaceMeshing2Filter>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  ~ZarnSurfaceMeshing2Filter() override;
  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  std::string filterGroup() const override;
  std::string filterLabel() const override;
  void declareFilterParameters() override;
  void writeFilterParameters(FilterParametersWriter* writer) override;
  void execute() override;
  void Preflight() override;

  // Checks the three paths (set, each a file of its own), the steps (finite, not 0, the last
  // position a float) and fetches the grain ids (voxels elements); every problem is appended to
  // the message list and the error condition is that of the last one.
  void checkInputs(bool preflight, int64_t voxels, int64_t fields, int64_t ensembles);

  std::string GrainIdsArrayName() const { return m_GrainIdsArrayName; }
  void setGrainIdsArrayName(const std::string& name) { m_GrainIdsArrayName = name; }
  std::string OutputNodesFile() const { return m_OutputNodesFile; }
  void setOutputNodesFile(const std::string& path) { m_OutputNodesFile = path; }
  std::string OutputEdgesFile() const { return m_OutputEdgesFile; }
  void setOutputEdgesFile(const std::string& path) { m_OutputEdgesFile = path; }
  std::string OutputTrianglesFile() const { return m_OutputTrianglesFile; }
  void setOutputTrianglesFile(const std::string& path) { m_OutputTrianglesFile = path; }
  float XStep() const { return m_XStep; }
  void setXStep(float step) { m_XStep = step; }
  float YStep() const { return m_YStep; }
  void setYStep(float step) { m_YStep = step; }
  float ZStep() const { return m_ZStep; }
  void setZStep(float step) { m_ZStep = step; }

 protected:
  ZarnSurfaceMeshing2Filter();

 private:
  // Codes and conditions of an output path refused by its path check, and of a step refused.
  static constexpr int32_t kFileProblem = -383;
  static constexpr int32_t kStepProblem = -384;

  void checkSteps(const DataContainer* container);

  std::string m_GrainIdsArrayName;
  std::string m_OutputNodesFile;
  std::string m_OutputEdgesFile;
  std::string m_OutputTrianglesFile;
  float m_XStep = 1.0f;
  float m_YStep = 1.0f;
  float m_ZStep = 1.0f;

  // Element storage of the grain-id cell array, borrowed from the container by checkInputs.
  int32_t* m_GrainIds = nullptr;
};

}  // namespace Velmora
