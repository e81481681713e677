/*
 * Turns Euler angles and a reference direction into an RGB colour. The direction is rotated by the
 * orientation and reduced by symmetry to one sector: the cubic path sorts absolute components, the
 * hexagonal path tries each row of the symmetry table. Angles within the sector give red and
 * green, and blue is what remains of 1. The channels are then divided by the largest, blended with
 * white and cut to bytes. Arithmetic runs in double with casts to float between steps, so moving a
 * cast can change a resulting byte.
 */
#include "Orientation/IpfColor.h"

#include <cmath>

namespace Velmora {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kWhiteWeight = 0.85f;
constexpr float kWhiteOffset = 0.15f;
constexpr float kCubicGreenSpan = 35.26f;  // degrees between [011] and [111]
// Thirty single-precision degree steps, as a double: the width of the hexagonal triangle.
constexpr double kHexagonalTriangleWidth = 0.5235987715423107;
constexpr float kRoot3Over2 = 0.8660254f;

inline double d(float value) { return static_cast<double>(value); }

inline float degreesOf(double radians) {
  return static_cast<float>(d(static_cast<float>(radians)) * d(kRadiansToDegrees));
}

// Rounding can leave a unit component slightly above 1, for which acos would return NaN. A NaN
// input passes through unchanged.
inline float clampUnit(float value) {
  if (value < -1.0f) {
    return -1.0f;
  }
  if (value > 1.0f) {
    return 1.0f;
  }
  return value;
}

// Comparisons with NaN are false, so with r = 1 and both others NaN the maximum is still 1.
inline float channelMaximum(float r, float g, float b) {
  float m = r;
  if (r < g) {
    m = g;
  }
  if (m < b) {
    m = b;
  }
  return m;
}

// Shade of one channel relative to the brightest, whitened by 15 percent.
inline float whitenedShare(float channel, float maximum) {
  // A channel of 0 yields 0.15 and ends as byte 38, since 255 * 0.15 = 38.25; the brightest yields
  // 1 and byte 255.
  const float share = static_cast<float>(d(channel) / d(maximum));
  return static_cast<float>(d(kWhiteWeight) * d(share) + d(kWhiteOffset));
}

}  // namespace

// The first six rows turn about z in steps of 60 degrees; the last six are half turns about axes
// in the basal plane, 30 degrees apart.
const Quaternionf hexagonalSymmetryQuaternions[12] = {
    {0.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.5f, kRoot3Over2},  {0.0f, 0.0f, kRoot3Over2, 0.5f},
    {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, kRoot3Over2, -0.5f}, {0.0f, 0.0f, 0.5f, -kRoot3Over2},
    {1.0f, 0.0f, 0.0f, 0.0f}, {kRoot3Over2, 0.5f, 0.0f, 0.0f},  {0.5f, kRoot3Over2, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f}, {-0.5f, kRoot3Over2, 0.0f, 0.0f}, {-kRoot3Over2, 0.5f, 0.0f, 0.0f},
};

uint8_t colourValueToByte(double value) {
  if (std::isnan(value) || value <= 0.0) {
    return 0;
  }
  if (value >= 255.0) {
    return 255;
  }
  return static_cast<uint8_t>(value);
}

void cubicIpfRgb(float phi1, float Phi, float phi2, float refX, float refY, float refZ,
                 uint8_t* rgb, uint8_t* direction, uint8_t degrees) {
  if (degrees == 1) {
    phi1 = static_cast<float>(d(phi1) * d(kDegreesToRadians));
    Phi = static_cast<float>(d(Phi) * d(kDegreesToRadians));
    phi2 = static_cast<float>(d(phi2) * d(kDegreesToRadians));
  }
  Matrix3f g;
  eulerToMatrix(phi1, Phi, phi2, g);
  Vector3f v;
  multiplyMatrixVector(g, Vector3f{refX, refY, refZ}, v);
  Vector3f sorted;
  // Cubic symmetry makes directions equivalent when their components are permuted or change sign,
  // so the sorted absolute values stand for all of them.
  sortThreeAscending(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z), sorted);
  const float a = sorted.x;
  const float b = sorted.y;
  const float c = sorted.z;
  if (direction != nullptr) {
    direction[0] = colourValueToByte(100.0 * d(a));
    direction[1] = colourValueToByte(100.0 * d(b));
    direction[2] = colourValueToByte(100.0 * d(c));
  }

  const float s = sqrtTwoOverTwo;
  // The cosine of the angle to (0, -s, s), the normal of the plane b = c. At [001] it is 0.7071,
  // acos gives 45 degrees and red is 1; on the plane it is 0 and so is red.
  const float t1 = static_cast<float>(d(s) * d(c) - d(s) * d(b));
  const float red = static_cast<float>((90.0 - d(degreesOf(std::acos(d(t1))))) / 45.0);

  // Along a cube axis b is 0 and r is 0/0: green and blue become NaN and end as byte 0.
  const float r = static_cast<float>(d(a) / d(b));
  // (r, 1, 1) / len is where the great circle from [001] through the direction meets the plane b =
  // c. With r = 0, t2 is 1 and green takes all that red leaves; with r = 1, t2 is 0.8165, or 35.26
  // degrees, and that share goes to blue.
  const float len = static_cast<float>(std::sqrt(d(static_cast<float>(d(r) * d(r) + 2.0))));
  const float uy = static_cast<float>(1.0 / d(len));
  const float uz = static_cast<float>(1.0 / d(len));
  const float t2 = static_cast<float>(d(s) * d(uy) + d(s) * d(uz));
  const float green = static_cast<float>(
      (1.0 - d(red)) * (d(kCubicGreenSpan) - d(degreesOf(std::acos(d(t2))))) / d(kCubicGreenSpan));
  const float blue = static_cast<float>(1.0 - d(red) - d(green));

  const float m = channelMaximum(red, green, blue);
  rgb[0] = colourValueToByte(255.0 * d(whitenedShare(red, m)));
  rgb[1] = colourValueToByte(255.0 * d(whitenedShare(green, m)));
  rgb[2] = colourValueToByte(255.0 * d(whitenedShare(blue, m)));
}

void hexagonalIpfRgb(float phi1, float Phi, float phi2, float refX, float refY, float refZ,
                     uint8_t* rgb) {
  Quaternionf q;
  eulerToQuaternion(q, phi1, Phi, phi2);
  float red = 0.0f;
  float green = 0.0f;
  float blue = 0.0f;
  const Vector3f ref{refX, refY, refZ};
  for (const Quaternionf& h : hexagonalSymmetryQuaternions) {
    const Quaternionf p = multiplyQuaternions(q, h);
    Matrix3f g;
    quaternionToMatrix(p, g);
    Vector3f v;
    multiplyMatrixVector(g, ref, v);
    normaliseVector(v);
    // Opposite directions share a colour, so the lower hemisphere is folded onto the upper one.
    if (v.z < 0.0f) {
      v.x = -v.x;
      v.y = -v.y;
      v.z = -v.z;
    }
    // With no basal component w is 0/0 and alpha NaN, which fails the test below.
    Vector3f w{v.x, v.y, 0.0f};
    normaliseVector(w);
    const float alpha = static_cast<float>(std::atan2(d(w.y), d(w.x)));
    // The upper bound is exclusive, so a direction at exactly that angle is left to another row.
    if (!(d(alpha) >= 0.0 && d(alpha) < kHexagonalTriangleWidth)) {
      continue;
    }
    // For v.z = 0.5 the tilt is 60 degrees and red is 1/3; with alpha at 15 degrees, green is 2/3
    // * 15/30 = 1/3, which leaves 1/3 for blue.
    red = static_cast<float>((90.0 - d(degreesOf(std::acos(d(clampUnit(v.z)))))) / 90.0);
    green = static_cast<float>((1.0 - d(red)) *
                               (30.0 - d(degreesOf(std::acos(d(clampUnit(w.x)))))) / 30.0);
    blue = static_cast<float>(1.0 - d(red) - d(green));
  }

  const float m = channelMaximum(red, green, blue);
  // Unlike in cubicIpfRgb, the product is rounded to float before truncation, so a value just
  // below a whole number can reach it.
  rgb[0] = colourValueToByte(static_cast<float>(255.0 * d(whitenedShare(red, m))));
  rgb[1] = colourValueToByte(static_cast<float>(255.0 * d(whitenedShare(green, m))));
  rgb[2] = colourValueToByte(static_cast<float>(255.0 * d(whitenedShare(blue, m))));
}

}  // namespace Velmora
