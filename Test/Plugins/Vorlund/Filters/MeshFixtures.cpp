/*
 * Makes voxel volumes, runs the mesher on them and reads its three text files back into plain
 * records. Two measures then judge the surfaces grain by grain: directed edges without a partner,
 * and enclosed volume. Both rest on forEachGrainFacet, which hands a triangle to its left grain as
 * stored and to its right grain turned round.
 */
#include "MeshFixtures.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "SyntheticPolycrystal.h"
#include "TestSupport.h"

namespace meshtest {

Volume filledVolume(int64_t x, int64_t y, int64_t z, int32_t grain, int32_t wrapper) {
  Volume volume;
  // The dimensions have to be set before at() is used, since it computes its index from x and y.
  volume.x = x;
  volume.y = y;
  volume.z = z;
  volume.ids.assign(size_t(x * y * z), grain);
  // 0 means no wrapper, so 0 cannot serve as a wrapper id. In a 3 x 3 x 3 volume only voxel (1, 1,
  // 1) keeps grain; with a side of 1 or 2 no voxel does.
  if (wrapper != 0) {
    for (int64_t k = 0; k < z; ++k) {
      for (int64_t j = 0; j < y; ++j) {
        for (int64_t i = 0; i < x; ++i) {
          if (i == 0 || j == 0 || k == 0 || i == x - 1 || j == y - 1 || k == z - 1) {
            volume.at(i, j, k) = wrapper;
          }
        }
      }
    }
  }
  return volume;
}

Volume voronoiVolume(uint32_t size, uint32_t grains, uint32_t seed, bool wrapper) {
  Velmora::SyntheticPolycrystalOptions options;
  options.size = size;
  options.grains = grains;
  options.seed = seed;
  options.wrapper = wrapper;
  Velmora::DataContainer::Pointer container = Velmora::SyntheticPolycrystal::build(options);
  Volume volume;
  volume.x = volume.y = volume.z = size;
  const auto ids = container->getCellData("GrainIds");
  const int32_t* first = static_cast<const int32_t*>(ids->rawPointerAt(0));
  // Widening the first factor keeps the product out of 32 bits, where a size of 2048 would wrap to
  // 0. The values are copied, so the volume does not depend on the container after the return.
  volume.ids.assign(first, first + size_t(size) * size * size);
  return volume;
}

Velmora::VolumeMeshParams meshParams(const Volume& volume, const std::string& dir, float step,
                                     bool verbose) {
  Velmora::VolumeMeshParams params;
  // Points into volume.ids, so the volume must stay alive and its ids must not be resized while
  // the parameters are in use.
  params.grainIds = volume.ids.data();
  params.xDim = volume.x;
  params.yDim = volume.y;
  params.zDim = volume.z;
  params.xStep = params.yStep = params.zStep = step;
  params.nodesFile = dir + "/nodes.txt";
  params.edgesFile = dir + "/edges.txt";
  params.trianglesFile = dir + "/triangles.txt";
  params.verbose = verbose;
  return params;
}

MeshRun meshVolume(const Volume& volume, const std::string& dir, float step, bool verbose) {
  const Velmora::VolumeMeshParams params = meshParams(volume, dir, step, verbose);
  MeshRun run;
  run.nodesFile = params.nodesFile;
  run.edgesFile = params.edgesFile;
  run.trianglesFile = params.trianglesFile;
  run.result = Velmora::runVolumeMeshing(params);
  // After a failed run the mesh stays empty with parsed false, and files left in the directory are
  // not read.
  if (run.result.status == 0) {
    run.mesh = readMesh(run.nodesFile, run.edgesFile, run.trianglesFile);
  }
  return run;
}

namespace {

// Reads the count line and that many records of `fields` numbers each; false when short.
template <typename Record, typename Fill>
bool readRecords(const std::string& text, std::vector<Record>& records, Fill fill) {
  std::istringstream in(text);
  int64_t count = -1;
  if (!(in >> count) || count < 0) {
    return false;
  }
  for (int64_t i = 0; i < count; ++i) {
    Record record;
    if (!fill(in, record)) {
      return false;
    }
    // Records read before a failure stay in the vector, so a non-empty result does not mean a
    // complete one.
    records.push_back(record);
  }
  std::string rest;
  // Text after the last record fails too: a count of 1 followed by two records gives false.
  return !(in >> rest);
}

}  // namespace

Mesh readMesh(const std::string& nodesFile, const std::string& edgesFile,
              const std::string& trianglesFile) {
  Mesh mesh;
  mesh.nodesText = testsupport::readFile(nodesFile);
  mesh.edgesText = testsupport::readFile(edgesFile);
  mesh.trianglesText = testsupport::readFile(trianglesFile);
  // The three results are stored before they are combined, so a bad nodes file does not keep the
  // edges and triangles from being read.
  const bool nodes = readRecords(mesh.nodesText, mesh.nodes, [](std::istream& in, Node& n) {
    return bool(in >> n.id >> n.kind >> n.x >> n.y >> n.z);
  });
  const bool edges = readRecords(mesh.edgesText, mesh.edges, [](std::istream& in, Edge& e) {
    return bool(in >> e.id >> e.node0 >> e.node1 >> e.kind >> e.grains[0] >> e.grains[1] >>
                e.grains[2] >> e.grains[3]);
  });
  const bool triangles =
      readRecords(mesh.trianglesText, mesh.triangles, [](std::istream& in, Triangle& t) {
        return bool(in >> t.id >> t.nodes[0] >> t.nodes[1] >> t.nodes[2] >> t.edges[0] >>
                    t.edges[1] >> t.edges[2] >> t.left >> t.right);
      });
  mesh.parsed = nodes && edges && triangles;
  return mesh;
}

namespace {

// Each triangle as wound towards each of its two grains.
template <typename Visit>
void forEachGrainFacet(const Mesh& mesh, Visit visit) {
  for (const Triangle& t : mesh.triangles) {
    visit(t.left, t.nodes[0], t.nodes[1], t.nodes[2]);
    // Swapping the last two nodes reverses the winding: 1, 2, 3 runs 1-2, 2-3, 3-1 and becomes
    // 1-3, 3-2, 2-1.
    visit(t.right, t.nodes[0], t.nodes[2], t.nodes[1]);
  }
}

}  // namespace

std::map<int32_t, int64_t> unmatchedDirectedEdges(const Mesh& mesh) {
  std::map<int32_t, std::map<std::pair<int64_t, int64_t>, int64_t>> directed;
  forEachGrainFacet(mesh, [&directed](int32_t grain, int64_t a, int64_t b, int64_t c) {
    auto& edges = directed[grain];
    ++edges[{a, b}];
    ++edges[{b, c}];
    ++edges[{c, a}];
  });
  std::map<int32_t, int64_t> unmatched;
  for (const auto& [grain, edges] : directed) {
    for (const auto& [edge, count] : edges) {
      const auto reverse = edges.find({edge.second, edge.first});
      // Counts are compared, not mere presence, because a surface may use an edge more than once.
      // With a-b twice and b-a once, both directions count as unmatched and the grain gets 2. A
      // mesh without triangles also gives an empty map.
      if (reverse == edges.end() || reverse->second != count) {
        ++unmatched[grain];
      }
    }
  }
  return unmatched;
}

std::map<int32_t, double> enclosedVolumes(const Mesh& mesh) {
  std::map<int32_t, double> volumes;
  forEachGrainFacet(mesh, [&](int32_t grain, int64_t a, int64_t b, int64_t c) {
    // Nodes are looked up by position, so the ids in the file must run from 0 in order; nothing
    // here checks the range.
    const Node& p = mesh.nodes[size_t(a)];
    const Node& q = mesh.nodes[size_t(b)];
    const Node& r = mesh.nodes[size_t(c)];
    // Wound towards the grain, the normals point inwards: the signed volume is negative.
    const double signedVolume = (p.x * (q.y * r.z - q.z * r.y) - p.y * (q.x * r.z - q.z * r.x) +
                                 p.z * (q.x * r.y - q.y * r.x)) /
                                6.0;
    // Sums the tetrahedra between the origin and the facets, which gives a volume only for a
    // closed surface. Corners (1,0,0), (0,1,0), (0,0,1) wound away from the origin give 1/6; wound
    // inwards they give -1/6, which the subtraction turns positive.
    volumes[grain] -= signedVolume;
  });
  return volumes;
}

bool runPython(const std::string& code, const std::vector<std::string>& arguments,
               std::string* output) {
  std::vector<std::string> all = {"-c", code};
  all.insert(all.end(), arguments.begin(), arguments.end());
  const testsupport::ProgramResult result =
      testsupport::runProgram(testsupport::kSystemPython, all);
  // Filled before the exit status is judged, so the output of a failed script can still be shown.
  if (output != nullptr) {
    *output = result.output;
  }
  return result.exitStatus == 0;
}

}  // namespace meshtest
