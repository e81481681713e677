/*
 * Writes the text headers that introduce each section of a VTK file, which stay text in binary
 * mode too; the values follow through the inline methods of the class.
 */
#include "Plugins/Shared/Meshing/PolyDataSections.h"

namespace Velmora {
namespace meshing {

void PolyDataSections::beginPoints(int64_t nodes) {
  m_Out.put("# vtk DataFile Version 2.0\nData set from Velmora Surface Meshing Module\n");
  m_Out.put(m_Binary ? "BINARY\n" : "ASCII\n");
  m_Out.put("DATASET POLYDATA\nPOINTS ");
  m_Out.putInteger(nodes);
  m_Out.put(" float\n");
}

void PolyDataSections::beginPolygons(int64_t triangles) {
  const int64_t cells = cellCount(triangles);
  m_Out.put("POLYGONS ");
  m_Out.putInteger(cells);
  m_Out.put(" ");
  // Each cell is a 3 and three node indices, so 10 triangles of a non-conformal mesh give 20 cells
  // and 80 numbers.
  m_Out.putInteger(4 * cells);
  m_Out.put("\n");
}

void PolyDataSections::beginGrainIds(int64_t triangles) {
  m_Out.put("\nCELL_DATA ");
  m_Out.putInteger(cellCount(triangles));
  m_Out.put("\nSCALARS GrainID int 1\nLOOKUP_TABLE default\n");
}

// Has no CELL_DATA line of its own, so it must follow the grain ids.
void PolyDataSections::beginTriangleIds() {
  m_Out.put("\nSCALARS TriangleID int 1\nLOOKUP_TABLE default\n");
}

void PolyDataSections::beginNodeKinds(int64_t nodes) {
  m_Out.put("\nPOINT_DATA ");
  m_Out.putInteger(nodes);
  m_Out.put("\nSCALARS Node_Type int 1\nLOOKUP_TABLE default\n");
}

}  // namespace meshing
}  // namespace Velmora
