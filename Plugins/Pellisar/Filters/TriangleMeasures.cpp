/*
 * Computes a triangle's unit normal and smallest corner angle, leaving zero-length vectors
 * undivided.
 */
#include "Plugins/Pellisar/Filters/TriangleMeasures.h"

#include <algorithm>

namespace Velmora {

namespace {

// An edge of length 0 stays a zero vector, so the dot product is 0 and the angle comes out as
// pi/2.
double cornerAngle(const double* corner, const double* a, const double* b) {
  double u[3] = {a[0] - corner[0], a[1] - corner[1], a[2] - corner[2]};
  double v[3] = {b[0] - corner[0], b[1] - corner[1], b[2] - corner[2]};
  const double lu = TriangleMeasures::length(u);
  const double lv = TriangleMeasures::length(v);
  for (int k = 0; k < 3; ++k) {
    if (lu != 0.0) {
      u[k] /= lu;
    }
    if (lv != 0.0) {
      v[k] /= lv;
    }
  }
  // Rounding can push the cosine of parallel edges just past 1, where acos would give NaN.
  return std::acos(std::clamp(u[0] * v[0] + u[1] * v[1] + u[2] * v[2], -1.0, 1.0));
}

}  // namespace

namespace TriangleMeasures {

void unitNormal(const double* p0, const double* p1, const double* p2, double normal[3]) {
  edgeCross(p0, p1, p2, normal);
  const double l = length(normal);
  if (l != 0.0) {
    normal[0] /= l;
    normal[1] /= l;
    normal[2] /= l;
  }
}

double minimumAngle(const double* p0, const double* p1, const double* p2) {
  return std::min({cornerAngle(p0, p1, p2), cornerAngle(p1, p2, p0), cornerAngle(p2, p0, p1)});
}

}  // namespace TriangleMeasures

}  // namespace Velmora
