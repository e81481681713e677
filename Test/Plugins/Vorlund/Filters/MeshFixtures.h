#pragma once

// Volumes, mesher runs and an independent reading of the three mesh text files for the tests
// of the volume mesher and its converters.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Plugins/Vorlund/Filters/VolumeMesher.h"

namespace meshtest {

// Grain ids of an X x Y x Z volume, x fastest.
struct Volume {
  int64_t x = 0, y = 0, z = 0;
  std::vector<int32_t> ids;

  int32_t& at(int64_t i, int64_t j, int64_t k) { return ids[size_t(i + x * (j + y * k))]; }
  int32_t at(int64_t i, int64_t j, int64_t k) const { return ids[size_t(i + x * (j + y * k))]; }
};

// A volume of the given grain with its six outer faces set to wrapper (when not 0).
Volume filledVolume(int64_t x, int64_t y, int64_t z, int32_t grain, int32_t wrapper);
// The synthetic nearest-seed polycrystal, with its -1 wrapper when asked.
Volume voronoiVolume(uint32_t size, uint32_t grains, uint32_t seed, bool wrapper);

struct Node {
  int64_t id;
  int32_t kind;
  double x, y, z;
};
struct Edge {
  int64_t id, node0, node1;
  int32_t kind;
  int32_t grains[4];
};
struct Triangle {
  int64_t id;
  int64_t nodes[3];
  int64_t edges[3];
  int32_t left, right;
};

// The three files as text and as parsed by plain stream reads (no code of the mesher's).
struct Mesh {
  std::string nodesText, edgesText, trianglesText;
  std::vector<Node> nodes;
  std::vector<Edge> edges;
  std::vector<Triangle> triangles;
  bool parsed = false;  // every count line matched its records
};

struct MeshRun {
  Velmora::VolumeMeshResult result;
  Mesh mesh;
  std::string nodesFile, edgesFile, trianglesFile;
};

// Parameters that mesh the volume (borrowed) into dir/nodes.txt, edges.txt, triangles.txt.
Velmora::VolumeMeshParams meshParams(const Volume& volume, const std::string& dir,
                                     float step = 1.0f, bool verbose = false);
// Meshes the volume into dir/nodes.txt, edges.txt, triangles.txt (quietly unless verbose).
MeshRun meshVolume(const Volume& volume, const std::string& dir, float step = 1.0f,
                   bool verbose = false);
Mesh readMesh(const std::string& nodesFile, const std::string& edgesFile,
              const std::string& trianglesFile);

// Directed edges of each grain's surface that have no reverse, with every triangle wound
// towards its left grain and turned for its right grain; an empty map for closed surfaces.
std::map<int32_t, int64_t> unmatchedDirectedEdges(const Mesh& mesh);
// Volume enclosed by each grain's surface as wound towards it, in cubic steps.
std::map<int32_t, double> enclosedVolumes(const Mesh& mesh);

// Runs Python code with the system interpreter and its arguments; false when it does not exit
// with 0. Output goes to *output.
bool runPython(const std::string& code, const std::vector<std::string>& arguments,
               std::string* output);

}  // namespace meshtest
