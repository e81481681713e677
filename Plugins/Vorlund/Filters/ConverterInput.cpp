#include "Plugins/Vorlund/Filters/ConverterInput.h"

#include <string>

#include "Tavo/TavoPathCheck.h"

namespace Velmora {

void reportConverterError(AbstractFilter& filter, const std::string& text) {
  filter.setErrorCondition(-1);
  filter.appendPipelineMessage(
      PipelineMessage(filter.filterLabel(), text, -666, PipelineMessage::InputError, -1));
}

void addConverterInputs(TavoPathCheck& check, const std::string& nodesFile,
                        const std::string& trianglesFile) {
  check.addInput("NodesFile", nodesFile);
  check.addInput("TrianglesFile", trianglesFile);
}

bool readMeshFilePair(AbstractFilter& filter, const std::string& nodesFile,
                      const std::string& trianglesFile, MeshFilePair& mesh) {
  meshing::MeshTextReader nodes;
  meshing::MeshTextReader triangles;
  // Opens one file and reads its count, with the texts the converters report.
  auto openCounted = [&](meshing::MeshTextReader& reader, const std::string& path,
                         const std::string& openError, const meshing::MeshRecord& record,
                         const char* title, int64_t& count) {
    if (!reader.open(path)) {
      // The reader's error is "<path>: <why>"; the message keeps its own wording of the path.
      const std::string& error = reader.error();
      const std::string why = error.compare(0, path.size() + 2, path + ": ") == 0
                                  ? error.substr(path.size() + 2)
                                  : error;
      reportConverterError(filter, openError + path + "': " + why);
      return false;
    }
    if (!reader.readCount(record, count)) {
      reportConverterError(filter, reader.error());
      return false;
    }
    filter.notifyStatus(std::string(title) + " Count from " + path +
                        " File: " + std::to_string(count));
    return true;
  };
  int64_t nodeCount = 0;
  int64_t triangleCount = 0;
  if (!openCounted(nodes, nodesFile, "Error opening nodes file '", meshing::kNodeRecord, "Node",
                   nodeCount) ||
      !openCounted(triangles, trianglesFile, ": Error opening Triangles file '",
                   meshing::kTriangleRecord, "Triangle", triangleCount)) {
    return false;
  }
  std::string error;
  if (!MeshTextFiles::readNodes(nodes, nodeCount, mesh.nodes, error) ||
      !MeshTextFiles::readTriangles(triangles, triangleCount, mesh.triangles, error)) {
    reportConverterError(filter, error);
    return false;
  }
  return true;
}

}  // namespace Velmora
