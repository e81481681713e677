#include "Plugins/Vorlund/Filters/ZarnNodesTrianglesToVtk.h"

#include <cstring>
#include <new>

#include "Plugins/Shared/Meshing/BufferedFileWriter.h"
#include "Plugins/Shared/Meshing/FileParameterCheck.h"
#include "Plugins/Shared/Meshing/PolyDataSections.h"
#include "Plugins/Vorlund/Filters/ConverterInput.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

ZarnNodesTrianglesToVtk::ZarnNodesTrianglesToVtk() { declareFilterParameters(); }

ZarnNodesTrianglesToVtk::~ZarnNodesTrianglesToVtk() = default;

ZarnNodesTrianglesToVtk::Pointer ZarnNodesTrianglesToVtk::make() {
  return Pointer(new ZarnNodesTrianglesToVtk());
}

bool ZarnNodesTrianglesToVtk::matchesClassTag(const char* name) {
  // The null test keeps strcmp from reading a null pointer. A null or different name goes on to
  // the base class, so tags accepted there match here too.
  return (name != nullptr && std::strcmp(name, "ZarnNodesTrianglesToVtk") == 0) ||
         AbstractFilter::matchesClassTag(name);
}

std::string ZarnNodesTrianglesToVtk::classTag() const { return "ZarnNodesTrianglesToVtk"; }

bool ZarnNodesTrianglesToVtk::isKindOf(const char* name) const { return matchesClassTag(name); }

std::string ZarnNodesTrianglesToVtk::filterGroup() const {
  return FilterGroupNames::Surface_Meshing;
}

std::string ZarnNodesTrianglesToVtk::filterLabel() const { return "Zarn Nodes&Triangles To Vtk"; }

void ZarnNodesTrianglesToVtk::declareFilterParameters() {
  using P = FilterParameter;
  // The second text of each entry is also the key in writeFilterParameters and the property name
  // in the widget, so a rename has to reach all of them.
  setFilterParameterList({
      P::make("Nodes File", "NodesFile", P::InputFile, "string"),
      P::make("Triangles File", "TrianglesFile", P::InputFile, "string"),
      P::make("Output Vtk File", "OutputVtkFile", P::OutputFile, "string"),
      P::make("Write Binary Vtk File", "WriteBinaryFile", P::CheckBox, "bool"),
      P::make("Write Conformal Mesh", "WriteConformalMesh", P::CheckBox, "bool"),
  });
}

void ZarnNodesTrianglesToVtk::writeFilterParameters(FilterParametersWriter* writer) {
  if (writer == nullptr) {
    return;
  }
  writer->writeTextValue("NodesFile", m_NodesFile);
  writer->writeTextValue("TrianglesFile", m_TrianglesFile);
  writer->writeTextValue("OutputVtkFile", m_OutputVtkFile);
  writer->writeIntegerValue("WriteBinaryFile", m_WriteBinaryFile ? 1 : 0);
  writer->writeIntegerValue("WriteConformalMesh", m_WriteConformalMesh ? 1 : 0);
}

void ZarnNodesTrianglesToVtk::checkInputs() {
  setErrorCondition(0);
  const std::string label = filterLabel();
  if (m_TrianglesFile.empty()) {
    appendPipelineMessage(label, "Triangles file is not set correctly", -1001);
    setErrorCondition(-1001);
  }
  if (m_NodesFile.empty()) {
    appendPipelineMessage(label, "Nodes file is not set correctly", -1002);
    setErrorCondition(-1002);
  }
  if (m_OutputVtkFile.empty()) {
    appendPipelineMessage(label, "Vtk Output file is Not set correctly", -1003);
    setErrorCondition(-1003);
  }
  TavoPathCheck check;
  addConverterInputs(check, m_NodesFile, m_TrianglesFile);
  check.addOutput("OutputVtkFile", m_OutputVtkFile);
  acceptFileParameters(*this, check, kConverterFileProblem);
}

void ZarnNodesTrianglesToVtk::Preflight() { checkInputs(); }

void ZarnNodesTrianglesToVtk::execute() {
  checkInputs();
  if (errorCondition() < 0) {
    return;
  }
  try {
    convert();
  } catch (const std::bad_alloc&) {
    reportConverterError(*this, "Not enough memory to convert '" + m_TrianglesFile + "'");
  }
}

void ZarnNodesTrianglesToVtk::convert() {
  MeshFilePair mesh;
  if (!readMeshFilePair(*this, m_NodesFile, m_TrianglesFile, mesh)) {
    return;
  }
  // Point indices are line positions in the nodes file.
  const int64_t points = int64_t(mesh.nodes.size());
  for (size_t t = 0; t < mesh.triangles.size(); ++t) {
    for (int32_t node : mesh.triangles[t].nodes) {
      if (node < 0 || node >= points) {
        reportConverterError(*this, "Triangle record " + std::to_string(t) + " of '" +
                                        m_TrianglesFile + "' names node " + std::to_string(node) +
                                        ", which is not among the " + std::to_string(points) +
                                        " node records of '" + m_NodesFile + "'");
        return;
      }
    }
  }
  const std::string created = ": Error creating Triangles VTK Visualization '" + m_OutputVtkFile;
  const std::string written = ": Error writing Triangles VTK Visualization '" + m_OutputVtkFile;
  TavoOutputFile output;
  if (!output.create(m_OutputVtkFile)) {
    reportConverterError(*this, created + "': " + output.error());
    return;
  }
  meshing::BufferedFileWriter out;
  if (!out.open(output)) {
    reportConverterError(*this, created + "'");
    return;
  }
  writePolyData(mesh, out);
  if (!out.close()) {
    reportConverterError(*this, written + "'");
    return;
  }
  if (!output.commit()) {
    reportConverterError(*this, written + "': " + output.error());
    return;
  }
  setErrorCondition(0);
  notifyStatus("Complete");
}

void ZarnNodesTrianglesToVtk::writePolyData(const MeshFilePair& mesh,
                                            meshing::BufferedFileWriter& out) const {
  // The loops below pass each triangle once, and the plain triangle count, whatever
  // m_WriteConformalMesh says; writing a triangle twice is left to PolyDataSections.
  meshing::PolyDataSections vtk(out, m_WriteBinaryFile, m_WriteConformalMesh);
  const int64_t points = int64_t(mesh.nodes.size());
  const int64_t triangles = int64_t(mesh.triangles.size());
  vtk.beginPoints(points);
  for (const MeshTextFiles::NodeRecord& node : mesh.nodes) {
    vtk.point(node.x, node.y, node.z);
  }
  vtk.beginPolygons(triangles);
  for (const MeshTextFiles::TriangleRecord& triangle : mesh.triangles) {
    vtk.triangle(triangle.nodes[0], triangle.nodes[1], triangle.nodes[2]);
  }
  // VTK matches cell data to polygons by position, so this loop must walk the triangles in the
  // same order as the polygon loop.
  vtk.beginGrainIds(triangles);
  for (const MeshTextFiles::TriangleRecord& triangle : mesh.triangles) {
    vtk.grainIds(triangle.left, triangle.right);
  }
  if (m_WriteBinaryFile) {
    vtk.beginTriangleIds();
    for (const MeshTextFiles::TriangleRecord& triangle : mesh.triangles) {
      vtk.triangleId(triangle.id);
    }
  }
  vtk.beginNodeKinds(points);
  for (const MeshTextFiles::NodeRecord& node : mesh.nodes) {
    vtk.nodeKind(node.kind);
  }
  vtk.finish();
}

}  // namespace Velmora
