#include "Plugins/Vorlund/Filters/ZarnNodesTrianglesToStl.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

#include "Plugins/Shared/Meshing/BufferedFileWriter.h"
#include "Plugins/Shared/Meshing/FileParameterCheck.h"
#include "Plugins/Shared/Meshing/StlFacets.h"
#include "Plugins/Vorlund/Filters/ConverterInput.h"
#include "Tavo/TavoFileSystem.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace Velmora {

namespace {

// Record index of every node id (a later record with the same id replaces the earlier one):
// a table by id where the ids are dense, as the mesher writes them, a hash map otherwise.
class NodeIdLookup {
 public:
  // Two passes: the first decides whether the ids suit a table, the second fills the table or the
  // map. Without any nodes the table is empty and find returns -1 for every id.
  explicit NodeIdLookup(const std::vector<MeshTextFiles::NodeRecord>& nodes) {
    int64_t largest = -1;
    bool dense = true;
    for (const MeshTextFiles::NodeRecord& node : nodes) {
      dense = dense && node.id >= 0;
      largest = std::max<int64_t>(largest, node.id);
    }
    // Bounds the table to about twice the number of records plus a margin, so one huge id cannot
    // force a huge allocation. With 1000 nodes, a largest id of 3023 still uses the table and 3024
    // goes to the map.
    dense = dense && largest < 2 * int64_t(nodes.size()) + 1024;
    if (dense) {
      m_Table.assign(size_t(largest + 1), -1);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
      if (dense) {
        m_Table[size_t(nodes[i].id)] = int32_t(i);
      } else {
        m_Map[nodes[i].id] = int32_t(i);
      }
    }
    m_Dense = dense;
  }
  // -1 for an id no record has.
  int32_t find(int32_t id) const {
    if (m_Dense) {
      // The sign is tested before the cast, since a negative id would turn into a very large
      // size_t. Gaps in the table hold -1, the same answer as for an id outside it.
      return id >= 0 && size_t(id) < m_Table.size() ? m_Table[size_t(id)] : -1;
    }
    const auto found = m_Map.find(id);
    return found == m_Map.end() ? -1 : found->second;
  }

 private:
  bool m_Dense = false;
  std::vector<int32_t> m_Table;
  std::unordered_map<int32_t, int32_t> m_Map;
};

}  // namespace

ZarnNodesTrianglesToStl::ZarnNodesTrianglesToStl() { declareFilterParameters(); }

ZarnNodesTrianglesToStl::~ZarnNodesTrianglesToStl() = default;

ZarnNodesTrianglesToStl::Pointer ZarnNodesTrianglesToStl::make() {
  return Pointer(new ZarnNodesTrianglesToStl());
}

// A name that is not this class's own, null included, is passed on to the base class, so the tags
// of the ancestors match too.
bool ZarnNodesTrianglesToStl::matchesClassTag(const char* name) {
  return (name != nullptr && std::strcmp(name, "ZarnNodesTrianglesToStl") == 0) ||
         AbstractFilter::matchesClassTag(name);
}

std::string ZarnNodesTrianglesToStl::classTag() const { return "ZarnNodesTrianglesToStl"; }

bool ZarnNodesTrianglesToStl::isKindOf(const char* name) const { return matchesClassTag(name); }

std::string ZarnNodesTrianglesToStl::filterGroup() const {
  return FilterGroupNames::Surface_Meshing;
}

std::string ZarnNodesTrianglesToStl::filterLabel() const { return "Zarn Nodes&Triangles To STL"; }

void ZarnNodesTrianglesToStl::declareFilterParameters() {
  using P = FilterParameter;
  setFilterParameterList({
      P::make("Nodes File", "NodesFile", P::InputFile, "string"),
      P::make("Triangles File", "TrianglesFile", P::InputFile, "string"),
      P::make("Output STL Directory", "OutputStlDirectory", P::OutputDirectory, "string"),
      P::make("Stl File Prefix", "OutputStlPrefix", P::TextLine, "string"),
  });
}

void ZarnNodesTrianglesToStl::writeFilterParameters(FilterParametersWriter* writer) {
  if (writer == nullptr) {
    return;
  }
  // The keys are the same property names that declareFilterParameters lists, and the two have to
  // stay in step.
  writer->writeTextValue("NodesFile", m_NodesFile);
  writer->writeTextValue("TrianglesFile", m_TrianglesFile);
  writer->writeTextValue("OutputStlDirectory", m_OutputStlDirectory);
  writer->writeTextValue("OutputStlPrefix", m_OutputStlPrefix);
}

void ZarnNodesTrianglesToStl::checkInputs() {
  setErrorCondition(0);
  const std::string label = filterLabel();
  // An input that is unset, or set to nothing there, fails with the condition of the first.
  const struct {
    const std::string& path;
    const char* unset;
    int32_t unsetCode;
    const char* missing;
    int32_t missingCode;
  } inputs[] = {
      {m_TrianglesFile, "Triangles file is not set correctly", -1001,
       "Triangles file does not exist", -1004},
      {m_NodesFile, "Nodes file is not set correctly", -1002, "Nodes file does not exist", -1005},
  };
  for (const auto& input : inputs) {
    if (input.path.empty()) {
      appendPipelineMessage(label, input.unset, input.unsetCode);
      setErrorCondition(input.unsetCode);
    } else if (!TAVO_FILESYSTEM_BASE_CLASS::pathExists(input.path)) {
      appendPipelineMessage(label, input.missing, input.missingCode);
      setErrorCondition(input.unsetCode);
    }
  }
  if (m_OutputStlDirectory.empty()) {
    appendPipelineMessage(label, "Stl Output Directory is Not set correctly", -1003);
    setErrorCondition(-1003);
  }
  TavoPathCheck check;
  addConverterInputs(check, m_NodesFile, m_TrianglesFile);
  // The folder is made when missing; anything else in its place cannot hold the files.
  check.addOutputFolder("OutputStlDirectory", m_OutputStlDirectory);
  acceptFileParameters(*this, check, kConverterFileProblem);
}

void ZarnNodesTrianglesToStl::Preflight() { checkInputs(); }

void ZarnNodesTrianglesToStl::execute() {
  if (dataContainer() == nullptr) {
    setErrorCondition(-999);
    notifyError("The DataContainer Object was NULL", -999);
    return;
  }
  checkInputs();
  if (errorCondition() < 0) {
    return;
  }
  // The files appear together once every one is whole; a failed run leaves no file and no folder
  // of its own.
  TavoOutputSet outputs;
  if (!outputs.makeFolder(m_OutputStlDirectory)) {
    notifyError("Error creating parent path '" + m_OutputStlDirectory + "'", -1);
    setErrorCondition(-1);
    return;
  }
  try {
    convert(outputs);
  } catch (const std::bad_alloc&) {
    reportConverterError(*this, "Not enough memory to convert '" + m_TrianglesFile + "'");
  }
}

void ZarnNodesTrianglesToStl::convert(TavoOutputSet& outputs) {
  MeshFilePair mesh;
  if (!readMeshFilePair(*this, m_NodesFile, m_TrianglesFile, mesh)) {
    return;
  }
  // Every node id of a triangle must name a node record; the ids become record indices.
  std::vector<int32_t> vertices(3 * mesh.triangles.size());
  {
    const NodeIdLookup lookup(mesh.nodes);
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
      for (int k = 0; k < 3; ++k) {
        const int32_t id = mesh.triangles[t].nodes[k];
        vertices[3 * t + size_t(k)] = lookup.find(id);
        if (vertices[3 * t + size_t(k)] < 0) {
          reportConverterError(*this, "Triangle record " + std::to_string(t) + " of '" +
                                          m_TrianglesFile + "' names node id " +
                                          std::to_string(id) + ", which no record of '" +
                                          m_NodesFile + "' has");
          return;
        }
      }
    }
  }

  // One pass buckets the facets by grain, in triangle order within each grain: facet 2t is
  // triangle t as wound (for its left grain), 2t + 1 the same triangle turned (right grain).
  std::vector<int32_t> grains;
  grains.reserve(2 * mesh.triangles.size());
  for (const MeshTextFiles::TriangleRecord& triangle : mesh.triangles) {
    grains.push_back(triangle.left);
    grains.push_back(triangle.right);
  }
  std::sort(grains.begin(), grains.end());
  grains.erase(std::unique(grains.begin(), grains.end()), grains.end());
  auto grainIndex = [&grains](int32_t grain) {
    return size_t(std::lower_bound(grains.begin(), grains.end(), grain) - grains.begin());
  };
  std::vector<int64_t> firstFacet(grains.size() + 1, 0);
  for (const MeshTextFiles::TriangleRecord& triangle : mesh.triangles) {
    ++firstFacet[grainIndex(triangle.left) + 1];
    if (triangle.right != triangle.left) {
      ++firstFacet[grainIndex(triangle.right) + 1];
    }
  }
  for (size_t g = 0; g < grains.size(); ++g) {
    firstFacet[g + 1] += firstFacet[g];
  }
  std::vector<int64_t> facets(size_t(firstFacet.back()));
  {
    std::vector<int64_t> next(firstFacet.begin(), firstFacet.end() - 1);
    for (size_t t = 0; t < mesh.triangles.size(); ++t) {
      const MeshTextFiles::TriangleRecord& triangle = mesh.triangles[t];
      facets[size_t(next[grainIndex(triangle.left)]++)] = 2 * int64_t(t);
      if (triangle.right != triangle.left) {
        facets[size_t(next[grainIndex(triangle.right)]++)] = 2 * int64_t(t) + 1;
      }
    }
  }
  // No grain's file may replace an input; the check is made for every file before any is made.
  TavoPathCheck inputs;
  addConverterInputs(inputs, m_NodesFile, m_TrianglesFile);
  for (int32_t grain : grains) {
    const std::string problem = inputs.outputProblem(
        "OutputStlDirectory's file for grain " + std::to_string(grain), grainFilePath(grain));
    if (!problem.empty()) {
      refuseFileParameter(*this, problem, kConverterFileProblem);
      return;
    }
  }
  for (size_t g = 0; g < grains.size(); ++g) {
    if (!writeGrainFile(outputs, grains[g], mesh, vertices, facets.data() + firstFacet[g],
                        firstFacet[g + 1] - firstFacet[g])) {
      return;
    }
  }
  if (!outputs.commitAll()) {
    notifyError("Error saving STL file " + outputs.error(), -1201);
    setErrorCondition(-1);
    return;
  }
  setErrorCondition(0);
  notifyStatus("Complete");
}

std::string ZarnNodesTrianglesToStl::grainFilePath(int32_t grain) const {
  const std::string separator =
      !m_OutputStlDirectory.empty() && m_OutputStlDirectory.back() == '/' ? "" : "/";
  return m_OutputStlDirectory + separator + m_OutputStlPrefix + std::to_string(grain) + ".stl";
}

bool ZarnNodesTrianglesToStl::writeGrainFile(TavoOutputSet& outputs, int32_t grain,
                                             const MeshFilePair& mesh,
                                             const std::vector<int32_t>& vertices,
                                             const int64_t* facets, int64_t facetCount) {
  const std::string path = grainFilePath(grain);
  // The set removes the file of a failed run; only the stream is closed here.
  auto fail = [&](FILE* file, const std::string& text, int32_t code) {
    if (file != nullptr) {
      std::fclose(file);
    }
    notifyError(text, code);
    setErrorCondition(-1);
    return false;
  };
  // Each file is written whole and closed before the next, so no descriptor stays open per grain.
  TavoOutputFile* output = outputs.create(path);
  FILE* file = output != nullptr ? output->takeStream() : nullptr;
  if (file == nullptr) {
    const std::string why = output != nullptr ? std::strerror(errno) : outputs.error();
    return fail(
        nullptr,
        "Error creating STL file '" + path + "' for grain id " + std::to_string(grain) + ": " + why,
        -1202);
  }
  std::setvbuf(file, nullptr, _IOFBF, size_t(1) << 20);
  notifyStatus("Writing STL for Grain Id " + std::to_string(grain));
  uint8_t header[meshing::kStlHeaderSize + 4];
  meshing::formatStlHeader("Velmora Generated For Grain ID " + std::to_string(grain), 0, header);
  if (std::fwrite(header, 1, sizeof(header), file) != sizeof(header)) {
    return fail(file, "Error writing the header of STL file '" + path + "'", -1201);
  }
  for (int64_t f = 0; f < facetCount; ++f) {
    const size_t t = size_t(facets[f] / 2);
    const bool turned = facets[f] % 2 == 1;
    const int32_t* ids = &vertices[3 * t];
    const MeshTextFiles::NodeRecord* v[3] = {&mesh.nodes[size_t(ids[0])],
                                             &mesh.nodes[size_t(ids[turned ? 2 : 1])],
                                             &mesh.nodes[size_t(ids[turned ? 1 : 2])]};
    const float positions[9] = {v[0]->x, v[0]->y, v[0]->z, v[1]->x, v[1]->y,
                                v[1]->z, v[2]->x, v[2]->y, v[2]->z};
    uint8_t facet[meshing::kStlFacetSize];
    meshing::formatStlFacet(positions, facet);
    const size_t written = std::fwrite(facet, 1, sizeof(facet), file);
    if (written < sizeof(facet)) {
      return fail(file,
                  "Error Writing STL File. Not enough elements written for grain id " +
                      std::to_string(grain) + " Wrote " + std::to_string(written) + " of 50.",
                  -1201);
    }
  }
  if (!meshing::storeStlFacetCount(file, uint32_t(facetCount))) {
    return fail(file, "Error writing the facet count of STL file '" + path + "'", -1201);
  }
  if (std::fclose(file) != 0) {
    return fail(nullptr, "Error writing STL file '" + path + "'", -1201);
  }
  return true;
}

}  // namespace Velmora
