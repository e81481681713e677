#pragma once

#include <string>
#include <vector>

#include "Plugins/Vorlund/Filters/MeshTextFiles.h"
#include "VelmoraLib/Common/AbstractFilter.h"

namespace Velmora {

// The nodes and triangles files that a converter turns into another format, read whole and
// checked before anything is written.
struct MeshFilePair {
  std::vector<MeshTextFiles::NodeRecord> nodes;
  std::vector<MeshTextFiles::TriangleRecord> triangles;
};

// Reads both files as the converters do: the nodes file is opened and its count read and sent
// as the status "Node Count from <file> File: <count>", then the triangles file likewise, then
// the records of each. On the first problem (a file that cannot be opened, a missing or bad
// count, a missing or garbled record) the run error is reported and false returned.
bool readMeshFilePair(AbstractFilter& filter, const std::string& nodesFile,
                      const std::string& trianglesFile, MeshFilePair& mesh);

// A converter's run error: error condition -1 and a message with the filter's label, code -666
// and kind 5 in its message list.
void reportConverterError(AbstractFilter& filter, const std::string& text);

}  // namespace Velmora
