#pragma once

#include <cstdint>

// Single-precision orientation helpers. Every stored intermediate is a float; each expression
// is evaluated in double precision before it is rounded to float on storage. Builds must keep
// -ffp-contract=off so that no fused multiply-add changes the last bit.
namespace Velmora {

struct Vector3f {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

// Row-major: m[3 * row + column].
struct Matrix3f {
  float m[9] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
};

// w is the scalar part.
struct Quaternionf {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;
};

// sqrt(2) / 2 as the single-precision product sqrtf(2) * 0.5.
constexpr float sqrtTwoOverTwo = 0.70710677f;

// Bunge Euler angles (radians) to the orientation matrix g.
void eulerToMatrix(float phi1, float Phi, float phi2, Matrix3f& g);
void eulerToQuaternion(Quaternionf& q, float phi1, float Phi, float phi2);
void quaternionToMatrix(const Quaternionf& q, Matrix3f& g);
void multiplyMatrixVector(const Matrix3f& g, const Vector3f& v, Vector3f& out);
// Components above 1 after the division are clamped to 1; a zero vector is not guarded and
// yields NaN components, which the IPF routines rely on to reject a row.
void normaliseVector(Vector3f& v);
void sortThreeAscending(float a, float b, float c, Vector3f& sorted);
// Hamilton product with q first.
Quaternionf multiplyQuaternions(const Quaternionf& q, const Quaternionf& h);

}  // namespace Velmora
