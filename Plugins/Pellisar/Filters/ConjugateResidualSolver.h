#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace Velmora {

namespace DenseVector {

// Sum of a[i] * b[i] from i = 0 up.
double dot(const std::vector<double>& a, const std::vector<double>& b);
double norm(const std::vector<double>& a);

}  // namespace DenseVector

// Conjugate residual iteration for M x = b, warm-started from x. Its work vectors live as long
// as the solver, so repeated solves of one size allocate nothing. Matrix needs size() and
// multiply(x, y), which sets y = M x (sized to size()) and returns x . y summed from index 0 up.
// Each iteration makes three passes over the vectors besides its one product; every sum keeps
// its order from index 0 up, so the result is that of separate vector operations.
class ConjugateResidualSolver {
 public:
  // 0 when no iteration was needed (b = 0 sets x to 0), the iteration k at which
  // |r| / |b| < tolerance, or -1 after maxIterations (x then holds the last iterate).
  template <class Matrix>
  int solve(const Matrix& m, std::vector<double>& x, const std::vector<double>& b,
            int maxIterations, double tolerance);

 private:
  std::vector<double> m_R, m_P, m_Q, m_Z;
};

template <class Matrix>
int ConjugateResidualSolver::solve(const Matrix& m, std::vector<double>& x,
                                   const std::vector<double>& b, int maxIterations,
                                   double tolerance) {
  const size_t n = b.size();
  m.multiply(x, m_Q);
  m_R.resize(n);
  for (size_t i = 0; i < n; ++i) {
    m_R[i] = b[i] - m_Q[i];
  }
  const double nb = DenseVector::norm(b);
  const double nr = DenseVector::norm(m_R);
  if (nb == 0.0) {
    x.assign(x.size(), 0.0);
    return 0;
  }
  if (nr / nb <= tolerance) {
    return 0;
  }
  m_P = m_R;
  double rq = m.multiply(m_R, m_Q);  // r . q
  m_Z = m_Q;
  double zz = DenseVector::dot(m_Z, m_Z);
  for (int k = 1; k <= maxIterations; ++k) {
    const double rho = rq;
    const double alpha = rho / zz;
    double rr = 0.0;
    for (size_t i = 0; i < n; ++i) {
      x[i] += alpha * m_P[i];
      m_R[i] -= alpha * m_Z[i];
      rr += m_R[i] * m_R[i];
    }
    if (std::sqrt(rr) / nb < tolerance) {
      return k;
    }
    rq = m.multiply(m_R, m_Q);
    const double beta = rq / rho;
    // z follows p as M p without a second product.
    zz = 0.0;
    for (size_t i = 0; i < n; ++i) {
      m_P[i] = m_R[i] + beta * m_P[i];
      m_Z[i] = m_Q[i] + beta * m_Z[i];
      zz += m_Z[i] * m_Z[i];
    }
  }
  return -1;
}

}  // namespace Velmora
