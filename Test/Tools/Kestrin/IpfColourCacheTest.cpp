#include <gtest/gtest.h>

#include <cmath>

#include "IpfColourCache.h"

namespace Velmora {
namespace {

TEST(IpfColourCache, HitsOnlyOnTheSameBits) {
  IpfColourCache cache;
  const float a[3] = {0.1f, 0.2f, 0.3f};
  const float b[3] = {0.1f, 0.2f, std::nextafter(0.3f, 1.0f)};
  const float negativeZero[3] = {-0.0f, 0.2f, 0.3f};
  const float zero[3] = {0.0f, 0.2f, 0.3f};
  const uint8_t red[3] = {255, 38, 38};
  const uint8_t blue[3] = {38, 38, 255};
  EXPECT_EQ(cache.find(1, a), nullptr);
  cache.store(1, a, red);
  ASSERT_NE(cache.find(1, a), nullptr);
  EXPECT_EQ(cache.find(1, a)[0], 255);
  EXPECT_EQ(cache.find(2, a), nullptr);  // same angles, other phase
  EXPECT_EQ(cache.find(1, b), nullptr);
  cache.store(1, zero, blue);
  EXPECT_EQ(cache.find(1, negativeZero), nullptr);
  // NaN angles compare by their bits, so a stored NaN input is found again.
  const float nan[3] = {std::nanf(""), 0.0f, 0.0f};
  cache.store(1, nan, blue);
  ASSERT_NE(cache.find(1, nan), nullptr);
  EXPECT_EQ(cache.find(1, nan)[2], 255);
}

// Many distinct inputs share slots; every hit must still be the colour of its own input.
TEST(IpfColourCache, CollidingInputsNeverReturnAnotherColour) {
  IpfColourCache cache;
  for (int i = 0; i < 20000; ++i) {
    const float angles[3] = {float(i), 0.5f, 0.25f};
    const uint8_t rgb[3] = {uint8_t(i), uint8_t(i >> 8), 7};
    cache.store(i % 3, angles, rgb);
  }
  for (int i = 0; i < 20000; ++i) {
    const float angles[3] = {float(i), 0.5f, 0.25f};
    if (const uint8_t* hit = cache.find(i % 3, angles)) {
      EXPECT_EQ(hit[0], uint8_t(i));
      EXPECT_EQ(hit[1], uint8_t(i >> 8));
    }
  }
}

}  // namespace
}  // namespace Velmora
