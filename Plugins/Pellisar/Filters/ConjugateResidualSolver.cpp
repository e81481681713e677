/*
 * Computes the Euclidean norm through the dot product, whose length comes from a, so b must hold
 * at least as many values.
 */
#include "Plugins/Pellisar/Filters/ConjugateResidualSolver.h"

#include <cmath>

namespace Velmora {

namespace DenseVector {

double dot(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  const size_t n = a.size();
  for (size_t i = 0; i < n; ++i) {
    sum += a[i] * b[i];
  }
  return sum;
}

double norm(const std::vector<double>& a) { return std::sqrt(dot(a, a)); }

}  // namespace DenseVector

}  // namespace Velmora
