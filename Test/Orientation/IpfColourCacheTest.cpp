#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "Orientation/IpfColourCache.h"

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

// A lookup that differs from a stored input in the phase or in any one angle must miss, also
// when both land in the same slot; a million near twins meet every slot many times.
TEST(IpfColourCache, NearTwinsOfAStoredInputMiss) {
  IpfColourCache cache;
  std::mt19937 random(7);
  std::uniform_real_distribution<float> angle(0.0f, 6.2831853f);
  const uint8_t rgb[3] = {1, 2, 3};
  int wrongHits = 0;
  for (int i = 0; i < 250000; ++i) {
    const int32_t phase = static_cast<int32_t>(random() % 4);
    const float angles[3] = {angle(random), angle(random), angle(random)};
    cache.store(phase, angles, rgb);
    wrongHits += cache.find(phase + 1, angles) != nullptr;
    for (int k = 0; k < 3; ++k) {
      float twin[3] = {angles[0], angles[1], angles[2]};
      twin[k] = angle(random);
      wrongHits += cache.find(phase, twin) != nullptr;
    }
  }
  EXPECT_EQ(wrongHits, 0);
}

}  // namespace
}  // namespace Velmora
