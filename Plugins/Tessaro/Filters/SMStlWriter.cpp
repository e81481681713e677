#include "Plugins/Tessaro/Filters/SMStlWriter.h"

#include <cstring>
#include <iostream>
#include <vector>

#include "Plugins/Shared/Meshing/StlFacets.h"
#include "Tavo/TavoOutputFile.h"

namespace Velmora {
namespace meshing {

SMStlWriter::SMStlWriter(int32_t grainId, const std::string& path)
    : m_FileName(path), m_GrainId(grainId) {}

SMStlWriter::~SMStlWriter() { close(); }

SMStlWriter::Pointer SMStlWriter::make(int32_t grainId, TavoOutputFile& output) {
  Pointer writer(new SMStlWriter(grainId, output.writtenPath()));
  writer->m_File = output.takeStream();
  if (writer->m_File == nullptr) {
    return Pointer();
  }
  const int32_t header =
      writer->writeHeader("Velmora Surface Mesh for Grain ID " + numberToText(grainId));
  const bool closed = std::fclose(writer->m_File) == 0;
  writer->m_File = nullptr;
  if (header != 0 || !closed) {
    return Pointer();
  }
  return writer;
}

bool SMStlWriter::matchesClassTag(const char* name) {
  return name != nullptr && std::strcmp(name, "SMStlWriter") == 0;
}

std::string SMStlWriter::classTag() const { return "SMStlWriter"; }

bool SMStlWriter::isKindOf(const char* name) const { return matchesClassTag(name); }

// Returns -1 for an empty path, -2 when fopen fails and 0 on success; a stream still open is
// closed first.
int32_t SMStlWriter::open(const char* mode) {
  if (m_FileName.empty()) {
    return -1;
  }
  close();
  m_File = std::fopen(m_FileName.c_str(), mode);
  return m_File == nullptr ? -2 : 0;
}

void SMStlWriter::close() {
  if (m_File != nullptr) {
    std::fclose(m_File);
    m_File = nullptr;
  }
}

int32_t SMStlWriter::writeHeader(const std::string& text) {
  if (m_File == nullptr) {
    return -1;
  }
  uint8_t header[HeaderSize + 4];
  formatStlHeader(text, m_TriangleCount, header);
  return std::fwrite(header, 1, sizeof header, m_File) == sizeof header ? 0 : -1;
}

int32_t SMStlWriter::appendTriangles(uint32_t n, const float* vertices) {
  // Mode r+b needs an existing file and keeps its contents, where wb would empty it.
  if (open("r+b") != 0) {
    std::cout << "SMStlWriter: Could not open file: '" << m_FileName << "' to write the data into."
              << std::endl;
    return -1;
  }
  std::vector<uint8_t> block(size_t(n) * FacetSize, 0);
  for (uint32_t t = 0; t < n; ++t) {
    // Each triangle takes nine floats, so triangle 2 reads floats 18 to 26.
    formatStlFacet(vertices + size_t(t) * 9, block.data() + size_t(t) * FacetSize);
  }
  size_t done = 0;
  if (std::fseek(m_File, 0, SEEK_END) == 0) {
    done = std::fwrite(block.data(), 1, block.size(), m_File);
  }
  // Only whole facets are counted: 120 bytes written at 50 per facet add 2.
  m_TriangleCount += uint32_t(done / FacetSize);
  const bool complete = done == block.size();
  const bool counted = storeStlFacetCount(m_File, m_TriangleCount);
  const bool closed = std::fclose(m_File) == 0;
  m_File = nullptr;
  if (!complete) {
    std::cout << "Error Writing STL File. Not enough elements written. Wrote " << done % FacetSize
              << " of 50." << std::endl;
  }
  return complete && counted && closed ? 0 : -1;
}

int32_t SMStlWriter::writeTriangleCount() {
  if (open("r+b") != 0) {
    return -1;
  }
  const bool counted = storeStlFacetCount(m_File, m_TriangleCount);
  const bool closed = std::fclose(m_File) == 0;
  m_File = nullptr;
  return counted && closed ? 0 : -1;
}

}  // namespace meshing
}  // namespace Velmora
