// Node numbering and the three mesh text files.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Plugins/Shared/Meshing/MeshTextWriter.h"
#include "Plugins/Vorlund/Filters/VolumeMeshData.h"
#include "Plugins/Vorlund/Filters/VolumeMesher.h"
#include "Tavo/TavoOutputFile.h"

namespace Velmora {
namespace VolumeMesh {

// Gives every node with a kind above 0 a place in a dense numbering. Each block of 64 nodes has a
// mask with one bit per used node, and m_Bases holds the number of used nodes before the block. If
// only nodes 3 and 70 are used, block 0 has bit 3 set, block 1 has bit 6 set and m_Bases[1] is 1.
void NodeNumbering::build(const int8_t* kinds, int64_t nodeCount) {
  const size_t blocks = size_t((nodeCount + 63) / 64);
  m_Masks.assign(blocks, 0);
  m_Bases.assign(blocks, 0);
  int64_t count = 0;
  for (size_t block = 0; block < blocks; ++block) {
    m_Bases[block] = count;
    const int64_t begin = int64_t(block) * 64;
    const int64_t end = std::min<int64_t>(begin + 64, nodeCount);
    uint64_t mask = 0;
    for (int64_t i = begin; i < end; i += 8) {
      // Most nodes of a volume are never used: skip them eight at a time.
      uint64_t word = 0;
      // A last group of fewer than eight nodes skips this test, since copying eight bytes would
      // read past the end of kinds.
      if (i + 8 <= end) {
        std::memcpy(&word, kinds + i, 8);
        if (word == 0) {
          continue;
        }
      }
      for (int64_t j = i; j < std::min(i + 8, end); ++j) {
        // A word that is not zero may still hold zero or negative kinds, so each node is tested on
        // its own.
        if (kinds[j] > 0) {
          mask |= uint64_t(1) << (j - begin);
        }
      }
    }
    m_Masks[block] = mask;
    count += __builtin_popcountll(mask);
  }
  m_Count = count;
}

namespace {

struct OutputFile {
  const char* what;  // "nodes", "edges", "triangles"
  const std::string* path;
  meshing::MeshTextWriter writer;
};

// Every candidate-node coordinate along one axis as "%8.4f" text, by doubled coordinate.
std::vector<std::string> coordinateTexts(const std::vector<double>& axis) {
  std::vector<std::string> texts;
  texts.reserve(axis.size());
  for (double value : axis) {
    texts.push_back(meshing::formatCoordinate(value));
  }
  return texts;
}

// Ids count up from 0 through the set bits in ascending node order, the same order in which build
// adds up its bases.
void writeNodes(const MeshData& mesh, const std::vector<std::string> texts[3],
                meshing::MeshTextWriter& out) {
  const Lattice& lattice = mesh.lattice;
  out.countLine(mesh.numbering.count());
  const std::vector<uint64_t>& masks = mesh.numbering.masks();
  int64_t id = 0;
  for (size_t block = 0; block < masks.size(); ++block) {
    // Clearing the lowest set bit each round visits used nodes alone: mask 1010 in binary gives
    // bit 1, then bit 3, then ends.
    for (uint64_t mask = masks[block]; mask != 0; mask &= mask - 1) {
      const int64_t node = int64_t(block) * 64 + __builtin_ctzll(mask);
      int64_t d[3];
      nodeCoordinates(lattice, node, d);
      out.nodeLine(id++, mesh.nodeKinds[size_t(node)], texts[0][size_t(d[0])],
                   texts[1][size_t(d[1])], texts[2][size_t(d[2])]);
    }
  }
}

// Face edges take ids from 0 and inner edges carry on after them. Face edges still hold lattice
// nodes, which go through newId; inner edge nodes are written as they stand, so they must already
// be new ids.
void writeEdges(const MeshData& mesh, meshing::MeshTextWriter& out) {
  const int64_t faceEdges = int64_t(mesh.faceEdges.size());
  out.countLine(faceEdges + int64_t(mesh.innerEdges.size()));
  for (int64_t j = 0; j < faceEdges; ++j) {
    const FaceEdge& edge = mesh.faceEdges[size_t(j)];
    // A face edge borders two grains; the other two of the four grain columns stay 0.
    const int32_t grains[4] = {edge.grain[0], edge.grain[1], 0, 0};
    out.edgeLine(j, mesh.numbering.newId(edge.node[0]), mesh.numbering.newId(edge.node[1]),
                 mesh.faceEdgeKinds[size_t(j)], grains);
  }
  int64_t id = faceEdges;
  for (const InnerEdge& edge : mesh.innerEdges) {
    out.edgeLine(id++, edge.node[0], edge.node[1], edge.kind, edge.grain);
  }
}

void writeTriangles(const MeshData& mesh, meshing::MeshTextWriter& out) {
  out.countLine(int64_t(mesh.triangles.size()));
  int64_t id = 0;
  for (const MeshTriangle& triangle : mesh.triangles) {
    out.triangleLine(id++, triangle.node, triangle.edge, triangle.left, triangle.right);
  }
}

}  // namespace

int32_t writeMeshFiles(const MeshData& mesh, const std::string& nodesFile,
                       const std::string& edgesFile, const std::string& trianglesFile,
                       TavoOutputSet& outputs, std::string& message) {
  // Everything the writing needs is had before a file is created.
  const std::vector<std::string> texts[3] = {coordinateTexts(mesh.lattice.axis[0]),
                                             coordinateTexts(mesh.lattice.axis[1]),
                                             coordinateTexts(mesh.lattice.axis[2])};
  // The three files appear together, and only once all are whole: a failed run leaves every
  // file that was there as it was. The writers close before the set removes what it made.
  OutputFile files[3];
  files[0].what = "nodes";
  files[0].path = &nodesFile;
  files[1].what = "edges";
  files[1].path = &edgesFile;
  files[2].what = "triangles";
  files[2].path = &trianglesFile;
  for (OutputFile& file : files) {
    TavoOutputFile* output = outputs.create(*file.path);
    if (output == nullptr || !file.writer.open(*output)) {
      // The triangles file has the shortest of the three texts.
      const std::string what = file.path == &trianglesFile ? "" : std::string(file.what) + " ";
      std::printf("\nCannot create the output %sfile! '%s'\n", what.c_str(), file.path->c_str());
      message = "Cannot create the output " + std::string(file.what) + " file '" + *file.path + "'";
      return VolumeMeshCannotCreateFile;
    }
  }
  writeNodes(mesh, texts, files[0].writer);
  writeEdges(mesh, files[1].writer);
  writeTriangles(mesh, files[2].writer);
  for (OutputFile& file : files) {
    if (!file.writer.close() && message.empty()) {
      std::printf("\nCannot write the output %s file! '%s'\n", file.what, file.path->c_str());
      message = "Cannot write the output " + std::string(file.what) + " file '" + *file.path + "'";
    }
  }
  if (message.empty() && !outputs.commitAll()) {
    std::printf("\nCannot save the output files! %s\n", outputs.error().c_str());
    message = "Cannot save the output files: " + outputs.error();
  }
  return message.empty() ? VolumeMeshSuccess : VolumeMeshCannotWriteFile;
}

}  // namespace VolumeMesh
}  // namespace Velmora
