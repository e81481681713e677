#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "Plugins/Pellisar/Filters/TriangleMeasures.h"

namespace Velmora {
namespace {

struct TriangleCase {
  const char* name;
  double p[3][3];
  double area;
  double quality;  // NaN: any value that is not finite
  double minimumAngleDegrees;
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const TriangleCase& c, std::ostream* out) { *out << c.name; }

class TriangleMeasuresTest : public ::testing::TestWithParam<TriangleCase> {};

TEST_P(TriangleMeasuresTest, AreaQualityAndSmallestAngle) {
  const TriangleCase& c = GetParam();
  const double area = TriangleMeasures::area(c.p[0], c.p[1], c.p[2]);
  EXPECT_NEAR(area, c.area, 1e-12);
  const double quality = TriangleMeasures::circularity(c.p[0], c.p[1], c.p[2], area);
  if (std::isnan(c.quality)) {
    EXPECT_FALSE(std::isfinite(quality));
  } else {
    EXPECT_NEAR(quality, c.quality, 1e-9);
  }
  EXPECT_NEAR(TriangleMeasures::minimumAngle(c.p[0], c.p[1], c.p[2]) * 180.0 / M_PI,
              c.minimumAngleDegrees, 1e-6);
}

const double s3 = std::sqrt(3.0);
INSTANTIATE_TEST_SUITE_P(
    Cases, TriangleMeasuresTest,
    ::testing::Values(
        TriangleCase{"Equilateral", {{0, 0, 0}, {2, 0, 0}, {1, s3, 0}}, s3, 2.0, 60.0},
        // R = sqrt 2 / 2 and r = (2 - sqrt 2) / 2: Q = 1 + sqrt 2.
        TriangleCase{
            "RightIsosceles", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 0.5, 1.0 + std::sqrt(2.0), 45.0},
        TriangleCase{"TiltedEquilateral", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, s3 / 2.0, 2.0, 60.0},
        // Three points on a line: no area, no finite quality, a smallest angle of 0.
        TriangleCase{"Collinear", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, 0.0, NAN, 0.0},
        // Two corners in one place: the edge of length 0 is left as it is.
        TriangleCase{"RepeatedCorner", {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 0.0, NAN, 0.0}),
    [](const ::testing::TestParamInfo<TriangleCase>& info) { return info.param.name; });

TEST(TriangleMeasures, UnitNormalFollowsTheWindingAndStaysZeroWithoutArea) {
  const double p0[3] = {0, 0, 0}, p1[3] = {3, 0, 0}, p2[3] = {0, 5, 0};
  double n[3];
  TriangleMeasures::unitNormal(p0, p1, p2, n);
  EXPECT_EQ(n[0], 0.0);
  EXPECT_EQ(n[1], 0.0);
  EXPECT_EQ(n[2], 1.0);
  TriangleMeasures::unitNormal(p0, p2, p1, n);
  EXPECT_EQ(n[2], -1.0);
  const double q[3] = {6, 0, 0};
  TriangleMeasures::unitNormal(p0, p1, q, n);
  EXPECT_EQ(n[0], 0.0);
  EXPECT_EQ(n[1], 0.0);
  EXPECT_EQ(n[2], 0.0);
}

}  // namespace
}  // namespace Velmora
