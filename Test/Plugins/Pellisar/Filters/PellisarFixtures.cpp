#include "PellisarFixtures.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <locale>

#include "Plugins/Pellisar/Filters/TriangleMeasures.h"
#include "TestSupport.h"

namespace Velmora {
namespace PellisarFixtures {

VoxelFaceMesh threeGrainMesh(int n, double spacing, double jitter, double yOrigin, uint32_t seed) {
  std::vector<int32_t> labels(size_t(n) * size_t(n) * size_t(n));
  for (int k = 0; k < n; ++k) {
    for (int j = 0; j < n; ++j) {
      for (int i = 0; i < n; ++i) {
        const bool wrapper = i == 0 || j == 0 || k == 0 || i == n - 1 || j == n - 1 || k == n - 1;
        labels[size_t(i + n * (j + n * k))] = wrapper ? -1 : i < n / 2 ? 1 : j < n / 2 ? 2 : 3;
      }
    }
  }
  return VoxelFaceMesh::build(labels, {n, n, n}, spacing, {0.0, yOrigin, 0.0}, jitter, seed);
}

MFEMesh toEngineMesh(const VoxelFaceMesh& mesh) {
  MFEMesh engine;
  engine.coordinates = mesh.coordinates;
  engine.types = mesh.types;
  engine.triangleNodes = mesh.triangleNodes;
  engine.triangleRegions = mesh.triangleRegions;
  engine.tripleLinks.assign(2 * mesh.nodeCount(), MFEMesh::NoLink);
  engine.constraints.assign(mesh.nodeCount(), 0);
  for (const VoxelFaceMesh::Edge& edge : mesh.edges) {
    if (edge.kind != MFEMesh::TripleLineEdge) {
      continue;
    }
    for (int end = 0; end < 2; ++end) {
      const size_t p = size_t(edge.nodes[end]);
      if (MFEMesh::isTripleLineType(engine.types[p])) {
        int32_t* links = &engine.tripleLinks[2 * p];
        links[links[0] == MFEMesh::NoLink ? 0 : 1] = edge.nodes[1 - end];
      }
    }
  }
  return engine;
}

double surfaceArea(const MFEMesh& mesh) {
  double area = 0.0;
  for (size_t t = 0; t < mesh.triangleCount(); ++t) {
    const int32_t* c = &mesh.triangleNodes[3 * t];
    area += TriangleMeasures::area(&mesh.coordinates[3 * size_t(c[0])],
                                   &mesh.coordinates[3 * size_t(c[1])],
                                   &mesh.coordinates[3 * size_t(c[2])]);
  }
  return area;
}

MeshPaths writeMesh(const VoxelFaceMesh& mesh, const std::string& directory,
                    const std::string& prefix) {
  MeshPaths paths{directory + "/" + prefix + "_nodes.txt",
                  directory + "/" + prefix + "_triangles.txt",
                  directory + "/" + prefix + "_edges.txt"};
  if (!mesh.write(paths.nodes, paths.triangles, paths.edges)) {
    paths = MeshPaths{};
  }
  return paths;
}

std::vector<NodeRecord> readNodeRecords(const std::string& path) {
  std::ifstream in(path);
  in.imbue(std::locale::classic());
  size_t count = 0;
  std::vector<NodeRecord> nodes;
  if (!(in >> count)) {
    return nodes;
  }
  NodeRecord node;
  while (nodes.size() < count && in >> node.id >> node.type >> node.x >> node.y >> node.z) {
    nodes.push_back(node);
  }
  return nodes;
}

bool makeNonFile(const std::string& path, NonFile kind) {
  switch (kind) {
    case NonFile::Directory:
      return ::mkdir(path.c_str(), 0755) == 0;
    case NonFile::Fifo:
      return ::mkfifo(path.c_str(), 0644) == 0;
    case NonFile::Socket: {
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      if (path.size() >= sizeof(address.sun_path)) {
        return false;
      }
      std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
      const int handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
      const bool bound = handle >= 0 && ::bind(handle, reinterpret_cast<sockaddr*>(&address),
                                               sizeof(address)) == 0;
      if (handle >= 0) {
        ::close(handle);
      }
      return bound;
    }
  }
  return false;
}

std::map<std::string, std::string> folderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : testsupport::folderEntries(folder)) {
    const std::string path = folder + "/" + name;
    struct stat info;
    std::string& entry = contents[name];
    if (::lstat(path.c_str(), &info) != 0) {
      entry = "<gone>";
    } else if (S_ISREG(info.st_mode)) {
      entry = testsupport::readFile(path);
    } else if (S_ISLNK(info.st_mode)) {
      char target[4096];
      const ssize_t length = ::readlink(path.c_str(), target, sizeof(target));
      entry = "<link to " + std::string(target, size_t(length > 0 ? length : 0)) + ">";
    } else {
      entry = S_ISDIR(info.st_mode) ? "<directory>" : "<other>";
    }
  }
  return contents;
}

}  // namespace PellisarFixtures
}  // namespace Velmora
