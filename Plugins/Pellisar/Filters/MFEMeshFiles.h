#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "Plugins/Pellisar/Filters/MFEMesh.h"
#include "Plugins/Shared/Meshing/MeshTextReader.h"

class TavoOutputSet;

namespace Velmora {

// Reading the nodes, triangles and edges text files into an MFEMesh by the line rule of the
// mesh text files, and writing the smoothed nodes file and the AVS UCD snapshots. Every record
// is checked before it is used: a failure returns false with one line in error naming the file
// and the line.
namespace MFEMeshFiles {

// Fields of each record.
constexpr size_t NodeFields = 5;
constexpr size_t TriangleFields = 9;
constexpr size_t EdgeFields = 8;

// The count line of a file of such records.
bool readRecordCount(meshing::MeshTextReader& reader, const meshing::MeshRecord& record,
                     int64_t& count, std::string& error);

// count lines of id, type, x, y, z, and nothing after them; the ids must be 0 to count - 1 in
// order. Fills coordinates and types; both triple-line links of every node start unset.
bool readNodes(meshing::MeshTextReader& reader, int64_t count, MFEMesh& mesh, std::string& error);

// count lines of id, three node ids, three edge ids, two grain labels, and nothing after them.
bool readTriangles(meshing::MeshTextReader& reader, int64_t count, MFEMesh& mesh,
                   std::string& error);

// A nodes and a triangles file read as above, without the edges: the mesh as the converters
// see it.
bool readNodesAndTriangles(const std::string& nodesPath, const std::string& trianglesPath,
                           MFEMesh& mesh, std::string& error);

// Lines of id, node a, node b, kind and four grain values. Links both ends of every edge of
// kind 3 along their triple line (nodes of other types stay unlinked). A triple-line node with
// a third link fails, after its diagnostics on console. Prints the edge count on console.
bool readEdges(const std::string& path, MFEMesh& mesh, std::ostream& console, std::string& error);

// The count, then per node five blanks, a tab, and id, type, x, y, z separated by tabs, the
// coordinates with six decimals. Written as a new member of outputs, which the caller commits
// once the whole run has succeeded.
bool writeSmoothedNodes(TavoOutputSet& outputs, const std::string& path, const MFEMesh& mesh,
                        std::string& error);

// The mesh as an AVS UCD ASCII file: nodes, triangles, the node data Node_Type and
// Node_Constraint, the cell data minID and maxID (the two grain labels). A new member of
// outputs, as above.
bool writeUcdSnapshot(TavoOutputSet& outputs, const std::string& path, const MFEMesh& mesh,
                      std::string& error);

// Renames every member of outputs onto its name; false with the error when one fails.
bool commitOutputs(TavoOutputSet& outputs, std::string& error);

}  // namespace MFEMeshFiles

}  // namespace Velmora
