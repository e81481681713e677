/*
 * Moves a triangle mesh between text files and the flat arrays of MFEMesh. Each reader takes a
 * count line, bounds it by the bytes left, then parses and checks one record at a time before
 * storing it. Nodes have to be read first, because triangles and edges are checked against the
 * node count and edges write into the link array that readNodes sizes. A reader that fails midway
 * leaves the earlier records in the mesh, so the caller has to discard it on false. The two
 * writers put out the same arrays by position and report success once the file has closed.
 */
#include "Plugins/Pellisar/Filters/MFEMeshFiles.h"

#include <limits>

#include "Plugins/Shared/Meshing/BufferedFileWriter.h"

namespace Velmora {

namespace {

// The count has been checked against the file's size before it sizes anything.
template <class T>
void reserveRecords(std::vector<T>& values, int64_t count, size_t perRecord) {
  values.clear();
  values.reserve(size_t(count) * perRecord);
}

// Moves to record `done` of `count`; false with the reader's error, or with where the file ends.
bool nextRecordOf(MeshTextReader& reader, int64_t done, int64_t count, const char* what,
                  std::string& error) {
  // A false return covers both a read error and the plain end of the file; a non-empty reader
  // error tells them apart.
  if (reader.nextRecord()) {
    return true;
  }
  error = !reader.error().empty() ? reader.error()
                                  : reader.lineError("the file ends after " + std::to_string(done) +
                                                     " of " + std::to_string(count) + " " + what);
  return false;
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

}  // namespace

namespace MFEMeshFiles {

bool readRecordCount(MeshTextReader& reader, const char* what, int minFields, int64_t& count,
                     std::string& error) {
  if (!reader.readCount(what, std::numeric_limits<int32_t>::max(), count)) {
    error = reader.error();
    return false;
  }
  // A record of minFields single characters with their separators and line end.
  const uint64_t fitting = (reader.bytesRemaining() + 1) / uint64_t(2 * minFields);
  // Each field takes at least one character and one separator or line end, and the + 1 allows for
  // a last line without its end. Two five-field records in 19 bytes give 20 / 10 = 2, so a count
  // of 3 is refused.
  if (uint64_t(count) > fitting) {
    error = reader.lineError(std::string("the ") + what + " " + std::to_string(count) +
                             " is more than the rest of the file can hold");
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
  reserveRecords(mesh.coordinates, count, 3);
  reserveRecords(mesh.types, count, 1);
  for (int64_t j = 0; j < count; ++j) {
    if (!nextRecordOf(reader, j, count, "nodes", error)) {
      return false;
    }
    int32_t id = 0, type = 0;
    double p[3];
    // The field count is tested first, so the field reads that follow stay within the record.
    if (reader.fieldCount() != NodeFields || !reader.integerField(0, id) ||
        !reader.integerField(1, type) || !reader.realField(2, p[0]) || !reader.realField(3, p[1]) ||
        !reader.realField(4, p[2])) {
      error = reader.lineError("expected a node as id, type, x, y, z");
      return false;
    }
    // Later code uses a node id directly as an array position, which holds only if the ids match
    // the file order.
    if (id != j) {
      error = reader.lineError("node id " + std::to_string(id) + " where " + std::to_string(j) +
                               " was expected (ids must run from 0 in file order)");
      return false;
    }
    mesh.types.push_back(type);
    mesh.coordinates.insert(mesh.coordinates.end(), p, p + 3);
  }
  // Sized after the loop, two links and one constraint byte per node; zero leaves all three axes
  // free.
  mesh.tripleLinks.assign(2 * size_t(count), MFEMesh::NoLink);
  mesh.constraints.assign(size_t(count), 0);
  return true;
}

// Takes the node count from mesh.types, so readNodes must have filled the mesh before.
bool readTriangles(MeshTextReader& reader, int64_t count, MFEMesh& mesh, std::string& error) {
  const size_t nodeCount = mesh.nodeCount();
  reserveRecords(mesh.triangleNodes, count, 3);
  reserveRecords(mesh.triangleRegions, count, 2);
  for (int64_t t = 0; t < count; ++t) {
    if (!nextRecordOf(reader, t, count, "triangles", error)) {
      return false;
    }
    int32_t fields[TriangleFields];
    bool parsed = reader.fieldCount() == TriangleFields;
    for (int f = 0; parsed && f < TriangleFields; ++f) {
      parsed = reader.integerField(size_t(f), fields[f]);
    }
    if (!parsed) {
      error = reader.lineError(
          "expected a triangle as id, three node ids, three edge ids and two grain labels");
      return false;
    }
    // Only the node ids are used as indices. BlockSparseMatrix::buildPattern relies on this range,
    // as it indexes by corner node without a check.
    for (int c = 1; c <= 3; ++c) {
      if (!nodeInRange(reader, fields[c], nodeCount, error)) {
        return false;
      }
    }
    // The end pointers are exclusive: fields 1 to 3 are the nodes and 7 to 8 the labels. The
    // triangle id and the edge ids in 4 to 6 must parse but are not kept.
    mesh.triangleNodes.insert(mesh.triangleNodes.end(), fields + 1, fields + 4);
    mesh.triangleRegions.insert(mesh.triangleRegions.end(), fields + 7, fields + 9);
  }
  return true;
}

bool readNodesAndTriangles(const std::string& nodesPath, const std::string& trianglesPath,
                           MFEMesh& mesh, std::string& error) {
  MeshTextReader nodes, triangles;
  if (!nodes.open(nodesPath) || !triangles.open(trianglesPath)) {
    error = "Cannot open " + nodesPath + " or " + trianglesPath;
    return false;
  }
  int64_t nodeCount = 0, triangleCount = 0;
  // The chain stops at the first failure, leaving that step's message in error, and its order puts
  // the nodes in place before the triangle ids are checked against them.
  return readRecordCount(nodes, "node count", NodeFields, nodeCount, error) &&
         readNodes(nodes, nodeCount, mesh, error) &&
         readRecordCount(triangles, "triangle count", TriangleFields, triangleCount, error) &&
         readTriangles(triangles, triangleCount, mesh, error);
}

// Needs a mesh already filled by readNodes, whose unset links it fills in file order. With
// triple-line nodes throughout, edges 4-7 and 7-9 give node 7 the links 4 and 9, and a further
// edge 7-12 fails.
bool readEdges(const std::string& path, MFEMesh& mesh, std::ostream& console, std::string& error) {
  MeshTextReader reader;
  if (!reader.open(path)) {
    error = "You have asked to Smooth Triple Lines but have not provided an Edges file.";
    return false;
  }
  int64_t count = 0;
  // The bound uses the four required fields rather than all eight, since shorter lines are valid
  // and would otherwise make a correct count look too large.
  if (!readRecordCount(reader, "edge count", RequiredEdgeFields, count, error)) {
    return false;
  }
  console << "Number of edges = " << count << "\n";
  const size_t nodeCount = mesh.nodeCount();
  for (int64_t e = 0; e < count; ++e) {
    if (!nextRecordOf(reader, e, count, "edges", error)) {
      return false;
    }
    // Grain values missing at the end of a line stay -1; they are not used.
    int32_t fields[EdgeFields] = {-1, -1, -1, -1, -1, -1, -1, -1};
    const size_t present = reader.fieldCount();
    // The upper limit also protects the array: the loop below writes one entry per present field,
    // and there is room for eight.
    bool parsed = present >= size_t(RequiredEdgeFields) && present <= size_t(EdgeFields);
    for (size_t f = 0; parsed && f < present; ++f) {
      parsed = reader.integerField(f, fields[f]);
    }
    if (!parsed) {
      error = reader.lineError("expected an edge as id, two node ids, kind and four grain ids");
      return false;
    }
    const int32_t a = fields[1];
    const int32_t b = fields[2];
    // Checked ahead of the kind, so a bad node id fails even on an edge that would be skipped.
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
    // The link from a to b is already stored at this point and is not undone if b has no free
    // slot.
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
  console << "... completed 1st reading edges\n";
  return true;
}

// Writes the fields in the order readNodes expects, with positions as ids. Links and constraints
// are left out.
bool writeSmoothedNodes(const std::string& path, const MFEMesh& mesh, std::string& error) {
  meshing::BufferedFileWriter out;
  if (!out.open(path, "w")) {
    error = "Failed to open nodes output: " + path;
    return false;
  }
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
  // The put calls are not tested one by one, so the result of close decides whether the file
  // counts as written.
  if (!out.close()) {
    meshing::removeFailedOutput(path);
    error = "Failed to write nodes output: " + path;
    return false;
  }
  return true;
}

bool writeUcdSnapshot(const std::string& path, const MFEMesh& mesh, std::string& error) {
  meshing::BufferedFileWriter out;
  if (!out.open(path, "w")) {
    error = "Failed to open: " + path;
    return false;
  }
  const size_t nodes = mesh.nodeCount();
  const size_t triangles = mesh.triangleCount();
  out.putInteger(int64_t(nodes));
  out.put(" ");
  out.putInteger(int64_t(triangles));
  // These counts must match the data sections below: two values per node, two per triangle and
  // none for the whole model.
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
      // Corners are written as stored, which fits because the node lines above also number from 0.
      out.putInteger(mesh.triangleNodes[3 * t + size_t(c)]);
    }
    out.put("\n");
  }
  // Two components of one value each, in the order the loop below writes them; adding a value
  // means changing this line and the header count.
  out.put("2 1 1\nNode_Type, none\nNode_Constraint, none\n");
  for (size_t n = 0; n < nodes; ++n) {
    out.putInteger(int64_t(n));
    out.put(" ");
    out.putInteger(mesh.types[n]);
    out.put(" ");
    // The bits go out as one number, so 5 marks a node fixed in x and z.
    out.putInteger(mesh.constraints[n]);
    out.put("\n");
  }
  out.put("2 1 1\nminID, none\nmaxID, none\n");
  for (size_t t = 0; t < triangles; ++t) {
    out.putInteger(int64_t(t));
    out.put(" ");
    // The labels keep the order in which readTriangles stored them.
    out.putInteger(mesh.triangleRegions[2 * t]);
    out.put(" ");
    out.putInteger(mesh.triangleRegions[2 * t + 1]);
    out.put("\n");
  }
  if (!out.close()) {
    meshing::removeFailedOutput(path);
    error = "Failed to write: " + path;
    return false;
  }
  return true;
}

}  // namespace MFEMeshFiles

}  // namespace Velmora
