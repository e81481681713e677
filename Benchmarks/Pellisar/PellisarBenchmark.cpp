// Benchmark of the smoothing engine. Meshes a wrapped nearest-seed volume (or takes given mesh
// files), then, each in a child process of its own so that its peak memory is its own:
// a run without steps (reading and writing only), a run of S steps, and the reference: a bare
// pass that reads the same mesh, builds the same sparse system and times matrix-vector
// products over it, the one operation every solver iteration needs once.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "BenchmarkOptions.h"
#include "ChildRun.h"
#include "Plugins/Pellisar/Filters/BlockSparseMatrix.h"
#include "Plugins/Pellisar/Filters/MFEMeshFiles.h"
#include "Plugins/Pellisar/Filters/MFESmooth.h"
#include "Plugins/Pellisar/Filters/TriangleMeasures.h"
#include "Plugins/Vorlund/Filters/ZarnSurfaceMeshing2Filter.h"
#include "SyntheticPolycrystal.h"
#include "Timing.h"
#include "VelmoraLib/Common/Constants.h"

using namespace Velmora;

namespace {

struct MeshFiles {
  std::string nodes, triangles, edges;
};

bool readMesh(const MeshFiles& files, MFEMesh& mesh) {
  std::string error;
  if (!MFEMeshFiles::readNodesAndTriangles(files.nodes, files.triangles, mesh, error)) {
    std::cout << "Cannot read the mesh: " << error << "\n";
    return false;
  }
  return true;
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

// Child: one smoothing run; its solver iterations per step go to the report file.
int runSmoothing(const MeshFiles& files, int steps, bool tripleLines, const std::string& output,
                 const std::string& report) {
  MFESmooth engine;
  const int status = engine.smooth(files.nodes, files.triangles, files.edges, steps, true, true,
                                   true, tripleLines, output);
  std::ofstream out(report);
  for (int iterations : engine.solverIterations()) {
    out << iterations << "\n";
  }
  return status == 0 ? 0 : 2;
}

// Child: the reference, products with the block system of the mesh (values as after a step's
// assembly, so that the product does the same work).
int runBarePass(const MeshFiles& files, int products, const std::string& report) {
  MFEMesh mesh;
  if (!readMesh(files, mesh)) {
    return 2;
  }
  BlockSparseMatrix matrix;
  std::string error;
  if (!matrix.buildPattern(mesh.nodeCount(), mesh.triangleNodes, error)) {
    std::cout << error << "\n";
    return 2;
  }
  for (uint32_t b = 0; b < matrix.blockCount(); ++b) {
    double* values = matrix.blockValues(b);
    for (int i = 0; i < 9; ++i) {
      values[i] = 0.01 * (i + 1);
    }
  }
  std::vector<double> x(matrix.size(), 1.0), y;
  const BenchmarkClock::time_point start = BenchmarkClock::now();
  double checksum = 0.0;
  for (int p = 0; p < products; ++p) {
    matrix.multiply(x, y);
    checksum += y[size_t(p) % y.size()];
  }
  std::ofstream(report) << secondsSince(start) / products << " " << matrix.blockCount() << " "
                        << checksum << "\n";
  return 0;
}

// Child: the memory reference, the system in the plain row-wise form (a vector of {value,
// column} entries per row, appended on first use by a linear search) filled by one step's mass
// assembly, with the eight vectors a solve on new vectors holds at once.
int runRowListPass(const MeshFiles& files, const std::string& report) {
  MFEMesh mesh;
  if (!readMesh(files, mesh)) {
    return 2;
  }
  struct Entry {
    double value;
    int32_t column;
  };
  std::vector<std::vector<Entry>> rows(3 * mesh.nodeCount());
  auto at = [&rows](size_t row, int32_t column) -> double& {
    for (Entry& entry : rows[row]) {
      if (entry.column == column) {
        return entry.value;
      }
    }
    rows[row].push_back(Entry{0.0, column});
    return rows[row].back().value;
  };
  const BenchmarkClock::time_point start = BenchmarkClock::now();
  for (size_t t = 0; t < mesh.triangleCount(); ++t) {
    const int32_t* c = &mesh.triangleNodes[3 * t];
    const double* p[3] = {&mesh.coordinates[3 * size_t(c[0])], &mesh.coordinates[3 * size_t(c[1])],
                          &mesh.coordinates[3 * size_t(c[2])]};
    double n[3];
    TriangleMeasures::unitNormal(p[0], p[1], p[2], n);
    const double a = TriangleMeasures::area(p[0], p[1], p[2]);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 3; ++k) {
          for (int l = 0; l < 3; ++l) {
            at(3 * size_t(c[j]) + size_t(k), 3 * c[i] + l) +=
                a * (1 + (c[i] == c[j])) / 12 * n[k] * n[l];
          }
        }
      }
    }
  }
  for (size_t d = 0; d < rows.size(); ++d) {
    at(d, int32_t(d)) += 1.0;
  }
  const double assembly = secondsSince(start);
  std::vector<std::vector<double>> vectors(8, std::vector<double>(rows.size(), 1.0));
  const BenchmarkClock::time_point product = BenchmarkClock::now();
  std::vector<double>& y = vectors[1];
  for (size_t r = 0; r < rows.size(); ++r) {
    double sum = 0.0;
    for (const Entry& entry : rows[r]) {
      sum += entry.value * vectors[0][size_t(entry.column)];
    }
    y[r] = sum;
  }
  std::ofstream(report) << assembly << " " << secondsSince(product) << " " << y[0] << "\n";
  return 0;
}

// The volume mesher's mesh of a wrapped nearest-seed volume, in voxel units.
bool generateMesh(uint32_t size, uint32_t grains, const MeshFiles& files) {
  SyntheticPolycrystalOptions options;
  options.size = size;
  options.grains = grains;
  options.wrapper = true;
  DataContainer::Pointer container = SyntheticPolycrystal::build(options);
  if (!container) {
    return false;
  }
  ZarnSurfaceMeshing2Filter::Pointer mesher = ZarnSurfaceMeshing2Filter::make();
  mesher->setGrainIdsArrayName(CellData::GrainIds);
  mesher->setOutputNodesFile(files.nodes);
  mesher->setOutputEdgesFile(files.edges);
  mesher->setOutputTrianglesFile(files.triangles);
  mesher->setDataContainer(container.get());
  mesher->execute();
  return mesher->errorCondition() >= 0;
}

std::vector<int> readIterations(const std::string& path) {
  std::vector<int> iterations;
  std::ifstream in(path);
  for (int value; in >> value;) {
    iterations.push_back(value);
  }
  return iterations;
}

void printUsage() {
  std::cout
      << "Usage: PellisarBenchmark WORK_DIR [--size N] [--grains G] [--steps S] [--repeat R]\n"
         "                         [--mesh NODES TRIANGLES EDGES [--no-triple-lines]]\n"
         "  Defaults: the volume mesher's mesh of a wrapped 200^3 volume of 300 grains, 20 "
         "steps.\n";
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc >= 2 && std::strcmp(argv[1], "--smooth") == 0 && argc == 9) {
    return runSmoothing({argv[2], argv[3], argv[4]}, std::atoi(argv[5]),
                        std::strcmp(argv[6], "1") == 0, argv[7], argv[8]);
  }
  if (argc >= 2 && std::strcmp(argv[1], "--generate") == 0 && argc == 7) {
    return generateMesh(uint32_t(std::atoi(argv[2])), uint32_t(std::atoi(argv[3])),
                        {argv[4], argv[5], argv[6]})
               ? 0
               : 2;
  }
  if (argc >= 2 && std::strcmp(argv[1], "--bare") == 0 && argc == 7) {
    return runBarePass({argv[2], argv[3], argv[4]}, std::atoi(argv[5]), argv[6]);
  }
  if (argc >= 2 && std::strcmp(argv[1], "--row-list") == 0 && argc == 6) {
    return runRowListPass({argv[2], argv[3], argv[4]}, argv[5]);
  }
  if (argc < 2 || argv[1][0] == '-') {
    printUsage();
    return 1;
  }
  const std::string work = argv[1];
  uint32_t size = 200, grains = 300;
  int steps = 20;
  int repeat = 1;
  MeshFiles files{work + "/nodes.txt", work + "/triangles.txt", work + "/edges.txt"};
  bool given = false;
  bool skipTripleLines = false;
  if (!BenchmarkOptions()
           .toggle("--no-triple-lines", skipTripleLines)
           .texts("--mesh", 3,
                  [&](char* const* paths) {
                    files = {paths[0], paths[1], paths[2]};
                    given = true;
                  })
           .number("--size", size)
           .number("--grains", grains)
           .number("--steps", steps)
           .number("--repeat", repeat)
           .parse(argc, argv, 2)) {
    printUsage();
    return 1;
  }
  mkdir(work.c_str(), 0755);
  // Everything big happens in children: a child started from a big process would report the
  // parent's peak as its own.
  const std::string self = "/proc/self/exe";
  if (!given) {
    const ChildRun generate =
        runChild({self, "--generate", std::to_string(size), std::to_string(grains), files.nodes,
                  files.triangles, files.edges},
                 work + "/mesher.log");
    if (generate.status != 0) {
      std::cout << "Could not generate the mesh in " << work << "\n";
      return 1;
    }
    std::printf("Volume mesher: wrapped %u^3 volume of %u grains meshed in %.1f s\n", size, grains,
                generate.seconds);
  }

  const std::string steps0 = work + "/smoothed0.txt", stepsS = work + "/smoothed.txt";
  const ChildRun bare = runChild(
      {self, "--bare", files.nodes, files.triangles, files.edges, "20", work + "/bare.report"},
      work + "/bare.log");
  const ChildRun rowList = runChild(
      {self, "--row-list", files.nodes, files.triangles, files.edges, work + "/rowlist.report"},
      work + "/rowlist.log");
  // A cube where two triple lines cross gives its centre node four triple-line neighbours, which
  // the triple-line reading refuses (the run fails as specified): such a mesh is smoothed
  // without the triple-line force, which is some 1e-12 of the others.
  std::string tripleLines = skipTripleLines ? "0" : "1";
  ChildRun none = runChild({self, "--smooth", files.nodes, files.triangles, files.edges, "0",
                            tripleLines, steps0, work + "/none.report"},
                           work + "/none.log");
  if (none.status != 0 && tripleLines == "1") {
    std::printf(
        "The triple-line reading refuses this mesh (see %s/none.log): smoothed without "
        "the triple-line force\n",
        work.c_str());
    tripleLines = "0";
    none = runChild({self, "--smooth", files.nodes, files.triangles, files.edges, "0", tripleLines,
                     steps0, work + "/none.report"},
                    work + "/none.log");
  }
  // The machine is shared: the best of the repeats stands for the step time.
  ChildRun run;
  for (int r = 0; r < repeat; ++r) {
    const ChildRun attempt =
        runChild({self, "--smooth", files.nodes, files.triangles, files.edges,
                  std::to_string(steps), tripleLines, stepsS, work + "/steps.report"},
                 work + "/steps.log");
    if (r == 0 || attempt.status != 0 || attempt.seconds < run.seconds) {
      run = attempt;
    }
    if (attempt.status != 0) {
      break;
    }
  }
  if (bare.status != 0 || rowList.status != 0 || none.status != 0 || run.status != 0) {
    std::cout << "A child run failed (bare " << bare.status << ", row list " << rowList.status
              << ", no steps " << none.status << ", steps " << run.status << "); see the logs in "
              << work << "\n";
    return 1;
  }
  double rowListAssembly = 0.0, rowListProduct = 0.0;
  std::ifstream(work + "/rowlist.report") >> rowListAssembly >> rowListProduct;
  double productSeconds = 0.0;
  size_t blocks = 0;
  std::ifstream(work + "/bare.report") >> productSeconds >> blocks;
  const std::vector<int> iterations = readIterations(work + "/steps.report");

  MFEMesh before, after;
  if (!readMesh(files, before) || !readMesh({stepsS, files.triangles, files.edges}, after)) {
    return 1;
  }
  const double nodes = double(before.nodeCount());
  const double perStep = (run.seconds - none.seconds) / steps;
  int fewest = iterations.empty() ? 0 : iterations[0], most = fewest;
  double sum = 0.0;
  for (int value : iterations) {
    fewest = std::min(fewest, value);
    most = std::max(most, value);
    sum += value;
  }
  std::printf("Mesh: %zu nodes, %zu triangles, %zu system blocks (%.2f per node)\n",
              before.nodeCount(), before.triangleCount(), blocks, double(blocks) / nodes);
  std::printf("Run of %d steps %.2f s (best of %d), without steps %.2f s: %.3f s per step\n", steps,
              run.seconds, repeat, none.seconds, perStep);
  std::printf("  goal 1.5 s per step at 500,000 nodes: %.3f s at this size\n",
              1.5 * nodes / 500000.0);
  std::printf("Solver iterations per step: mean %.1f, fewest %d, most %d\n",
              iterations.empty() ? 0.0 : sum / double(iterations.size()), fewest, most);
  std::printf("Reference, bare product over the same system: %.4f s; a step costs %.1f of them\n",
              productSeconds, perStep / productSeconds);
  std::printf(
      "Reference, row-list form: mass assembly %.2f s, product %.4f s, peak %.1f MiB "
      "(%.0f bytes per node)\n",
      rowListAssembly, rowListProduct, double(rowList.peakKilobytes) / 1024.0,
      double(rowList.peakKilobytes) * 1024.0 / nodes);
  std::printf(
      "Peak memory: %.1f MiB with steps (%.0f bytes per node; goal 1200), "
      "%.1f MiB without steps, %.1f MiB for the bare pass\n",
      double(run.peakKilobytes) / 1024.0, double(run.peakKilobytes) * 1024.0 / nodes,
      double(none.peakKilobytes) / 1024.0, double(bare.peakKilobytes) / 1024.0);
  const double areaBefore = surfaceArea(before), areaAfter = surfaceArea(after);
  std::printf("Total surface area: %.4f before, %.4f after %d steps (%.2f %%)\n", areaBefore,
              areaAfter, steps, 100.0 * (areaAfter / areaBefore - 1.0));
  return 0;
}
