#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraLib/Common/AbstractFilter.h"

class TavoOutputSet;

namespace Velmora {

struct MeshFilePair;

// Converts a nodes and a triangles text file of a surface mesh into one binary STL file per
// grain id found in either grain column of the triangles (negative ids and 0 included): the
// triangles that border the grain, turned so that their normals point towards it. Nodes are
// found by their id field. Both files are read and checked whole before any STL file is made, and
// the files appear together once every one is written: a failed run leaves the folder as it was.
class ZarnNodesTrianglesToStl : public AbstractFilter {
 public:
  using Pointer = boost::shared_ptr<ZarnNodesTrianglesToStl>;

  static Pointer make();
  static bool matchesClassTag(const char* name);

  ~ZarnNodesTrianglesToStl() override;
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
  std::string OutputStlDirectory() const { return m_OutputStlDirectory; }
  void setOutputStlDirectory(const std::string& path) { m_OutputStlDirectory = path; }
  std::string OutputStlPrefix() const { return m_OutputStlPrefix; }
  void setOutputStlPrefix(const std::string& prefix) { m_OutputStlPrefix = prefix; }

 protected:
  ZarnNodesTrianglesToStl();

 private:
  // Reads the mesh and writes every grain's file as a member of outputs, which holds the folder
  // made for them; commits the set once every file is whole.
  void convert(TavoOutputSet& outputs);
  std::string grainFilePath(int32_t grain) const;
  // One grain's file, made as a member of outputs and closed; false after reporting a file that
  // could not be created or written.
  bool writeGrainFile(TavoOutputSet& outputs, int32_t grain, const MeshFilePair& mesh,
                      const std::vector<int32_t>& vertices, const int64_t* facets,
                      int64_t facetCount);

  std::string m_NodesFile;
  std::string m_TrianglesFile;
  std::string m_OutputStlDirectory;
  std::string m_OutputStlPrefix;
};

}  // namespace Velmora
