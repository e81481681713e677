#include "Plugins/Vorlund/Filters/ZarnNodesTrianglesToVtk.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>

#include "Plugins/Shared/Meshing/BufferedFileWriter.h"
#include "Plugins/Vorlund/Filters/ConverterInput.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {

namespace {

// Longest "%f" of a float, with room for a separator.
constexpr size_t kFloatTextBytes = 64;

// "<text><number><tail>\n"
void writeLine(meshing::BufferedFileWriter& out, std::string_view text, int64_t number,
               std::string_view tail = "") {
  char* p = out.reserve(text.size() + tail.size() + 24);
  std::memcpy(p, text.data(), text.size());
  p = meshing::formatInteger(p + text.size(), number, 0);
  std::memcpy(p, tail.data(), tail.size());
  p += tail.size();
  *p++ = '\n';
  out.commit(p);
}

void writeFloatBits(meshing::BufferedFileWriter& out, float value) {
  uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof(bits));
  out.putBig32(bits);
}

// printf "%f" in the C locale.
char* putFixed(char* out, float value) {
  return std::to_chars(out, out + kFloatTextBytes, double(value), std::chars_format::fixed, 6).ptr;
}

void writeIntegerLine(meshing::BufferedFileWriter& out, int64_t value) {
  char* p = meshing::formatInteger(out.reserve(24), value, 0);
  *p++ = '\n';
  out.commit(p);
}

}  // namespace

ZarnNodesTrianglesToVtk::ZarnNodesTrianglesToVtk() { declareFilterParameters(); }

ZarnNodesTrianglesToVtk::~ZarnNodesTrianglesToVtk() = default;

ZarnNodesTrianglesToVtk::Pointer ZarnNodesTrianglesToVtk::make() {
  return Pointer(new ZarnNodesTrianglesToVtk());
}

bool ZarnNodesTrianglesToVtk::matchesClassTag(const char* name) {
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
  meshing::BufferedFileWriter out;
  if (!out.open(m_OutputVtkFile, "wb")) {
    reportConverterError(*this,
                         ": Error creating Triangles VTK Visualization '" + m_OutputVtkFile + "'");
    return;
  }
  writePolyData(mesh, out);
  if (!out.close()) {
    meshing::removeFailedOutput(m_OutputVtkFile);
    reportConverterError(*this,
                         ": Error writing Triangles VTK Visualization '" + m_OutputVtkFile + "'");
    return;
  }
  setErrorCondition(0);
  notifyStatus("Complete");
}

void ZarnNodesTrianglesToVtk::writePolyData(const MeshFilePair& mesh,
                                            meshing::BufferedFileWriter& out) const {
  const bool binary = m_WriteBinaryFile;
  const bool conformal = m_WriteConformalMesh;
  const int64_t points = int64_t(mesh.nodes.size());
  const int64_t cells = int64_t(mesh.triangles.size()) * (conformal ? 1 : 2);

  out.put("# vtk DataFile Version 2.0\n");
  out.put("Data set from Velmora Surface Meshing Module\n");
  out.put(binary ? "BINARY\n" : "ASCII\n");
  out.put("DATASET POLYDATA\n");
  writeLine(out, "POINTS ", points, " float");
  for (const MeshTextFiles::NodeRecord& node : mesh.nodes) {
    if (binary) {
      writeFloatBits(out, node.x);
      writeFloatBits(out, node.y);
      writeFloatBits(out, node.z);
    } else {
      char* p = out.reserve(3 * kFloatTextBytes);
      p = putFixed(p, node.x);
      *p++ = ' ';
      p = putFixed(p, node.y);
      *p++ = ' ';
      p = putFixed(p, node.z);
      *p++ = '\n';
      out.commit(p);
    }
  }

  writeLine(out, "POLYGONS ", cells, " " + std::to_string(4 * cells));
  auto writeCell = [&out, binary](int32_t a, int32_t b, int32_t c) {
    if (binary) {
      for (int32_t value : {3, a, b, c}) {
        out.putBig32(uint32_t(value));
      }
    } else {
      char* p = out.reserve(48);
      *p++ = '3';
      for (int32_t value : {a, b, c}) {
        *p++ = ' ';
        p = meshing::formatInteger(p, value, 0);
      }
      *p++ = '\n';
      out.commit(p);
    }
  };
  for (const MeshTextFiles::TriangleRecord& triangle : mesh.triangles) {
    writeCell(triangle.nodes[0], triangle.nodes[1], triangle.nodes[2]);
    if (!conformal) {
      writeCell(triangle.nodes[2], triangle.nodes[1], triangle.nodes[0]);
    }
  }

  auto writeValue = [&out, binary](int32_t value) {
    if (binary) {
      out.putBig32(uint32_t(value));
    } else {
      writeIntegerLine(out, value);
    }
  };
  // One scalar section per cell: the value of the triangle as wound, then of its turned copy.
  auto writeCellScalars = [&](const char* header, auto forward, auto turned) {
    out.put(header);
    out.put("LOOKUP_TABLE default\n");
    for (const MeshTextFiles::TriangleRecord& triangle : mesh.triangles) {
      writeValue(forward(triangle));
      if (!conformal) {
        writeValue(turned(triangle));
      }
    }
  };
  out.put("\n");
  writeLine(out, "CELL_DATA ", cells);
  writeCellScalars(
      "SCALARS GrainID int 1\n", [](const auto& t) { return t.left; },
      [](const auto& t) { return t.right; });
  if (binary) {
    out.put("\n");
    auto id = [](const auto& t) { return t.id; };
    writeCellScalars("SCALARS TriangleID int 1\n", id, id);
  }

  out.put("\n");
  writeLine(out, "POINT_DATA ", points);
  out.put("SCALARS Node_Type int 1\n");
  out.put("LOOKUP_TABLE default\n");
  for (const MeshTextFiles::NodeRecord& node : mesh.nodes) {
    writeValue(node.kind);
  }
  out.put("\n");
}

}  // namespace Velmora
