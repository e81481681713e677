#include "Plugins/Pellisar/Filters/MFEMeshFiles.h"

#include <limits>

#include "Plugins/Shared/Meshing/BufferedFileWriter.h"
#include "Tavo/TavoOutputFile.h"
#include "Tavo/TavoPathCheck.h"

namespace Velmora {

namespace {

using meshing::MeshTextReader;

// Room for the records to come, never more than the rest of the file can hold.
template <class T>
void reserveRecords(std::vector<T>& values, const MeshTextReader& reader,
                    const meshing::MeshRecord& record, size_t perRecord) {
  values.clear();
  values.reserve(reader.recordsToReserve(record) * perRecord);
}

// The first `count` fields of the record as 32-bit integers; false with the reader's error of
// the first that does not convert.
bool integerFields(MeshTextReader& reader, size_t count, int32_t values[], std::string& error) {
  for (size_t f = 0; f < count; ++f) {
    if (!reader.integerAt(f, values[f])) {
      error = reader.error();
      return false;
    }
  }
  return true;
}

// False with the error when node is not an id of the mesh's nodeCount nodes.
bool nodeInRange(const MeshTextReader& reader, int32_t node, size_t nodeCount, std::string& error) {
  if (node >= 0 && size_t(node) < nodeCount) {
    return true;
  }
  // The signed conversion makes an empty mesh report 0 to -1 instead of a wrapped unsigned number.
  error = reader.lineError("node id " + std::to_string(node) + " is outside 0 to " +
                           std::to_string(int64_t(nodeCount) - 1));
  return false;
}

// The reader's refusal of text after the counted records.
bool finishFile(MeshTextReader& reader, std::string& error) {
  if (!reader.finish()) {
    error = reader.error();
    return false;
  }
  return true;
}

// Ties p to q along p's triple line; false when p already has both links.
bool linkTripleLine(MFEMesh& mesh, int32_t p, int32_t q) {
  // Other node types count as success, so an edge of kind 3 may end at a node that keeps no links.
  if (!MFEMesh::isTripleLineType(mesh.types[size_t(p)])) {
    return true;
  }
  // The slots fill in order, so a set second link implies a set first one.
  int32_t* links = &mesh.tripleLinks[2 * size_t(p)];
  if (links[0] == MFEMesh::NoLink) {
    links[0] = q;
  } else if (links[1] != MFEMesh::NoLink) {
    return false;
  } else {
    links[1] = q;
  }
  return true;
}

// Reads without bounds checks, so node must already have passed nodeInRange and the links must be
// allocated.
void dumpNode(std::ostream& console, const MFEMesh& mesh, int32_t node) {
  const size_t n = size_t(node);
  const double* p = &mesh.coordinates[3 * n];
  console << "id: " << node << "\n"
          << "type: " << mesh.types[n] << "\n"
          << "triplenn1: " << mesh.tripleLinks[2 * n] << "\n"
          << "triplenn2: " << mesh.tripleLinks[2 * n + 1] << "\n"
          << "x: " << p[0] << ", " << p[1] << ", " << p[2] << "\n";
}

// One output as a new member of outputs, its bytes from body; false with openText or
// writeText followed by the path when the file cannot be made or a byte did not arrive. A
// failed member is removed at once, so that a full disk gets its room back.
template <class Body>
bool writeMember(TavoOutputSet& outputs, const std::string& path, const char* openText,
                 const char* writeText, std::string& error, Body body) {
  TavoOutputFile* output = outputs.create(path);
  meshing::BufferedFileWriter out;
  if (output == nullptr || !out.open(*output)) {
    error = openText + path;
    return false;
  }
  body(out);
  if (!out.close()) {
    output->discard();
    error = writeText + path;
    return false;
  }
  return true;
}

void writeSmoothedLayout(meshing::BufferedFileWriter& out, const MFEMesh& mesh) {
  const size_t nodes = mesh.nodeCount();
  out.putInteger(int64_t(nodes));
  out.put("\n");
  for (size_t n = 0; n < nodes; ++n) {
    const double* p = &mesh.coordinates[3 * n];
    out.put("     \t");
    out.putInteger(int64_t(n));
    out.put("\t");
    out.putInteger(mesh.types[n]);
    for (int k = 0; k < 3; ++k) {
      out.put("\t");
      out.putFixed(p[k], 6);
    }
    out.put("\n");
  }
}

void writeUcdLayout(meshing::BufferedFileWriter& out, const MFEMesh& mesh) {
  const size_t nodes = mesh.nodeCount();
  const size_t triangles = mesh.triangleCount();
  out.putInteger(int64_t(nodes));
  out.put(" ");
  out.putInteger(int64_t(triangles));
  out.put(" 2 2 0\n");
  for (size_t n = 0; n < nodes; ++n) {
    out.putInteger(int64_t(n));
    for (int k = 0; k < 3; ++k) {
      out.put(" ");
      out.putGeneral(mesh.coordinates[3 * n + size_t(k)], 6);
    }
    out.put("\n");
  }
  for (size_t t = 0; t < triangles; ++t) {
    out.putInteger(int64_t(t));
    out.put(" 0 tri");
    for (int c = 0; c < 3; ++c) {
      out.put(" ");
      out.putInteger(mesh.triangleNodes[3 * t + size_t(c)]);
    }
    out.put("\n");
  }
  out.put("2 1 1\nNode_Type, none\nNode_Constraint, none\n");
  for (size_t n = 0; n < nodes; ++n) {
    out.putInteger(int64_t(n));
    out.put(" ");
    out.putInteger(mesh.types[n]);
    out.put(" ");
    out.putInteger(mesh.constraints[n]);
    out.put("\n");
  }
  out.put("2 1 1\nminID, none\nmaxID, none\n");
  for (size_t t = 0; t < triangles; ++t) {
    out.putInteger(int64_t(t));
    out.put(" ");
    out.putInteger(mesh.triangleRegions[2 * t]);
    out.put(" ");
    out.putInteger(mesh.triangleRegions[2 * t + 1]);
    out.put("\n");
  }
}

}  // namespace

namespace MFEMeshFiles {

bool readRecordCount(MeshTextReader& reader, const meshing::MeshRecord& record, int64_t& count,
                     std::string& error) {
  if (!reader.readCount(record, count)) {
    error = reader.error();
    return false;
  }
  return true;
}

bool readNodes(MeshTextReader& reader, int64_t count, MFEMesh& mesh, std::string& error) {
  // Three rows per node are addressed with 32-bit column numbers.
  if (count > std::numeric_limits<int32_t>::max() / 3) {
    error = reader.lineError("the node count " + std::to_string(count) + " is too large");
    return false;
  }
  reserveRecords(mesh.coordinates, reader, meshing::kNodeRecord, 3);
  reserveRecords(mesh.types, reader, meshing::kNodeRecord, 1);
  for (int64_t j = 0; j < count; ++j) {
    int32_t fields[2];
    double p[3];
    if (!reader.nextRecord(meshing::kNodeRecord) || !reader.integerAt(0, fields[0]) ||
        !reader.integerAt(1, fields[1]) || !reader.realAt(2, p[0]) || !reader.realAt(3, p[1]) ||
        !reader.realAt(4, p[2])) {
      error = reader.error();
      return false;
    }
    if (fields[0] != j) {
      error =
          reader.lineError("node id " + std::to_string(fields[0]) + " where " + std::to_string(j) +
                           " was expected (ids must run from 0 in file order)");
      return false;
    }
    mesh.types.push_back(fields[1]);
    mesh.coordinates.insert(mesh.coordinates.end(), p, p + 3);
  }
  if (!finishFile(reader, error)) {
    return false;
  }
  mesh.tripleLinks.assign(2 * size_t(count), MFEMesh::NoLink);
  mesh.constraints.assign(size_t(count), 0);
  return true;
}

bool readTriangles(MeshTextReader& reader, int64_t count, MFEMesh& mesh, std::string& error) {
  const size_t nodeCount = mesh.nodeCount();
  reserveRecords(mesh.triangleNodes, reader, meshing::kTriangleRecord, 3);
  reserveRecords(mesh.triangleRegions, reader, meshing::kTriangleRecord, 2);
  for (int64_t t = 0; t < count; ++t) {
    if (!reader.nextRecord(meshing::kTriangleRecord)) {
      error = reader.error();
      return false;
    }
    int32_t fields[TriangleFields];
    if (!integerFields(reader, TriangleFields, fields, error)) {
      return false;
    }
    for (int c = 1; c <= 3; ++c) {
      if (!nodeInRange(reader, fields[c], nodeCount, error)) {
        return false;
      }
    }
    mesh.triangleNodes.insert(mesh.triangleNodes.end(), fields + 1, fields + 4);
    mesh.triangleRegions.insert(mesh.triangleRegions.end(), fields + 7, fields + 9);
  }
  return finishFile(reader, error);
}

bool readNodesAndTriangles(const std::string& nodesPath, const std::string& trianglesPath,
                           MFEMesh& mesh, std::string& error) {
  MeshTextReader nodes, triangles;
  if (!nodes.open(nodesPath) || !triangles.open(trianglesPath)) {
    error = !nodes.error().empty() ? nodes.error() : triangles.error();
    return false;
  }
  int64_t nodeCount = 0, triangleCount = 0;
  return readRecordCount(nodes, meshing::kNodeRecord, nodeCount, error) &&
         readNodes(nodes, nodeCount, mesh, error) &&
         readRecordCount(triangles, meshing::kTriangleRecord, triangleCount, error) &&
         readTriangles(triangles, triangleCount, mesh, error);
}

bool readEdges(const std::string& path, MFEMesh& mesh, std::ostream& console, std::string& error) {
  MeshTextReader reader;
  if (!reader.open(path)) {
    // A file that is there but cannot be read says why; only a missing one was not provided.
    error = tavoPathKind(path) == TavoPathKind::Missing
                ? "You have asked to Smooth Triple Lines but have not provided an Edges file."
                : "Cannot open the edges file: " + reader.error();
    return false;
  }
  int64_t count = 0;
  if (!readRecordCount(reader, meshing::kEdgeRecord, count, error)) {
    return false;
  }
  console << "Number of edges = " << count << "\n";
  const size_t nodeCount = mesh.nodeCount();
  for (int64_t e = 0; e < count; ++e) {
    if (!reader.nextRecord(meshing::kEdgeRecord)) {
      error = reader.error();
      return false;
    }
    int32_t fields[EdgeFields];
    if (!integerFields(reader, EdgeFields, fields, error)) {
      return false;
    }
    const int32_t a = fields[1];
    const int32_t b = fields[2];
    if (!nodeInRange(reader, a, nodeCount, error) || !nodeInRange(reader, b, nodeCount, error)) {
      return false;
    }
    if (fields[3] != MFEMesh::TripleLineEdge) {
      continue;
    }
    if (!linkTripleLine(mesh, a, b)) {
      dumpNode(console, mesh, a);
      console << "(1) problem - check code + input\n";
      error = reader.lineError("triple-line node " + std::to_string(a) +
                               " has a third triple-line neighbour");
      return false;
    }
    if (!linkTripleLine(mesh, b, a)) {
      console << "(2) Error: nid[1]: " << b << "\n";
      dumpNode(console, mesh, b);
      console << "(2) Error: triplenn2(nodes[nid[1]]): " << mesh.tripleLinks[2 * size_t(b) + 1]
              << "\n(2) problem - check code + input\n";
      error = reader.lineError("triple-line node " + std::to_string(b) +
                               " has a third triple-line neighbour");
      return false;
    }
  }
  if (!finishFile(reader, error)) {
    return false;
  }
  console << "... completed 1st reading edges\n";
  return true;
}

bool writeSmoothedNodes(TavoOutputSet& outputs, const std::string& path, const MFEMesh& mesh,
                        std::string& error) {
  return writeMember(outputs, path,
                     "Failed to open nodes output: ", "Failed to write nodes output: ", error,
                     [&mesh](meshing::BufferedFileWriter& out) { writeSmoothedLayout(out, mesh); });
}

bool writeUcdSnapshot(TavoOutputSet& outputs, const std::string& path, const MFEMesh& mesh,
                      std::string& error) {
  return writeMember(outputs, path, "Failed to open: ", "Failed to write: ", error,
                     [&mesh](meshing::BufferedFileWriter& out) { writeUcdLayout(out, mesh); });
}

bool commitOutputs(TavoOutputSet& outputs, std::string& error) {
  if (outputs.commitAll()) {
    return true;
  }
  error = "Failed to put the finished output in place: " + outputs.error();
  return false;
}

}  // namespace MFEMeshFiles

}  // namespace Velmora
