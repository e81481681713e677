#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Orientation/OrientationMath.h"

namespace Velmora {
namespace {

TEST(OrientationMath, SqrtTwoOverTwoIsTheSinglePrecisionProduct) {
  EXPECT_EQ(sqrtTwoOverTwo, std::sqrt(2.0f) * 0.5f);
  EXPECT_EQ(sqrtTwoOverTwo, 0.70710677f);
}

TEST(OrientationMath, EulerMatrixOfASingleRotationAboutX) {
  Matrix3f g;
  const float half = static_cast<float>(M_PI / 2.0);
  eulerToMatrix(0.0f, half, 0.0f, g);
  const float expected[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
  for (int i = 0; i < 9; ++i) {
    EXPECT_NEAR(g.m[i], expected[i], 1e-7) << i;
  }
}

// Two independent routes to the same rotation: a wrong sign or swapped half angle in either
// shows up as a mismatch.
TEST(OrientationMath, QuaternionRouteMatchesEulerMatrix) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  for (int trial = 0; trial < 200; ++trial) {
    const float phi1 = angle(random);
    const float Phi = angle(random) / 2.0f;
    const float phi2 = angle(random);
    Matrix3f direct;
    eulerToMatrix(phi1, Phi, phi2, direct);
    Quaternionf q;
    eulerToQuaternion(q, phi1, Phi, phi2);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6);
    Matrix3f viaQuaternion;
    quaternionToMatrix(q, viaQuaternion);
    for (int i = 0; i < 9; ++i) {
      ASSERT_NEAR(direct.m[i], viaQuaternion.m[i], 2e-6) << "trial " << trial << " element " << i;
    }
  }
}

TEST(OrientationMath, QuaternionProductComposesRotations) {
  // 90 degrees about z twice is 180 degrees about z.
  const float c = static_cast<float>(std::sqrt(0.5));
  const Quaternionf quarter{0.0f, 0.0f, c, c};
  const Quaternionf half = multiplyQuaternions(quarter, quarter);
  EXPECT_NEAR(half.x, 0.0f, 1e-7);
  EXPECT_NEAR(half.y, 0.0f, 1e-7);
  EXPECT_NEAR(half.z, 1.0f, 1e-6);
  EXPECT_NEAR(half.w, 0.0f, 1e-6);
  // Order matters for non-commuting factors: x then y differs from y then x in sign of z.
  const Quaternionf aboutX{1.0f, 0.0f, 0.0f, 0.0f};
  const Quaternionf aboutY{0.0f, 1.0f, 0.0f, 0.0f};
  EXPECT_EQ(multiplyQuaternions(aboutX, aboutY).z, 1.0f);
  EXPECT_EQ(multiplyQuaternions(aboutY, aboutX).z, -1.0f);
}

TEST(OrientationMath, MatrixVectorProductMayWriteOverItsInput) {
  Matrix3f g;
  g.m[1] = 1.0f;  // x' = y
  g.m[3] = 1.0f;  // y' = x
  g.m[8] = 2.0f;
  Vector3f v{1.0f, 2.0f, 3.0f};
  multiplyMatrixVector(g, v, v);
  EXPECT_EQ(v.x, 2.0f);
  EXPECT_EQ(v.y, 1.0f);
  EXPECT_EQ(v.z, 6.0f);
}

TEST(OrientationMath, NormaliseClampsAboveOnlyAndLeavesZeroUnguarded) {
  Vector3f v{3.0f, -4.0f, 0.0f};
  normaliseVector(v);
  EXPECT_EQ(v.x, 0.6f);
  EXPECT_EQ(v.y, -0.8f);
  EXPECT_EQ(v.z, 0.0f);

  Vector3f zero{0.0f, 0.0f, 0.0f};
  normaliseVector(zero);
  EXPECT_TRUE(std::isnan(zero.x));
  EXPECT_TRUE(std::isnan(zero.z));
}

TEST(OrientationMath, SortThreeAscendingEveryOrder) {
  const float values[6][3] = {{1, 2, 3}, {1, 3, 2}, {2, 1, 3}, {2, 3, 1}, {3, 1, 2}, {3, 2, 1}};
  for (const auto& row : values) {
    Vector3f sorted;
    sortThreeAscending(row[0], row[1], row[2], sorted);
    EXPECT_EQ(sorted.x, 1.0f);
    EXPECT_EQ(sorted.y, 2.0f);
    EXPECT_EQ(sorted.z, 3.0f);
  }
  Vector3f ties;
  sortThreeAscending(2.0f, 1.0f, 2.0f, ties);
  EXPECT_EQ(ties.x, 1.0f);
  EXPECT_EQ(ties.y, 2.0f);
  EXPECT_EQ(ties.z, 2.0f);
}

}  // namespace
}  // namespace Velmora
