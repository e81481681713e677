#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Plugins/Shared/Meshing/StlFacets.h"

class TavoOutputFile;

namespace Velmora {
namespace meshing {

// One grain's binary STL file, written while the volume is meshed: an 80-byte header, the
// little-endian uint32 facet count and 50 bytes per facet (normal, three vertices, a zero
// attribute). The count at bytes 80-83 is kept equal to the facets written after every append.
// The writer works on the output's written file by name, reopening it for each append, so that a
// run with thousands of grains holds no descriptor between its steps; the output's owner
// commits it.
class SMStlWriter {
 public:
  using Pointer = boost::shared_ptr<SMStlWriter>;

  static constexpr size_t HeaderSize = kStlHeaderSize;
  static constexpr size_t FacetSize = kStlFacetSize;

  // A writer whose output (made, not yet committed) holds the header and a count of 0; its
  // descriptor is closed. Empty when the header cannot be written.
  static Pointer make(int32_t grainId, TavoOutputFile& output);
  static bool matchesClassTag(const char* name);

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~SMStlWriter();

  // 0; -1 for an empty file name, -2 when the file cannot be opened.
  int32_t open(const char* mode);
  // The text cut or zero-padded to 80 bytes, then the facet count; -1 when no file is open.
  int32_t writeHeader(const std::string& text);
  // Appends n facets in one block; vertices holds n × 3 vertices of x, y, z. Each facet's normal
  // is (v1 - v0) × (v2 - v0) over its length. 0, or -1 when the file cannot be opened or not
  // every byte is written (the file is closed either way).
  int32_t appendTriangles(uint32_t n, const float* vertices);
  // Stores the facet count at byte 80; -1 when the file cannot be reopened or written.
  int32_t writeTriangleCount();
  void close();

  uint32_t triangleCount() const { return m_TriangleCount; }
  int32_t grainId() const { return m_GrainId; }
  // The file written: the output's temporary file until it is committed.
  std::string fileName() const { return m_FileName; }

  static std::string numberToText(int32_t value) { return std::to_string(value); }

 protected:
  SMStlWriter(int32_t grainId, const std::string& path);

 private:
  std::string m_FileName;
  uint32_t m_TriangleCount = 0;
  int32_t m_GrainId = 0;
  std::FILE* m_File = nullptr;
};

}  // namespace meshing
}  // namespace Velmora
