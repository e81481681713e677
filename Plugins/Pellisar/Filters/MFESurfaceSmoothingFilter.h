#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>

#include "Plugins/Pellisar/Filters/MFESmooth.h"
#include "VelmoraLib/Common/AbstractFilter.h"

namespace Velmora {

// Smooths a triangle surface mesh given as nodes, triangles and edges text files with the
// moving-finite-element engine and writes the smoothed nodes to a text file. Works on files
// only: the data container must be set but is never read.
class MFESurfaceSmoothingFilter : public AbstractFilter {
 public:
  using Pointer = boost::shared_ptr<MFESurfaceSmoothingFilter>;
  // The code of a refusal by checkFiles.
  static constexpr int32_t FileProblem = -1105;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  ~MFESurfaceSmoothingFilter() override;
  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  std::string filterGroup() const override;
  std::string filterLabel() const override;
  // A true request also stops the engine at its next cancel test.
  void requestCancel(bool value) override;
  void declareFilterParameters() override;
  void writeFilterParameters(FilterParametersWriter* writer) override;
  void execute() override;
  void Preflight() override;

  const std::string& NodesFile() const { return m_NodesFile; }
  void setNodesFile(const std::string& path) { m_NodesFile = path; }
  const std::string& TrianglesFile() const { return m_TrianglesFile; }
  void setTrianglesFile(const std::string& path) { m_TrianglesFile = path; }
  const std::string& EdgesFile() const { return m_EdgesFile; }
  void setEdgesFile(const std::string& path) { m_EdgesFile = path; }
  const std::string& OutputNodesFile() const { return m_OutputNodesFile; }
  void setOutputNodesFile(const std::string& path) { m_OutputNodesFile = path; }
  int32_t IterationSteps() const { return m_IterationSteps; }
  void setIterationSteps(int32_t steps) { m_IterationSteps = steps; }
  bool NodeConstraints() const { return m_NodeConstraints; }
  void setNodeConstraints(bool value) { m_NodeConstraints = value; }
  bool ConstrainSurfaceNodes() const { return m_ConstrainSurfaceNodes; }
  void setConstrainSurfaceNodes(bool value) { m_ConstrainSurfaceNodes = value; }
  bool ConstrainQuadPoints() const { return m_ConstrainQuadPoints; }
  void setConstrainQuadPoints(bool value) { m_ConstrainQuadPoints = value; }
  bool SmoothTripleLines() const { return m_SmoothTripleLines; }
  void setSmoothTripleLines(bool value) { m_SmoothTripleLines = value; }

  MFESmooth& engine() { return m_Engine; }

 protected:
  MFESurfaceSmoothingFilter();

  // Each empty path appends a message; the last failing test's code stays the error condition.
  // Then the files themselves are checked.
  void checkInputs();
  // Refuses, with FileProblem and one message naming the parameters, an input that is no
  // regular file, an output (the smoothed nodes or a snapshot the steps will replace) that is a
  // directory, FIFO, socket or block device, and an output that is an input or another output.
  bool checkFiles();

 private:
  std::string m_NodesFile;
  std::string m_TrianglesFile;
  std::string m_EdgesFile;
  std::string m_OutputNodesFile;
  int32_t m_IterationSteps = 0;
  bool m_NodeConstraints = true;
  bool m_ConstrainSurfaceNodes = true;
  bool m_ConstrainQuadPoints = true;
  bool m_SmoothTripleLines = true;
  MFESmooth m_Engine;
};

}  // namespace Velmora
