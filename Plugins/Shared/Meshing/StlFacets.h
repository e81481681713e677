#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Velmora {
namespace meshing {

// Binary STL, little-endian: an 80-byte header, the uint32 facet count at byte 80, then 50 bytes
// per facet (normal, three vertices, a zero uint16 attribute).
constexpr size_t kStlHeaderSize = 80;
constexpr size_t kStlFacetSize = 50;

// The first 84 bytes of a file: the text cut or zero-padded to 80 bytes (a text of 80 bytes or
// more has no terminating zero), then the facet count.
void formatStlHeader(const std::string& text, uint32_t facetCount,
                     uint8_t header[kStlHeaderSize + 4]);

// One facet of the vertices v0, v1, v2 (x, y, z each, in that order): the unit normal of
// (v1 - v0) x (v2 - v0) in single precision (zero for a degenerate facet), the vertices and the
// zero attribute.
void formatStlFacet(const float vertices[9], uint8_t facet[kStlFacetSize]);

// Writes the facet count at byte 80 of an open file; false when the seek or the write fails.
bool storeStlFacetCount(std::FILE* file, uint32_t facetCount);

}  // namespace meshing
}  // namespace Velmora
