#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Plugins/Vorlund/Filters/MeshTextFiles.h"
#include "VelmoraLib/Common/AbstractFilter.h"

class TavoPathCheck;

namespace Velmora {

// The nodes and triangles files that a converter turns into another format, read whole and
// checked before anything is written.
struct MeshFilePair {
  std::vector<MeshTextFiles::NodeRecord> nodes;
  std::vector<MeshTextFiles::TriangleRecord> triangles;
};

// The converters' code and condition of a file parameter refused by its path check.
constexpr int32_t kConverterFileProblem = -1006;

// The path check of a converter's two inputs, to which the caller adds its outputs.
void addConverterInputs(TavoPathCheck& check, const std::string& nodesFile,
                        const std::string& trianglesFile);

// Reads both files as the converters do: the nodes file is opened and its count read and sent
// as the status "Node Count from <file> File: <count>", then the triangles file likewise, then
// the records of each by the line rule of the mesh text files. On the first problem (a file that
// cannot be opened, a bad count, a record line that is not exactly its fields, a field that does
// not convert, text after the records) the run error is reported and false returned; both
// converters give the same text for the same file.
bool readMeshFilePair(AbstractFilter& filter, const std::string& nodesFile,
                      const std::string& trianglesFile, MeshFilePair& mesh);

// A converter's run error: error condition -1 and a message with the filter's label, code -666
// and kind 5 in its message list.
void reportConverterError(AbstractFilter& filter, const std::string& text);

}  // namespace Velmora
