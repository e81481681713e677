#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <cstdio>
#include <string>

#include "VelmoraLib/Common/AbstractFilter.h"

class TavoOutputSet;

namespace Velmora {

// Turns the slice mesher's node and triangle temporary files into one legacy VTK POLYDATA
// file, ASCII or big-endian binary: nodes as points, triangles as polygons (twice, once per
// grain, when not conformal), grain labels (and in binary the triangle ids) as cell data, node
// kinds as point data. The file is written under a temporary name and renamed onto its name
// once complete; a writer given an output set makes its file in that set instead, whose owner
// commits it with the rest of its run.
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
  // The set the output joins (not owned); null: the writer commits its file itself.
  void setOutputSet(TavoOutputSet* set) { m_OutputSet = set; }

 protected:
  SMVtkPolyDataWriter();

 private:
  class Run;

  // The first problem of the file parameters (an input that is no file, an output that cannot
  // be one or would replace an input); empty when there is none.
  std::string pathProblem() const;
  // Error condition -1 and the message (origin the label, code -1, kind 5) kept in the list.
  PipelineMessage refuse(const std::string& text);

  std::string m_OutputVtkFile;
  std::string m_NodesFile;
  std::string m_TrianglesFile;
  bool m_WriteBinaryFile = false;
  bool m_WriteConformalMesh = true;
  TavoOutputSet* m_OutputSet = nullptr;
};

}  // namespace Velmora
