/*
 * Lays out the header and facets of a binary STL file in arrays of the caller, and can overwrite
 * the count in an open file once the final number of facets is known.
 */
#include "Plugins/Shared/Meshing/StlFacets.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Plugins/Shared/Meshing/ByteOrder.h"

namespace Velmora {
namespace meshing {

void formatStlHeader(const std::string& text, uint32_t facetCount,
                     uint8_t header[kStlHeaderSize + 4]) {
  std::memset(header, 0, kStlHeaderSize);
  std::memcpy(header, text.data(), std::min(text.size(), kStlHeaderSize));
  storeLittle32(header + kStlHeaderSize, facetCount);
}

void formatStlFacet(const float vertices[9], uint8_t facet[kStlFacetSize]) {
  const float* v = vertices;
  const float a[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
  const float b[3] = {v[6] - v[0], v[7] - v[1], v[8] - v[2]};
  // Edges (1,0,0) and (0,1,0) give (0,0,1): counter-clockwise vertices face the viewer.
  float normal[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                     a[0] * b[1] - a[1] * b[0]};
  const float length =
      std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
  for (float& c : normal) {
    // Without the test a degenerate facet would divide 0 by 0 and store NaN.
    c = length > 0.0f ? c / length : 0.0f;
  }
  for (int c = 0; c < 3; ++c) {
    storeLittle32(facet + 4 * c, floatBits(normal[c]));
  }
  for (int c = 0; c < 9; ++c) {
    // The normal fills bytes 0 to 11, the vertices 12 to 47.
    storeLittle32(facet + 12 + 4 * c, floatBits(v[c]));
  }
  facet[48] = facet[49] = 0;
}

bool storeStlFacetCount(std::FILE* file, uint32_t facetCount) {
  uint8_t count[4];
  storeLittle32(count, facetCount);
  // Leaves the stream at byte 84, not at its end.
  return std::fseek(file, long(kStlHeaderSize), SEEK_SET) == 0 &&
         std::fwrite(count, 1, sizeof(count), file) == sizeof(count);
}

}  // namespace meshing
}  // namespace Velmora
