#pragma once

#include <cstdint>

#include "Plugins/Shared/Meshing/BufferedFileWriter.h"

namespace Velmora {
namespace meshing {

// Writes a triangle surface mesh as a legacy VTK POLYDATA file, section by section in file order,
// ASCII or big-endian binary: the nodes as points, the triangles as polygons (each followed by
// its reversed copy unless the mesh is conformal, so that both of its grains have a cell), the
// grain ids (and in a binary file the triangle ids) as cell data and the node kinds as point
// data. The caller gives the counts and then exactly that many values per section.
class PolyDataSections {
 public:
  PolyDataSections(BufferedFileWriter& out, bool binary, bool conformal)
      : m_Out(out), m_Binary(binary), m_Conformal(conformal) {}

  // Cells of the given number of triangles: two per triangle unless the mesh is conformal.
  int64_t cellCount(int64_t triangles) const { return m_Conformal ? triangles : 2 * triangles; }

  // The file header and "POINTS <nodes> float".
  void beginPoints(int64_t nodes);
  void point(float x, float y, float z) {
    if (m_Binary) {
      m_Out.putBig32(floatBits(x));
      m_Out.putBig32(floatBits(y));
      m_Out.putBig32(floatBits(z));
      return;
    }
    char* out = m_Out.reserve(3 * (kLongestFixedWithoutDecimals + 7));
    out = formatFixed(out, x, 6);
    *out++ = ' ';
    out = formatFixed(out, y, 6);
    *out++ = ' ';
    out = formatFixed(out, z, 6);
    *out++ = '\n';
    m_Out.commit(out);
  }

  // "POLYGONS <cells> <4 · cells>"
  void beginPolygons(int64_t triangles);
  void triangle(int32_t a, int32_t b, int32_t c) {
    cell(a, b, c);
    if (!m_Conformal) {
      cell(c, b, a);
    }
  }

  // An empty line, "CELL_DATA <cells>" and the header of the GrainID scalars.
  void beginGrainIds(int64_t triangles);
  // A triangle's first grain, and for its reversed copy its second.
  void grainIds(int32_t first, int32_t second) {
    value(first);
    if (!m_Conformal) {
      value(second);
    }
  }

  // Binary files only: an empty line and the header of the TriangleID scalars.
  void beginTriangleIds();
  // A reversed copy repeats its triangle's id.
  void triangleId(int32_t id) { grainIds(id, id); }

  // An empty line, "POINT_DATA <nodes>" and the header of the Node_Type scalars.
  void beginNodeKinds(int64_t nodes);
  void nodeKind(int32_t kind) { value(kind); }

  // The final line feed.
  void finish() { m_Out.put("\n"); }

 private:
  void cell(int32_t a, int32_t b, int32_t c) {
    if (m_Binary) {
      for (const int32_t v : {3, a, b, c}) {
        m_Out.putBig32(uint32_t(v));
      }
      return;
    }
    char* out = m_Out.reserve(4 * (kLongestInteger + 1));
    *out++ = '3';
    for (const int32_t v : {a, b, c}) {
      *out++ = ' ';
      out = formatInteger(out, v);
    }
    *out++ = '\n';
    m_Out.commit(out);
  }
  void value(int32_t v) {
    if (m_Binary) {
      m_Out.putBig32(uint32_t(v));
      return;
    }
    char* out = formatInteger(m_Out.reserve(kLongestInteger + 1), v);
    *out++ = '\n';
    m_Out.commit(out);
  }

  BufferedFileWriter& m_Out;
  const bool m_Binary;
  const bool m_Conformal;
};

}  // namespace meshing
}  // namespace Velmora
