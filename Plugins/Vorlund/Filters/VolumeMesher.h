#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TavoOutputSet;

namespace Velmora {

// What runVolumeMeshing meshes: the volume's grain ids (borrowed; x fastest, then y, then z), its
// dimensions and the distance between voxel centres along each axis. A voxel's position is its
// index times the step, computed in single precision as the filter's float steps give it.
struct VolumeMeshParams {
  const int32_t* grainIds = nullptr;
  int64_t xDim = 0;
  int64_t yDim = 0;
  int64_t zDim = 0;
  float xStep = 1.0f;
  float yStep = 1.0f;
  float zStep = 1.0f;
  std::string nodesFile;
  std::string edgesFile;
  std::string trianglesFile;
  // The set the three files join, holding the folders made for them, so that a failed run
  // removes those too; the mesher's own when null.
  TavoOutputSet* outputs = nullptr;
  // Announces every step on standard output.
  bool verbose = true;
  // Receives the run's status texts (a volume without a negative wrapper); may be empty.
  std::function<void(const std::string&)> statusSink;
};

// Negative results of runVolumeMeshing; each comes with a message.
enum VolumeMeshStatus : int32_t {
  VolumeMeshSuccess = 0,
  VolumeMeshCannotCreateFile = -1,
  VolumeMeshCannotWriteFile = -2,
  VolumeMeshOutOfMemory = -3,
  VolumeMeshOpenChain = -4,
  VolumeMeshTooLarge = -5,
  VolumeMeshBadVolume = -6
};

struct VolumeMeshResult {
  int32_t status = VolumeMeshSuccess;
  std::string message;  // empty on success
  int64_t nodes = 0;
  int64_t edges = 0;  // face edges and inner edges
  int64_t triangles = 0;
};

// Meshes the grain boundaries of the whole volume and writes the nodes, edges and triangles
// text files. Squares and cubes that would cross an edge of the lattice are left out, so a
// volume whose six outer faces are all negative (the wrapper the mesh is made for) is meshed
// whole, and any other one safely, with the grains on its faces left open. The three files appear
// together once all are written; on failure any file of those names keeps its bytes.
VolumeMeshResult runVolumeMeshing(const VolumeMeshParams& params);

}  // namespace Velmora
