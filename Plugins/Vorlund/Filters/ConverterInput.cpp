/*
 * Loads a nodes file and a triangles file into memory for the converters and turns the first
 * problem into a run error on the filter. Both files are opened and their counts read before any
 * records, so a missing triangles file is found before the nodes are loaded. The readers describe
 * a failure in reason, and the file's name is put in front of it here.
 */
#include "Plugins/Vorlund/Filters/ConverterInput.h"

#include <string>

namespace Velmora {

void reportConverterError(AbstractFilter& filter, const std::string& text) {
  filter.setErrorCondition(-1);
  filter.appendPipelineMessage(
      PipelineMessage(filter.filterLabel(), text, -666, PipelineMessage::InputError, -1));
}

bool readMeshFilePair(AbstractFilter& filter, const std::string& nodesFile,
                      const std::string& trianglesFile, MeshFilePair& mesh) {
  MeshTextFiles::MeshTextReader nodes;
  MeshTextFiles::MeshTextReader triangles;
  std::string reason;
  // Opens one file and reads its count, with the texts the converters report.
  auto openCounted = [&](MeshTextFiles::MeshTextReader& reader, const std::string& path,
                         const std::string& openError, const char* what, const char* title,
                         int64_t& count) {
    if (!reader.open(path)) {
      // Only the closing quote is added here, so openError has to end with the opening one.
      reportConverterError(filter, openError + path + "'");
      return false;
    }
    if (!reader.readCount(count, reason)) {
      reportConverterError(filter, std::string("The ") + what + " file '" + path + "' " + reason);
      return false;
    }
    filter.notifyStatus(std::string(title) + " Count from " + path +
                        " File: " + std::to_string(count));
    return true;
  };
  int64_t nodeCount = 0;
  int64_t triangleCount = 0;
  // The short circuit leaves the triangles file unopened when the nodes file fails, so one error
  // is reported, not two.
  if (!openCounted(nodes, nodesFile, "Error opening nodes file '", "nodes", "Node", nodeCount) ||
      !openCounted(triangles, trianglesFile, ": Error opening Triangles file '", "triangles",
                   "Triangle", triangleCount)) {
    return false;
  }
  if (!nodes.readNodes(nodeCount, mesh.nodes, reason)) {
    reportConverterError(filter, "The nodes file '" + nodesFile + "' " + reason);
    return false;
  }
  // The nodes are already in mesh at this point, so after a false return its contents must not be
  // taken as a complete pair.
  if (!triangles.readTriangles(triangleCount, mesh.triangles, reason)) {
    reportConverterError(filter, "The triangles file '" + trianglesFile + "' " + reason);
    return false;
  }
  return true;
}

}  // namespace Velmora
