#include "Plugins/Tessaro/Filters/SMStlWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iostream>
#include <vector>

#include "Plugins/Shared/Meshing/ByteOrder.h"

namespace Velmora {
namespace meshing {

SMStlWriter::SMStlWriter(int32_t grainId, const std::string& path)
    : m_FileName(path), m_GrainId(grainId) {}

SMStlWriter::~SMStlWriter() { close(); }

SMStlWriter::Pointer SMStlWriter::make(int32_t grainId, const std::string& path) {
  Pointer writer(new SMStlWriter(grainId, path));
  if (writer->open("wb") != 0) {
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
  uint8_t header[HeaderSize + 4] = {};
  std::memcpy(header, text.data(), std::min(text.size(), HeaderSize));
  storeLittle32(header + HeaderSize, m_TriangleCount);
  return std::fwrite(header, 1, sizeof header, m_File) == sizeof header ? 0 : -1;
}

bool SMStlWriter::storeCount() {
  uint8_t count[4];
  storeLittle32(count, m_TriangleCount);
  return std::fseek(m_File, long(HeaderSize), SEEK_SET) == 0 &&
         std::fwrite(count, 1, 4, m_File) == 4;
}

int32_t SMStlWriter::appendTriangles(uint32_t n, const float* vertices) {
  if (open("r+b") != 0) {
    std::cout << "SMStlWriter: Could not open file: '" << m_FileName << "' to write the data into."
              << std::endl;
    return -1;
  }
  std::vector<uint8_t> block(size_t(n) * FacetSize, 0);
  for (uint32_t t = 0; t < n; ++t) {
    const float* v = vertices + size_t(t) * 9;
    const float a[3] = {v[3] - v[0], v[4] - v[1], v[5] - v[2]};
    const float b[3] = {v[6] - v[0], v[7] - v[1], v[8] - v[2]};
    float normal[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                       a[0] * b[1] - a[1] * b[0]};
    const float length =
        std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    for (float& c : normal) {
      c = length > 0.0f ? c / length : 0.0f;
    }
    uint8_t* facet = block.data() + size_t(t) * FacetSize;
    for (int c = 0; c < 3; ++c) {
      storeLittle32(facet + 4 * c, floatBits(normal[c]));
    }
    for (int c = 0; c < 9; ++c) {
      storeLittle32(facet + 12 + 4 * c, floatBits(v[c]));
    }
  }
  size_t done = 0;
  if (std::fseek(m_File, 0, SEEK_END) == 0) {
    done = std::fwrite(block.data(), 1, block.size(), m_File);
  }
  m_TriangleCount += uint32_t(done / FacetSize);
  const bool complete = done == block.size();
  const bool counted = storeCount();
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
  const bool counted = storeCount();
  const bool closed = std::fclose(m_File) == 0;
  m_File = nullptr;
  return counted && closed ? 0 : -1;
}

}  // namespace meshing
}  // namespace Velmora
