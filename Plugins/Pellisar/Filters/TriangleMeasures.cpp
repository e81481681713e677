#include "Plugins/Pellisar/Filters/TriangleMeasures.h"

#include <algorithm>
#include <cmath>

namespace Velmora {

namespace {

void difference(const double* a, const double* b, double out[3]) {
  out[0] = a[0] - b[0];
  out[1] = a[1] - b[1];
  out[2] = a[2] - b[2];
}

void cross(const double* u, const double* v, double out[3]) {
  out[0] = u[1] * v[2] - u[2] * v[1];
  out[1] = u[2] * v[0] - u[0] * v[2];
  out[2] = u[0] * v[1] - u[1] * v[0];
}

double dot(const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

double length(const double* u) { return std::sqrt(dot(u, u)); }

// (p1 - p0) x (p2 - p0).
void edgeCross(const double* p0, const double* p1, const double* p2, double out[3]) {
  double u[3], v[3];
  difference(p1, p0, u);
  difference(p2, p0, v);
  cross(u, v, out);
}

double distance(const double* a, const double* b) {
  double d[3];
  difference(a, b, d);
  return length(d);
}

double cornerAngle(const double* corner, const double* a, const double* b) {
  double u[3], v[3];
  difference(a, corner, u);
  difference(b, corner, v);
  const double lu = length(u);
  const double lv = length(v);
  for (int k = 0; k < 3; ++k) {
    if (lu != 0.0) {
      u[k] /= lu;
    }
    if (lv != 0.0) {
      v[k] /= lv;
    }
  }
  return std::acos(std::clamp(dot(u, v), -1.0, 1.0));
}

}  // namespace

namespace TriangleMeasures {

double area(const double* p0, const double* p1, const double* p2) {
  double c[3];
  edgeCross(p0, p1, p2, c);
  return 0.5 * length(c);
}

void unitNormal(const double* p0, const double* p1, const double* p2, double normal[3]) {
  edgeCross(p0, p1, p2, normal);
  const double l = length(normal);
  if (l != 0.0) {
    normal[0] /= l;
    normal[1] /= l;
    normal[2] /= l;
  }
}

double circularity(const double* p0, const double* p1, const double* p2, double area) {
  const double a = distance(p1, p0);
  const double b = distance(p2, p1);
  const double c = distance(p0, p2);
  const double circumradius = a * b * c / (4.0 * area);
  const double semiperimeter = (a + b + c) / 2.0;
  const double inradius = area / semiperimeter;
  return circumradius / inradius;
}

double minimumAngle(const double* p0, const double* p1, const double* p2) {
  return std::min({cornerAngle(p0, p1, p2), cornerAngle(p1, p2, p0), cornerAngle(p2, p0, p1)});
}

}  // namespace TriangleMeasures

}  // namespace Velmora
