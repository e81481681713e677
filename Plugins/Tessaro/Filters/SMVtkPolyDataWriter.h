#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <cstdio>
#include <string>

#include "VelmoraLib/Common/AbstractFilter.h"

namespace Velmora {

// Turns the slice mesher's node and triangle temporary files into one legacy VTK POLYDATA
// file, ASCII or big-endian binary: nodes as points, triangles as polygons (twice, once per
// grain, when not conformal), grain labels (and in binary the triangle ids) as cell data, node
// kinds as point data.
class SMVtkPolyDataWriter : public AbstractFilter {
 public:
  using Pointer = boost::shared_ptr<SMVtkPolyDataWriter>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  ~SMVtkPolyDataWriter() override;
  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  std::string filterGroup() const override;
  std::string filterLabel() const override;
  void declareFilterParameters() override;
  void writeFilterParameters(FilterParametersWriter* writer) override;
  void execute() override;
  void Preflight() override;

  std::string OutputVtkFile() const { return m_OutputVtkFile; }
  void setOutputVtkFile(const std::string& path) { m_OutputVtkFile = path; }
  std::string NodesFile() const { return m_NodesFile; }
  void setNodesFile(const std::string& path) { m_NodesFile = path; }
  std::string TrianglesFile() const { return m_TrianglesFile; }
  void setTrianglesFile(const std::string& path) { m_TrianglesFile = path; }
  bool WriteBinaryFile() const { return m_WriteBinaryFile; }
  void setWriteBinaryFile(bool value) { m_WriteBinaryFile = value; }
  bool WriteConformalMesh() const { return m_WriteConformalMesh; }
  void setWriteConformalMesh(bool value) { m_WriteConformalMesh = value; }

 protected:
  SMVtkPolyDataWriter();

 private:
  class Run;

  std::string m_OutputVtkFile;
  std::string m_NodesFile;
  std::string m_TrianglesFile;
  bool m_WriteBinaryFile = false;
  bool m_WriteConformalMesh = true;
};

}  // namespace Velmora
