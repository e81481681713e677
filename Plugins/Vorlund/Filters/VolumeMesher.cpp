#include "Plugins/Vorlund/Filters/VolumeMesher.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <stdexcept>

#include "Plugins/Shared/Meshing/BoundarySquares.h"
#include "Plugins/Vorlund/Filters/VolumeMeshData.h"
#include "Tavo/TavoOutputFile.h"

namespace Velmora {

namespace {

using VolumeMesh::kLargestId;
using VolumeMesh::MeshData;

const char* const kOpenFacesText =
    "Grains on the faces of the volume are left open: its outer faces are not all negative "
    "(no negative wrapper)";

// True when every voxel of the six outer faces carries a negative grain id.
bool hasNegativeWrapper(const VolumeMesh::Lattice& lattice) {
  for (int64_t z = 0; z < lattice.Z; ++z) {
    for (int64_t y = 0; y < lattice.Y; ++y) {
      const bool wholeRow = z == 0 || z == lattice.Z - 1 || y == 0 || y == lattice.Y - 1;
      // In a row that is inside in y and z, only the two ends lie on an outer face, so the step
      // jumps from one to the other: X = 5 gives step 4 and visits x = 0 and 4. The floor of 1
      // keeps the loop moving when X is 1.
      const int64_t step = wholeRow ? 1 : std::max<int64_t>(1, lattice.X - 1);
      for (int64_t x = 0; x < lattice.X; x += step) {
        // Grain 0 counts as open too; only ids below 0 form the wrapper.
        if (lattice.grain(lattice.siteAt(x, y, z)) >= 0) {
          return false;
        }
      }
    }
  }
  return true;
}

// Expects dimensions already checked by runVolumeMeshing. The grain ids are not copied, so the
// caller's array has to outlive the lattice.
void setUpLattice(const VolumeMeshParams& params, VolumeMesh::Lattice& lattice) {
  lattice.X = params.xDim;
  lattice.Y = params.yDim;
  lattice.Z = params.zDim;
  lattice.L = lattice.X * lattice.Y;
  lattice.N = lattice.L * lattice.Z;
  lattice.ids = params.grainIds;
  const int64_t dims[3] = {lattice.X, lattice.Y, lattice.Z};
  const float steps[3] = {params.xStep, params.yStep, params.zStep};
  for (int a = 0; a < 3; ++a) {
    // The voxel position is index times step in single precision; the half step is taken from
    // the step widened to double.
    const double half = double(steps[a]) / 2.0;
    lattice.axis[a].resize(size_t(2 * dims[a]));
    for (int64_t i = 0; i < dims[a]; ++i) {
      // With a step of 0.5, index 3 gives position 1.5 and midpoint 1.75, stored at entries 6 and
      // 7. The last index gets a midpoint as well, so each doubled coordinate from 0 to 2 * dims -
      // 1 has an entry.
      const double position = double(float(i) * steps[a]);
      lattice.axis[a][size_t(2 * i)] = position;
      lattice.axis[a][size_t(2 * i + 1)] = position + half;
    }
  }
  for (int32_t orientation = 0; orientation < 3; ++orientation) {
    for (int32_t corner = 0; corner < 4; ++corner) {
      // Asking for the corners of site 0 yields plain offsets, which can then be added to any site
      // number.
      lattice.cornerOffset[orientation][corner] =
          BoundarySquares::cornerSite(0, orientation, corner, lattice.X, lattice.L);
    }
  }
}

// Prints the message as well as returning it, whatever the verbose setting. The counts in the
// result stay 0.
VolumeMeshResult failure(int32_t status, const std::string& message) {
  VolumeMeshResult result;
  result.status = status;
  result.message = message;
  std::printf("\n%s\n", message.c_str());
  return result;
}

VolumeMeshResult tooLarge(const char* what, int64_t count) {
  return failure(VolumeMeshTooLarge, "The mesh has " + std::to_string(count) + " " + what +
                                         ", more than the mesh files can number");
}

// The steps after the lattice is set up. Throws std::bad_alloc when an array cannot be had.
VolumeMeshResult meshVolume(const VolumeMeshParams& params, MeshData& mesh) {
  const bool verbose = params.verbose;
  auto announce = [verbose](const char* text) {
    if (verbose) {
      std::printf("%s", text);
    }
  };
  const int64_t N = mesh.lattice.N;

  // Neighbours are found by index arithmetic where they are needed, not stored.
  announce("\nFinding neighbors for each site...\n");
  announce("\nInitializing all possible nodes...\n");
  mesh.nodeKinds.assign(size_t(7 * N), 0);
  announce("\nInitializing all possible squares...\n");
  mesh.squares.assign(size_t(3 * N), 0);

  announce("\nCounting number of total edges turned on...\n");
  const int64_t faceEdges = VolumeMesh::countFaceEdges(mesh);
  if (verbose) {
    std::printf("\ttotal number of face edges = %lld\n", static_cast<long long>(faceEdges));
  }
  if (faceEdges > kLargestId) {
    return tooLarge("face edges", faceEdges);
  }
  mesh.faceEdges.resize(size_t(faceEdges));
  mesh.faceEdgeKinds.resize(size_t(faceEdges));

  announce("\nFinding nodes and edges on each square...\n");
  VolumeMesh::findFaceEdges(mesh);

  announce("\nCounting number of triangles...\n");
  if (!VolumeMesh::countTriangles(mesh)) {
    return failure(mesh.failureStatus, mesh.failure);
  }
  if (verbose) {
    std::printf("\ttotal number of triangles = %lld\n",
                static_cast<long long>(mesh.countedTriangles));
  }
  if (mesh.countedTriangles > kLargestId) {
    return tooLarge("triangles", mesh.countedTriangles);
  }
  // Every node that will be numbered has its kind now: the later steps only raise kinds above
  // 0, so the new ids can be had while the triangles are made.
  mesh.numbering.build(mesh.nodeKinds.data(), 7 * N);
  if (mesh.numbering.count() > kLargestId) {
    return tooLarge("nodes", mesh.numbering.count());
  }
  mesh.triangles.reserve(size_t(mesh.countedTriangles));
  mesh.innerEdges.reserve(size_t(mesh.countedTriangles));

  // Steps 8 to 12 run cube by cube inside the triangulation pass; their reports follow it.
  announce("\nFinding triangles...\n");
  if (!VolumeMesh::findTriangles(mesh)) {
    return failure(mesh.failureStatus, mesh.failure);
  }
  const int64_t innerEdges = int64_t(mesh.innerEdges.size());
  if (int64_t(mesh.triangles.size()) > kLargestId) {
    return tooLarge("triangles", int64_t(mesh.triangles.size()));
  }
  announce("\nupdating triagle sides as face edges...\n");
  announce("\nCounting the number of inner edges including duplicates...\n");
  std::printf("\ttotal number of inner edges including duplicates = %lld\n",
              static_cast<long long>(mesh.innerSides));
  std::printf("\ttotal number of unique inner edges = %lld\n", static_cast<long long>(innerEdges));
  announce("\nFinidng unique inner edges and updating triagle sides as inner edges...\n");
  for (const VolumeMesh::InnerEdge& edge : mesh.innerEdges) {
    if (edge.grainCount > 4) {
      std::printf("something's wrong in counting inner edge kind!!! %d\n", edge.grainCount);
    }
  }
  std::printf("\ttotal number of unique inner edges updated = %lld\n",
              static_cast<long long>(innerEdges));
  announce("\nupdating node and edge kinds...\n");
  announce("\nArranging neighboring spins across the triangle patches...\n");
  announce("\nAssigning new node IDs...\n");
  if (verbose) {
    std::printf("\tnumber of nodes used = %lld\n", static_cast<long long>(mesh.numbering.count()));
  }

  announce("\nOutputting nodes and triangles...\n");
  VolumeMeshResult result;
  TavoOutputSet own;
  result.status =
      VolumeMesh::writeMeshFiles(mesh, params.nodesFile, params.edgesFile, params.trianglesFile,
                                 params.outputs != nullptr ? *params.outputs : own, result.message);
  if (result.status == VolumeMeshSuccess) {
    result.nodes = mesh.numbering.count();
    result.edges = faceEdges + innerEdges;
    result.triangles = int64_t(mesh.triangles.size());
  }
  return result;
}

}  // namespace

VolumeMeshResult runVolumeMeshing(const VolumeMeshParams& params) {
  int64_t voxels = 0;
  // The sign tests come first, so the products are of positive numbers. The limit of INT64_MAX / 8
  // leaves room for the index arithmetic on 7 nodes and 3 squares per voxel.
  if (params.grainIds == nullptr || params.xDim < 1 || params.yDim < 1 || params.zDim < 1 ||
      __builtin_mul_overflow(params.xDim, params.yDim, &voxels) ||
      __builtin_mul_overflow(voxels, params.zDim, &voxels) || voxels > INT64_MAX / 8) {
    return failure(VolumeMeshBadVolume, "The volume to mesh has no voxels or no grain ids");
  }
  VolumeMeshResult result;
  try {
    MeshData mesh;
    setUpLattice(params, mesh.lattice);
    // Open faces are not an error: the text is printed and sent to the sink if there is one, and
    // meshing goes on.
    if (!hasNegativeWrapper(mesh.lattice)) {
      std::printf("\n%s\n", kOpenFacesText);
      if (params.statusSink) {
        params.statusSink(kOpenFacesText);
      }
    }
    // mesh lives inside the try block, so its arrays are already released when a handler builds
    // its message.
    result = meshVolume(params, mesh);
  } catch (const std::bad_alloc&) {
    result =
        failure(VolumeMeshOutOfMemory,
                "Not enough memory to mesh a volume of " + std::to_string(params.xDim) + " x " +
                    std::to_string(params.yDim) + " x " + std::to_string(params.zDim) + " voxels");
  } catch (const std::length_error&) {
    // A vector throws length_error rather than bad_alloc when the requested size is beyond what it
    // can ever hold.
    result = failure(VolumeMeshOutOfMemory,
                     "The volume of " + std::to_string(voxels) + " voxels is too large to mesh");
  }
  std::fflush(stdout);
  return result;
}

}  // namespace Velmora
