/*
 * Converts Bunge Euler angles to an orientation matrix, either directly or through a quaternion,
 * and supplies the vector and quaternion arithmetic that goes with it. Both routes lead to the
 * same matrix up to rounding, because the half-angle formulas and quaternionToMatrix share one
 * sign convention. The functions keep no state; results leave through reference parameters or the
 * return value.
 */
#include "Orientation/OrientationMath.h"

#include <cmath>

namespace Velmora {

namespace {

inline double d(float value) { return static_cast<double>(value); }

}  // namespace

void eulerToMatrix(float phi1, float Phi, float phi2, Matrix3f& g) {
  // Each sine and cosine is rounded to float before it enters the products; keeping them in double
  // would change the last bits of g. Three zero angles give the identity matrix.
  const float c1 = static_cast<float>(std::cos(d(phi1)));
  const float s1 = static_cast<float>(std::sin(d(phi1)));
  const float C = static_cast<float>(std::cos(d(Phi)));
  const float S = static_cast<float>(std::sin(d(Phi)));
  const float c2 = static_cast<float>(std::cos(d(phi2)));
  const float s2 = static_cast<float>(std::sin(d(phi2)));
  g.m[0] = static_cast<float>(d(c1) * d(c2) - d(s1) * d(s2) * d(C));
  g.m[1] = static_cast<float>(d(s1) * d(c2) + d(c1) * d(s2) * d(C));
  g.m[2] = static_cast<float>(d(s2) * d(S));
  g.m[3] = static_cast<float>(-d(c1) * d(s2) - d(s1) * d(c2) * d(C));
  g.m[4] = static_cast<float>(-d(s1) * d(s2) + d(c1) * d(c2) * d(C));
  g.m[5] = static_cast<float>(d(c2) * d(S));
  g.m[6] = static_cast<float>(d(s1) * d(S));
  g.m[7] = static_cast<float>(-d(c1) * d(S));
  g.m[8] = C;
}

void eulerToQuaternion(Quaternionf& q, float phi1, float Phi, float phi2) {
  // With phi1 at 90 degrees and the other angles 0, h is 0 and diff and sum are 45 degrees, so q
  // is about (0, 0, 0.7071, 0.7071). The sign is left as it comes, so w may be negative.
  const float h = static_cast<float>(d(Phi) / 2.0);
  const float diff = static_cast<float>((d(phi1) - d(phi2)) / 2.0);
  const float sum = static_cast<float>((d(phi1) + d(phi2)) / 2.0);
  q.x = static_cast<float>(std::cos(d(diff)) * std::sin(d(h)));
  q.y = static_cast<float>(std::sin(d(diff)) * std::sin(d(h)));
  q.z = static_cast<float>(std::sin(d(sum)) * std::cos(d(h)));
  q.w = static_cast<float>(std::cos(d(sum)) * std::cos(d(h)));
}

// The formulas hold for a unit quaternion; q is not normalised here, so another length generally
// gives a matrix that is no rotation.
void quaternionToMatrix(const Quaternionf& q, Matrix3f& g) {
  const double x = q.x;
  const double y = q.y;
  const double z = q.z;
  const double w = q.w;
  g.m[0] = static_cast<float>(1.0 - 2.0 * y * y - 2.0 * z * z);
  g.m[1] = static_cast<float>(2.0 * x * y + 2.0 * z * w);
  g.m[2] = static_cast<float>(2.0 * x * z - 2.0 * y * w);
  g.m[3] = static_cast<float>(2.0 * x * y - 2.0 * z * w);
  g.m[4] = static_cast<float>(1.0 - 2.0 * x * x - 2.0 * z * z);
  g.m[5] = static_cast<float>(2.0 * y * z + 2.0 * x * w);
  g.m[6] = static_cast<float>(2.0 * x * z + 2.0 * y * w);
  g.m[7] = static_cast<float>(2.0 * y * z - 2.0 * x * w);
  g.m[8] = static_cast<float>(1.0 - 2.0 * x * x - 2.0 * y * y);
}

void multiplyMatrixVector(const Matrix3f& g, const Vector3f& v, Vector3f& out) {
  const Vector3f in = v;  // out may alias v
  out.x = static_cast<float>(d(g.m[0]) * d(in.x) + d(g.m[1]) * d(in.y) + d(g.m[2]) * d(in.z));
  out.y = static_cast<float>(d(g.m[3]) * d(in.x) + d(g.m[4]) * d(in.y) + d(g.m[5]) * d(in.z));
  out.z = static_cast<float>(d(g.m[6]) * d(in.x) + d(g.m[7]) * d(in.y) + d(g.m[8]) * d(in.z));
}

void normaliseVector(Vector3f& v) {
  // (3, 0, 4) gives squared 25 and length 5, hence (0.6, 0, 0.8).
  const float squared = static_cast<float>(d(v.x) * d(v.x) + d(v.y) * d(v.y) + d(v.z) * d(v.z));
  const float length = std::sqrt(squared);  // the float overload: a single-precision root
  float* components[3] = {&v.x, &v.y, &v.z};
  for (float* component : components) {
    *component = static_cast<float>(d(*component) / d(length));
    // NaN compares false here and so passes through the clamp unchanged.
    if (*component > 1.0f) {
      *component = 1.0f;
    }
  }
}

// Three compare-and-swap steps on by-value copies: 3, 2, 1 becomes 2, 3, 1, then 2, 1, 3, then 1,
// 2, 3.
void sortThreeAscending(float a, float b, float c, Vector3f& sorted) {
  if (a > b) {
    const float t = a;
    a = b;
    b = t;
  }
  if (b > c) {
    const float t = b;
    b = c;
    c = t;
  }
  if (a > b) {
    const float t = a;
    a = b;
    b = t;
  }
  sorted.x = a;
  sorted.y = b;
  sorted.z = c;
}

// For unit quaternions, quaternionToMatrix of the product equals the matrix of h times the matrix
// of q, so the argument order matters.
Quaternionf multiplyQuaternions(const Quaternionf& q, const Quaternionf& h) {
  Quaternionf p;
  p.x = static_cast<float>(d(q.w) * d(h.x) + d(q.x) * d(h.w) + d(q.y) * d(h.z) - d(q.z) * d(h.y));
  p.y = static_cast<float>(d(q.w) * d(h.y) + d(q.y) * d(h.w) + d(q.z) * d(h.x) - d(q.x) * d(h.z));
  p.z = static_cast<float>(d(q.w) * d(h.z) + d(q.z) * d(h.w) + d(q.x) * d(h.y) - d(q.y) * d(h.x));
  p.w = static_cast<float>(d(q.w) * d(h.w) - d(q.x) * d(h.x) - d(q.y) * d(h.y) - d(q.z) * d(h.z));
  return p;
}

}  // namespace Velmora
