#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "Plugins/Pellisar/Filters/MFEMesh.h"
#include "Plugins/Pellisar/Filters/MeshTextReader.h"

namespace Velmora {

// Reading the nodes, triangles and edges text files into an MFEMesh, and writing the smoothed
// nodes file and the AVS UCD snapshots. Every record is checked before it is used: a failure
// returns false with one line in error naming the file and the line.
namespace MFEMeshFiles {

// Fields a record must hold at least, which bound the records the rest of a file can hold.
constexpr int NodeFields = 5;
constexpr int TriangleFields = 9;
constexpr int EdgeFields = 8;
constexpr int RequiredEdgeFields = 4;

// The count line of a file whose records have at least minFields fields; refuses a count the
// rest of the file cannot hold, so nothing is sized from a number that was never checked.
bool readRecordCount(MeshTextReader& reader, const char* what, int minFields, int64_t& count,
                     std::string& error);

// count lines of id, type, x, y, z; the ids must be 0 to count - 1 in order. Fills coordinates
// and types; both triple-line links of every node start unset.
bool readNodes(MeshTextReader& reader, int64_t count, MFEMesh& mesh, std::string& error);

// count lines of id, three node ids, three edge ids, two grain labels.
bool readTriangles(MeshTextReader& reader, int64_t count, MFEMesh& mesh, std::string& error);

// A nodes and a triangles file read as above, without the edges: the mesh as the converters
// see it.
bool readNodesAndTriangles(const std::string& nodesPath, const std::string& trianglesPath,
                           MFEMesh& mesh, std::string& error);

// Links both ends of every edge of kind 3 along their triple line (nodes of other types stay
// unlinked). A triple-line node with a third link fails, after its diagnostics on console.
// Prints the edge count on console.
bool readEdges(const std::string& path, MFEMesh& mesh, std::ostream& console, std::string& error);

// The count, then per node five blanks, a tab, and id, type, x, y, z separated by tabs, the
// coordinates with six decimals.
bool writeSmoothedNodes(const std::string& path, const MFEMesh& mesh, std::string& error);

// The mesh as an AVS UCD ASCII file: nodes, triangles, the node data Node_Type and
// Node_Constraint, the cell data minID and maxID (the two grain labels).
bool writeUcdSnapshot(const std::string& path, const MFEMesh& mesh, std::string& error);

}  // namespace MFEMeshFiles

}  // namespace Velmora
