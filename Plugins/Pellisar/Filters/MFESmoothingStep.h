#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "Plugins/Pellisar/Filters/BlockSparseMatrix.h"
#include "Plugins/Pellisar/Filters/ConjugateResidualSolver.h"
#include "Plugins/Pellisar/Filters/MFEMesh.h"

namespace Velmora {

// Shape statistics of the triangles, from the coordinates before a step's move.
struct MFEStepStatistics {
  double largestQuality = 0.0;
  double qualitySum = 0.0;
  double angleSum = 0.0;
  double smallestAngle = 180.0;
  double largestAngle = -1.0;
};

// The linear system of one smoothing run and the work of each step on it: finite-difference
// forces of the triangles' areas and qualities (and of the triple-line lengths), a
// normal-weighted mass matrix, the solve for the node velocities and the move. Matrix and
// right-hand side are never cleared: every step adds to what the earlier ones left, and each
// solve starts from the previous velocities.
class MFESmoothingStep {
 public:
  static constexpr double ForceStep = 1e-12;
  // From here on a coordinate's unit in the last place exceeds ForceStep.
  static constexpr double ForceStepResolution = 8192.0;
  static constexpr double ConstrainedDiagonal = 1e50;
  static constexpr int SolverIterationLimit = 4000;
  static constexpr double SolverTolerance = 0.00001;

  // The step by which a coordinate is moved for its forces: ForceStep where the coordinate
  // resolves it; beyond, the coordinate's unit in the last place, the smallest step it resolves.
  static double forceStep(double coordinate);
  // The weight of the quality forces in step s of a run of S steps: from 500 + 50 / S up to 550.
  static double qualityWeight(int64_t step, int64_t steps) {
    return 500.0 + 50.0 * double(step) / double(steps);
  }

  MFESmoothingStep(MFEMesh& mesh, bool smoothTripleLines, std::ostream& console);

  // The system's pattern from the triangles, every value 0; false with a message when the
  // mesh is too large for it.
  bool buildSystem(std::string& error);
  // Adds every triangle's forces and mass, then 1 on the diagonal.
  MFEStepStatistics assemble(double qualityWeight);
  // Puts ConstrainedDiagonal on the diagonal of every coordinate whose constraint bit is set.
  void fixConstrainedRows();
  // The solver's result: 0, the iteration of convergence, or -1.
  int solve();
  // Moves every coordinate by dt times its velocity, unless that is 1 or more, or the axis is
  // fixed while nodeConstraints is on.
  void moveNodes(double dt, bool nodeConstraints);

  const std::vector<double>& rhs() const { return m_Rhs; }
  const std::vector<double>& velocity() const { return m_Velocity; }
  // The first entry that is not finite, or -1.
  static int64_t firstNonFinite(const std::vector<double>& values);

 private:
  void assembleTriangle(size_t t, double qualityWeight, MFEStepStatistics& statistics);
  void prefetchTriangle(size_t t) const;
  double tripleLineLength(size_t node) const;

  MFEMesh& m_Mesh;
  const bool m_SmoothTripleLines;
  std::ostream& m_Console;
  bool m_CoarseStepAnnounced = false;
  BlockSparseMatrix m_Matrix;
  std::vector<double> m_Rhs;
  std::vector<double> m_Velocity;
  ConjugateResidualSolver m_Solver;
};

}  // namespace Velmora
