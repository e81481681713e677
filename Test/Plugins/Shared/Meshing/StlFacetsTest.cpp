/*
 * Tests the binary STL writer one piece at a time: the 80-byte header with the facet count behind
 * it, the facet record, and the later rewrite of the count in a file. The first two tests format
 * into byte arrays and decode fields by hand. The last one works on a real file in a temporary
 * directory, because the count is patched in place there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "Plugins/Shared/Meshing/StlFacets.h"
#include "TestSupport.h"

namespace Velmora {
namespace meshing {
namespace {

// Builds the value from the lowest byte up, so the check holds on a host of either byte order. The
// copy through memcpy avoids reading the bytes through a float pointer, which alignment and
// aliasing rules forbid.
float floatAt(const uint8_t* bytes) {
  const uint32_t bits = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                        uint32_t(bytes[3]) << 24;
  float value;
  std::memcpy(&value, &bits, sizeof(value));
  return value;
}

TEST(StlFacets, HeaderIsCutOrZeroPaddedToEightyBytes) {
  uint8_t header[kStlHeaderSize + 4];
  formatStlHeader("Grain 12", 0x01020304u, header);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 8), "Grain 12");
  for (size_t i = 8; i < kStlHeaderSize; ++i) {
    ASSERT_EQ(header[i], 0) << i;
  }
  // The count follows the header with its lowest byte first: 0x01020304 puts 04 at byte 80 and 01
  // at byte 83.
  EXPECT_EQ(header[80], 0x04);
  EXPECT_EQ(header[83], 0x01);
  formatStlHeader(std::string(80, 'x') + "tail", 0, header);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(header), 84),
            std::string(80, 'x') + std::string(4, '\0'));
}

TEST(StlFacets, FacetHoldsTheUnitNormalTheVerticesAndAZeroAttribute) {
  const struct {
    const char* name;
    float vertices[9];
    float normal[3];
  } cases[] = {
      {"CounterClockwiseInXY", {1, 1, 5, 3, 1, 5, 1, 5, 5}, {0, 0, 1}},
      {"ClockwiseInXY", {1, 1, 5, 1, 5, 5, 3, 1, 5}, {0, 0, -1}},
      {"InXZ", {0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f}, {0, -1, 0}},
      {"Degenerate", {2, 2, 2, 2, 2, 2, 4, 4, 4}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    uint8_t facet[kStlFacetSize];
    // The filler makes a byte that the formatter leaves unwritten show up, above all in the two
    // attribute bytes.
    std::memset(facet, 0xEE, sizeof(facet));
    formatStlFacet(c.vertices, facet);
    for (int k = 0; k < 3; ++k) {
      // Exact comparison works since these normals lie on an axis: edges (2, 0, 0) and (0, 4, 0)
      // give (0, 0, 8), hence (0, 0, 1).
      EXPECT_EQ(floatAt(facet + 4 * k), c.normal[k]) << c.name << " normal " << k;
    }
    for (int k = 0; k < 9; ++k) {
      EXPECT_EQ(floatAt(facet + 12 + 4 * k), c.vertices[k]) << c.name << " vertex value " << k;
    }
    EXPECT_EQ(facet[48], 0) << c.name;
    EXPECT_EQ(facet[49], 0) << c.name;
  }
  // An oblique facet: the normal is a unit vector along the cross product.
  const float oblique[9] = {0, 0, 0, 1, 2, 0, 0, 1, 3};
  uint8_t facet[kStlFacetSize];
  formatStlFacet(oblique, facet);
  const float n[3] = {floatAt(facet), floatAt(facet + 4), floatAt(facet + 8)};
  EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0f, 1e-6f);
  // Dividing by the z part cancels the unknown length, the square root of 46.
  EXPECT_NEAR(n[0] / n[2], 6.0f, 1e-5f);  // (1, 2, 0) x (0, 1, 3) = (6, -3, 1)
  EXPECT_NEAR(n[1] / n[2], -3.0f, 1e-5f);
}

TEST(StlFacets, CountIsStoredAtByteEighty) {
  testsupport::TemporaryDirectory dir;
  const std::string path = dir.file("g.stl");
  testsupport::writeFile(path, std::string(134, 'a'));
  // Mode "r+b" allows writing without truncating the existing bytes.
  std::FILE* file = std::fopen(path.c_str(), "r+b");
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(storeStlFacetCount(file, 258));
  std::fclose(file);
  const std::string bytes = testsupport::readFile(path);
  // 258 is 0x0102, stored as 02 01 00 00. The explicit length 4 keeps the zero bytes in the
  // string.
  EXPECT_EQ(bytes, std::string(80, 'a') + std::string("\x02\x01\0\0", 4) + std::string(50, 'a'));
  file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  EXPECT_FALSE(storeStlFacetCount(file, 1)) << "a file open for reading takes no count";
  std::fclose(file);
}

}  // namespace
}  // namespace meshing
}  // namespace Velmora
