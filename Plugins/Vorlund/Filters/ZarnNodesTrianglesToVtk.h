#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "VelmoraLib/Common/AbstractFilter.h"

namespace Velmora {

struct MeshFilePair;
namespace meshing {
class BufferedFileWriter;
}

// Converts a nodes and a triangles text file of a surface mesh into one legacy VTK PolyData
// file, ASCII or big-endian binary: the nodes as points, the triangles as polygons (each written
// twice, once per grain, unless the mesh is conformal), the grains (and in binary the triangle
// ids) as cell data and the node kinds as point data. Both files are read and checked whole
// before the output is created, and it takes its name only once it is whole.
class ZarnNodesTrianglesToVtk : public AbstractFilter {
 public:
  using Pointer = boost::shared_ptr<ZarnNodesTrianglesToVtk>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  ~ZarnNodesTrianglesToVtk() override;
  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  std::string filterGroup() const override;
  std::string filterLabel() const override;
  void declareFilterParameters() override;
  void writeFilterParameters(FilterParametersWriter* writer) override;
  void execute() override;
  void Preflight() override;

  void checkInputs();

  std::string NodesFile() const { return m_NodesFile; }
  void setNodesFile(const std::string& path) { m_NodesFile = path; }
  std::string TrianglesFile() const { return m_TrianglesFile; }
  void setTrianglesFile(const std::string& path) { m_TrianglesFile = path; }
  std::string OutputVtkFile() const { return m_OutputVtkFile; }
  void setOutputVtkFile(const std::string& path) { m_OutputVtkFile = path; }
  bool WriteBinaryFile() const { return m_WriteBinaryFile; }
  void setWriteBinaryFile(bool value) { m_WriteBinaryFile = value; }
  bool WriteConformalMesh() const { return m_WriteConformalMesh; }
  void setWriteConformalMesh(bool value) { m_WriteConformalMesh = value; }

 protected:
  ZarnNodesTrianglesToVtk();

 private:
  void convert();
  void writePolyData(const MeshFilePair& mesh, meshing::BufferedFileWriter& out) const;

  std::string m_NodesFile;
  std::string m_TrianglesFile;
  std::string m_OutputVtkFile;
  bool m_WriteBinaryFile = false;
  bool m_WriteConformalMesh = true;
};

}  // namespace Velmora
