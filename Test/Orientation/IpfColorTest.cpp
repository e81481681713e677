#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Orientation/IpfColor.h"

namespace Velmora {
namespace {

struct Rgb {
  int r, g, b;
};

::testing::AssertionResult sameColour(const uint8_t* actual, const Rgb& expected) {
  if (actual[0] == expected.r && actual[1] == expected.g && actual[2] == expected.b) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << int(actual[0]) << ", " << int(actual[1]) << ", " << int(actual[2])
         << ") instead of (" << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

const float kQuarter = static_cast<float>(M_PI / 4.0);
const float kHalf = static_cast<float>(M_PI / 2.0);
const float kMagic = static_cast<float>(std::atan(std::sqrt(2.0)));  // 54.7356 degrees

TEST(ColourValueToByte, NaNAndOutOfRangeAreDefined) {
  EXPECT_EQ(colourValueToByte(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(colourValueToByte(-3.5), 0);
  EXPECT_EQ(colourValueToByte(1e30), 255);
  EXPECT_EQ(colourValueToByte(254.999), 254);
  EXPECT_EQ(colourValueToByte(38.25), 38);
}

struct CubicCase {
  const char* name;
  float phi1, Phi, phi2;
  Rgb colour;
  Rgb direction;
};

TEST(CubicIpfRgb, StandardTriangleCorners) {
  const CubicCase cases[] = {
      {"[001] along a cube axis", 0.0f, 0.0f, 0.0f, {255, 0, 0}, {0, 0, 100}},
      {"[011] type", 0.0f, kQuarter, 0.0f, {38, 255, 38}, {0, 70, 70}},
      {"[111] type", 0.0f, kMagic, kQuarter, {38, 38, 255}, {57, 57, 57}},
  };
  for (const CubicCase& c : cases) {
    uint8_t rgb[3] = {1, 2, 3};
    uint8_t direction[3] = {1, 2, 3};
    cubicIpfRgb(c.phi1, c.Phi, c.phi2, 0.0f, 0.0f, 1.0f, rgb, direction, 0);
    EXPECT_TRUE(sameColour(rgb, c.colour)) << c.name;
    EXPECT_TRUE(sameColour(direction, c.direction)) << c.name;
  }
}

TEST(CubicIpfRgb, DegreesFlagConvertsWithTheSinglePrecisionFactor) {
  uint8_t inDegrees[3];
  uint8_t inRadians[3];
  cubicIpfRgb(0.0f, 45.0f, 0.0f, 0.0f, 0.0f, 1.0f, inDegrees, nullptr, 1);
  cubicIpfRgb(0.0f, static_cast<float>(0.017453292f * 45.0), 0.0f, 0.0f, 0.0f, 1.0f, inRadians,
              nullptr, 0);
  EXPECT_TRUE(sameColour(inDegrees, {inRadians[0], inRadians[1], inRadians[2]}));
  EXPECT_TRUE(sameColour(inDegrees, {38, 255, 38}));
  // The same angles read as radians are a different orientation.
  uint8_t asRadians[3];
  cubicIpfRgb(0.0f, 45.0f, 0.0f, 0.0f, 0.0f, 1.0f, asRadians, nullptr, 0);
  EXPECT_FALSE(sameColour(asRadians, {38, 255, 38}));
}

// A non-unit reference makes the acos arguments leave [-1, 1]; the result is defined.
TEST(CubicIpfRgb, UnclampedArgumentsStayDefined) {
  uint8_t rgb[3];
  cubicIpfRgb(0.3f, 0.2f, 0.1f, 0.0f, 0.0f, 3.0f, rgb, nullptr, 0);
  cubicIpfRgb(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, rgb, nullptr, 0);
  EXPECT_TRUE(sameColour(rgb, {0, 0, 0}));
}

struct GoldenCase {
  float phi1, Phi, phi2;
  float refX, refY, refZ;
  Rgb colour;
  Rgb direction;
};

// From ipf_reference.py, an independent rendering of the arithmetic.
const GoldenCase kCubicGolden[] = {
    {2.03470135f, 0.473906666f, 4.08994198f, 0, 0, 1, {255, 94, 218}, {26, 37, 88}},
    {0.455130607f, 1.68352294f, 2.29769135f, 1, 0, 0, {77, 86, 255}, {43, 55, 70}},
    {0.364418f, 1.59415638f, 0.235592172f, 0, 1, 0, {255, 153, 99}, {10, 34, 93}},
    {2.72467613f, 0.219457284f, 0.569966674f, 0, 0, 1, {255, 59, 86}, {11, 18, 97}},
    {2.66733265f, 2.59763265f, 0.777870655f, 1, 0, 0, {255, 101, 190}, {23, 35, 90}},
    {1.40265179f, 1.97113955f, 5.95463085f, 0, 1, 0, {255, 77, 112}, {15, 25, 95}},
    {3.62604475f, 1.24620843f, 6.13399172f, 0, 0, 1, {255, 119, 116}, {14, 31, 93}},
    {0.292687625f, 2.6969583f, 1.81966877f, 1, 0, 0, {255, 72, 44}, {1, 12, 99}},
    {0.906381428f, 0.370055228f, 1.93824852f, 0, 1, 0, {255, 49, 145}, {22, 25, 94}},
    {5.12787294f, 0.567768693f, 3.65430164f, 0, 0, 1, {220, 173, 255}, {26, 46, 84}},
    {4.01441193f, 1.1699214f, 3.44158006f, 1, 0, 0, {83, 55, 255}, {47, 52, 70}},
    {0.394514769f, 0.187242597f, 1.2940768f, 0, 1, 0, {255, 53, 86}, {12, 17, 97}},
    {4.27507925f, 1.34332085f, 1.97384489f, 0, 0, 1, {255, 124, 192}, {22, 38, 89}},
    {3.67919374f, 1.42372072f, 1.88349164f, 1, 0, 0, {145, 125, 255}, {33, 50, 79}},
    {4.99123335f, 2.19595575f, 1.53370357f, 0, 1, 0, {255, 47, 125}, {19, 22, 95}},
    {3.60921073f, 1.64995348f, 5.49865103f, 0, 0, 1, {38, 255, 70}, {7, 70, 70}},
};

TEST(CubicIpfRgb, MatchesIndependentRendering) {
  for (const GoldenCase& c : kCubicGolden) {
    uint8_t rgb[3];
    uint8_t direction[3];
    cubicIpfRgb(c.phi1, c.Phi, c.phi2, c.refX, c.refY, c.refZ, rgb, direction, 0);
    EXPECT_TRUE(sameColour(rgb, c.colour)) << c.phi1 << " " << c.Phi << " " << c.phi2;
    EXPECT_TRUE(sameColour(direction, c.direction)) << c.phi1 << " " << c.Phi << " " << c.phi2;
  }
}

TEST(HexagonalIpfRgb, EdgeOrientations) {
  uint8_t rgb[3] = {9, 9, 9};
  // Along the c axis the direction has no basal component: no row matches.
  hexagonalIpfRgb(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, rgb);
  EXPECT_TRUE(sameColour(rgb, {0, 0, 0}));
  hexagonalIpfRgb(0.0f, kHalf, 0.0f, 0.0f, 0.0f, 1.0f, rgb);
  EXPECT_TRUE(sameColour(rgb, {38, 38, 255}));
}

struct HexagonalGoldenCase {
  float phi1, Phi, phi2;
  float refX, refY, refZ;
  Rgb colour;
};

const HexagonalGoldenCase kHexagonalGolden[] = {
    {4.58324003f, 0.904583156f, 6.15862036f, 0, 0, 1, {247, 105, 255}},
    {0.741829157f, 1.31357157f, 4.75725698f, 1, 0, 0, {255, 174, 162}},
    {0.954946995f, 1.53612292f, 0.246346459f, 0, 1, 0, {255, 232, 180}},
    {4.198524f, 2.40197015f, 3.6004281f, 0, 0, 1, {255, 207, 62}},
    {5.50078917f, 0.985666871f, 4.36866951f, 1, 0, 0, {255, 163, 238}},
    {3.73453617f, 1.82179451f, 2.86642265f, 0, 1, 0, {255, 164, 60}},
    {5.27767324f, 2.96780324f, 2.97884774f, 0, 0, 1, {255, 46, 56}},
    {4.17299128f, 0.190598622f, 4.40760422f, 1, 0, 0, {78, 255, 166}},
    {4.0660305f, 3.11990285f, 5.16430569f, 0, 1, 0, {40, 61, 255}},
    {1.78816652f, 1.21199954f, 4.20126915f, 0, 0, 1, {103, 43, 255}},
    {0.141767055f, 1.45045853f, 1.05587912f, 1, 0, 0, {60, 255, 49}},
    {0.735734582f, 0.185210764f, 4.82695007f, 0, 1, 0, {70, 255, 159}},
    {0.812668562f, 0.777904928f, 2.45640945f, 0, 0, 1, {255, 185, 103}},
    {5.47530556f, 0.253153622f, 2.82232761f, 1, 0, 0, {70, 255, 68}},
    {3.45223284f, 2.77523208f, 5.14768696f, 0, 1, 0, {115, 255, 92}},
    {5.42857456f, 0.874685585f, 2.60938501f, 0, 0, 1, {213, 255, 41}},
};

TEST(HexagonalIpfRgb, MatchesIndependentRendering) {
  for (const HexagonalGoldenCase& c : kHexagonalGolden) {
    uint8_t rgb[3];
    hexagonalIpfRgb(c.phi1, c.Phi, c.phi2, c.refX, c.refY, c.refZ, rgb);
    EXPECT_TRUE(sameColour(rgb, c.colour)) << c.phi1 << " " << c.Phi << " " << c.phi2;
  }
}

// Symmetry-equivalent orientations share a colour: rotating the crystal by 60 degrees about c
// (phi2 + pi/3) must not change the hexagonal colour.
TEST(HexagonalIpfRgb, SixfoldRotationKeepsTheColour) {
  const float steps[] = {0.3f, 0.9f, 1.4f, 2.2f};
  for (float phi2 : steps) {
    uint8_t base[3];
    uint8_t rotated[3];
    hexagonalIpfRgb(0.4f, 1.1f, phi2, 0.0f, 0.0f, 1.0f, base);
    hexagonalIpfRgb(0.4f, 1.1f, static_cast<float>(phi2 + M_PI / 3.0), 0.0f, 0.0f, 1.0f, rotated);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(base[i], rotated[i], 1) << phi2 << " channel " << i;
    }
  }
}

}  // namespace
}  // namespace Velmora
