#pragma once

#include <cmath>

namespace Velmora {

// Measures of one triangle with corners p0, p1, p2 (three doubles each), in double. The
// smoothing forces are finite differences of these, so each is evaluated in one fixed order;
// they are inline because the forces evaluate them nine times per triangle and step.
namespace TriangleMeasures {

inline double length(const double* u) { return std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]); }

// |a - b|.
inline double distance(const double* a, const double* b) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return length(d);
}

// (p1 - p0) x (p2 - p0).
inline void edgeCross(const double* p0, const double* p1, const double* p2, double out[3]) {
  const double u[3] = {p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
  const double v[3] = {p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
  out[0] = u[1] * v[2] - u[2] * v[1];
  out[1] = u[2] * v[0] - u[0] * v[2];
  out[2] = u[0] * v[1] - u[1] * v[0];
}

// Half the length of (p1 - p0) x (p2 - p0).
inline double area(const double* p0, const double* p1, const double* p2) {
  double c[3];
  edgeCross(p0, p1, p2, c);
  return 0.5 * length(c);
}

// (p1 - p0) x (p2 - p0) divided by its length; a zero vector stays zero.
void unitNormal(const double* p0, const double* p1, const double* p2, double normal[3]);

// The side lengths a = |p1 - p0|, b = |p2 - p1|, c = |p0 - p2|.
inline void sides(const double* p0, const double* p1, const double* p2, double out[3]) {
  out[0] = distance(p1, p0);
  out[1] = distance(p2, p1);
  out[2] = distance(p0, p2);
}

// Circumradius over inradius from the side lengths and the area: 2 for an equilateral
// triangle, larger is worse; infinite or NaN for an area of 0.
inline double circularityFromSides(const double side[3], double area) {
  const double circumradius = side[0] * side[1] * side[2] / (4.0 * area);
  const double semiperimeter = (side[0] + side[1] + side[2]) / 2.0;
  const double inradius = area / semiperimeter;
  return circumradius / inradius;
}

inline double circularity(const double* p0, const double* p1, const double* p2, double area) {
  double side[3];
  sides(p0, p1, p2, side);
  return circularityFromSides(side, area);
}

// The smallest corner angle in radians (each corner's cosine clamped to [-1, 1]; an edge of
// length 0 is not normalised).
double minimumAngle(const double* p0, const double* p1, const double* p2);

}  // namespace TriangleMeasures

}  // namespace Velmora
