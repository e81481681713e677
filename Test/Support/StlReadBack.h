#pragma once

// A plain reader of binary STL files for the tests: the 80 header bytes, the count in bytes
// 80-83 and every whole 50-byte facet after them, whose two attribute bytes must be 0.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace testsupport {

struct StlFacet {
  float normal[3];
  float vertex[3][3];
};

struct StlFile {
  std::string header;  // the 80 header bytes
  uint32_t count = 0;  // bytes 80-83
  std::vector<StlFacet> facets;
  size_t size = 0;
};

inline StlFile readStl(const std::string& path) {
  const std::string bytes = readFile(path);
  const auto little32 = [&bytes](size_t at) {
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  };
  const auto float32 = [&little32](size_t at) {
    const uint32_t bits = little32(at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  };
  StlFile stl;
  stl.size = bytes.size();
  if (bytes.size() < 84) {
    return stl;
  }
  stl.header = bytes.substr(0, 80);
  stl.count = little32(80);
  for (size_t at = 84; at + 50 <= bytes.size(); at += 50) {
    StlFacet f;
    for (int k = 0; k < 3; ++k) {
      f.normal[k] = float32(at + 4 * size_t(k));
      for (int v = 0; v < 3; ++v) {
        f.vertex[v][k] = float32(at + 12 + 12 * size_t(v) + 4 * size_t(k));
      }
    }
    EXPECT_EQ(bytes[at + 48], 0) << path << ", facet " << stl.facets.size();
    EXPECT_EQ(bytes[at + 49], 0) << path << ", facet " << stl.facets.size();
    stl.facets.push_back(f);
  }
  return stl;
}

}  // namespace testsupport
