#pragma once

#include <atomic>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace Velmora {

struct MFEMesh;

// The moving-finite-element smoothing engine. One call of smooth is one run: it reads the mesh
// files, links the triple lines, gives every node its constraint code, runs the steps (writing
// a snapshot every tenth) and writes the smoothed nodes. Progress and diagnostics go to
// standard output; no mesh is kept between runs.
class MFESmooth {
 public:
  MFESmooth();
  virtual ~MFESmooth();

  // 0 once the output nodes file is written; -1 on any failure (a mesh too large for memory
  // included) or a cancel, with the reason in errorMessage(). The snapshots and the output
  // nodes file are written under temporary names and renamed onto theirs only when the whole
  // run has succeeded: a failed or cancelled run leaves every earlier file as it was.
  int smooth(const std::string& nodesFile, const std::string& trianglesFile,
             const std::string& edgesFile, int32_t iterationSteps, bool nodeConstraints,
             bool constrainSurfaceNodes, bool constrainQuadPoints, bool smoothTripleLines,
             const std::string& outputNodesFile);

  // Stops the run at its next cancel test (after each input file and before every step). A
  // request stays set until the next run starts; it may come from another thread.
  void requestCancel() { m_Cancel = true; }
  bool cancelRequested() const { return m_Cancel; }

  bool verbose() const { return m_Verbose; }
  void setVerbose(bool value) { m_Verbose = value; }

  // Why the last run failed (one line), and whether an input or output file was the cause.
  const std::string& errorMessage() const { return m_ErrorMessage; }
  bool errorConcernsFile() const { return m_ErrorConcernsFile; }

  // Iterations the solver took in each step of the last run (-1 where it did not converge).
  const std::vector<int>& solverIterations() const { return m_SolverIterations; }

  // The output path without the extension of its last component, to which the snapshots add
  // "_<step>.inp". False when the last component is empty or only dots. multipleDots is set
  // when that component holds more than one extension (only the part before the first is kept).
  static bool snapshotBaseName(const std::string& outputNodesFile, std::string& base,
                               bool& multipleDots);
  // base + "_<step>.inp".
  static std::string snapshotName(const std::string& base, int64_t step);
  // The snapshots a run of iterationSteps steps writes that exist already, as the run names
  // them. Only these can be an input or another output: the names the run makes new are
  // distinct from each other and from the output nodes file.
  static std::vector<std::string> existingSnapshots(const std::string& outputNodesFile,
                                                    int64_t iterationSteps);

  // Per axis the smallest and largest coordinate of a mesh with at least one node.
  static void boundingBox(const MFEMesh& mesh, double minimum[3], double maximum[3]);
  // Bit k of a node's code fixes axis k. With nodeConstraints a node on a face of the box is
  // fixed on that axis (on all three with constrainSurfaceNodes); with constrainQuadPoints a
  // quadruple point on all three. Surface nodes off the box are reported on console.
  static void assignConstraintCodes(MFEMesh& mesh, const double minimum[3], const double maximum[3],
                                    bool nodeConstraints, bool constrainSurfaceNodes,
                                    bool constrainQuadPoints, std::ostream& console);

 private:
  int fail(std::ostream& console, const std::string& message, bool concernsFile);
  // The run itself; throws std::bad_alloc when the mesh or its system does not fit in memory.
  int run(std::ostream& console, const std::string& nodesFile, const std::string& trianglesFile,
          const std::string& edgesFile, int32_t iterationSteps, bool nodeConstraints,
          bool constrainSurfaceNodes, bool constrainQuadPoints, bool smoothTripleLines,
          const std::string& outputNodesFile);

  std::atomic<bool> m_Cancel{false};
  bool m_Verbose = true;
  std::string m_ErrorMessage;
  bool m_ErrorConcernsFile = false;
  std::vector<int> m_SolverIterations;
};

}  // namespace Velmora
