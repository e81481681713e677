#include <gtest/gtest.h>

#include <vector>

#include "Plugins/Pellisar/Filters/BlockSparseMatrix.h"
#include "Plugins/Pellisar/Filters/ConjugateResidualSolver.h"

namespace Velmora {
namespace {

// A dense symmetric matrix, enough to drive the solver.
struct DenseMatrix {
  size_t n;
  std::vector<double> values;
  size_t size() const { return n; }
  double multiply(const std::vector<double>& x, std::vector<double>& y) const {
    y.assign(n, 0.0);
    double xy = 0.0;
    for (size_t r = 0; r < n; ++r) {
      for (size_t c = 0; c < n; ++c) {
        y[r] += values[r * n + c] * x[c];
      }
      xy += x[r] * y[r];
    }
    return xy;
  }
};

// The identity of two nodes, as the smoothing system holds it.
BlockSparseMatrix identity() {
  BlockSparseMatrix m;
  std::string error;
  EXPECT_TRUE(m.buildPattern(2, {}, error));
  for (size_t node = 0; node < 2; ++node) {
    double* block = m.blockValues(m.diagonalBlock(node));
    block[0] = block[4] = block[8] = 1.0;
  }
  return m;
}

TEST(ConjugateResidualSolver, IdentityConvergesAtTheFirstIteration) {
  ConjugateResidualSolver solver;
  std::vector<double> x(6, 0.0);
  const std::vector<double> b = {1, -2, 3, 0.5, 0, 7};
  EXPECT_EQ(solver.solve(identity(), x, b, 4000, 0.00001), 1);
  EXPECT_EQ(x, b);
}

TEST(ConjugateResidualSolver, ZeroRightHandSideGivesZeroWhateverTheStart) {
  ConjugateResidualSolver solver;
  std::vector<double> x = {5, -1, 2, 3, 4, 9};
  EXPECT_EQ(solver.solve(identity(), x, std::vector<double>(6, 0.0), 4000, 0.00001), 0);
  EXPECT_EQ(x, std::vector<double>(6, 0.0));
}

TEST(ConjugateResidualSolver, SolvedStartNeedsNoIterationAndStaysUnchanged) {
  ConjugateResidualSolver solver;
  const std::vector<double> b = {1, 2, 3, 4, 5, 6};
  // A residual far below the tolerance.
  std::vector<double> x = b;
  x[0] += 1e-6;
  const std::vector<double> start = x;
  EXPECT_EQ(solver.solve(identity(), x, b, 4000, 0.00001), 0);
  EXPECT_EQ(x, start);
}

TEST(ConjugateResidualSolver, NoIterationsAllowedGivesMinusOneAndKeepsTheStart) {
  ConjugateResidualSolver solver;
  std::vector<double> x(6, 0.0);
  EXPECT_EQ(solver.solve(identity(), x, std::vector<double>(6, 1.0), 0, 0.00001), -1);
  EXPECT_EQ(x, std::vector<double>(6, 0.0));
}

TEST(ConjugateResidualSolver, SolvesASymmetricSystemToTheTolerance) {
  // Tridiagonal, diagonally dominant: 4 on the diagonal, -1 beside it.
  const size_t n = 30;
  DenseMatrix m{n, std::vector<double>(n * n, 0.0)};
  for (size_t i = 0; i < n; ++i) {
    m.values[i * n + i] = 4.0;
    if (i + 1 < n) {
      m.values[i * n + i + 1] = m.values[(i + 1) * n + i] = -1.0;
    }
  }
  std::vector<double> expected(n);
  for (size_t i = 0; i < n; ++i) {
    expected[i] = double(i % 7) - 3.0;
  }
  std::vector<double> b;
  m.multiply(expected, b);
  std::vector<double> x(n, 0.0);
  ConjugateResidualSolver solver;
  const int iterations = solver.solve(m, x, b, 4000, 1e-10);
  EXPECT_GT(iterations, 1);
  EXPECT_LE(iterations, int(n));
  for (size_t i = 0; i < n; ++i) {
    EXPECT_NEAR(x[i], expected[i], 1e-8) << i;
  }
  // Warm-started from its own answer, the solver has nothing left to do.
  EXPECT_EQ(solver.solve(m, x, b, 4000, 1e-6), 0);
}

}  // namespace
}  // namespace Velmora
