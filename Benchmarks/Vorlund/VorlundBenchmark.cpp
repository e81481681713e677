// Benchmark of the volume mesher: meshes a nearest-seed volume with a wrapper of negative ids
// into its nodes, edges and triangles files, and in the same run meshes the same ids with VTK's
// discrete marching cubes on one thread. Every side runs as a child process, so that its peak
// resident memory is its own:
// - the mesher side reads the voxel file and times the filter's execute (mesh and three files);
// - the console host runs the same filter from the same file as a pipeline host would (Qt, the
//   plug-ins, the whole container), for the peak memory of the whole host process;
// - the reference times vtkDiscreteMarchingCubes over every grain label.
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "Plugins/Vorlund/Filters/ZarnSurfaceMeshing2Filter.h"
#include "ReferenceMesher.h"
#include "SampleVolume.h"
#include "Timing.h"

namespace {

// The mesher side, in its own process: the voxel file read untimed, then the filter's run timed.
int runMesher(const std::string& voxelPath, const std::string& outDir,
              const std::string& timingPath) {
  Velmora::DataContainer::Pointer container = readVoxelFile(voxelPath);
  if (!container) {
    return 2;
  }
  Velmora::ZarnSurfaceMeshing2Filter::Pointer mesher = Velmora::ZarnSurfaceMeshing2Filter::make();
  mesher->setDataContainer(container.get());
  mesher->setOutputNodesFile(outDir + "/nodes.txt");
  mesher->setOutputEdgesFile(outDir + "/edges.txt");
  mesher->setOutputTrianglesFile(outDir + "/triangles.txt");
  const BenchmarkClock::time_point start = BenchmarkClock::now();
  mesher->execute();
  const double seconds = secondsSince(start);
  if (mesher->errorCondition() < 0) {
    return 3;
  }
  writeSeconds(timingPath, seconds);
  return 0;
}

// The count line of a mesh text file.
long recordCount(const std::string& path) {
  long count = -1;
  std::ifstream(path) >> count;
  return count;
}

struct Figures {
  BestRuns runs;
  long triangles = 0;
};

void report(const char* name, const Figures& f, uint64_t voxels) {
  std::printf(
      "%-32s %8.3f s (process %7.3f s)  peak %8.1f MiB = %6.1f bytes/voxel  %ld triangles\n", name,
      f.runs.seconds, f.runs.processSeconds, double(f.runs.peakKilobytes) / 1024.0,
      double(f.runs.peakKilobytes) * 1024.0 / double(voxels), f.triangles);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 5 && std::strcmp(argv[1], "--mesh") == 0) {
    return runMesher(argv[2], argv[3], argv[4]);
  }
  if (argc < 2 || argv[1][0] == '-') {
    std::cout << "Usage: VorlundBenchmark WORK_DIR [--size N] [--grains G] [--repeat R]\n"
                 "  Defaults: 200^3 voxels, 300 grains, negative wrapper, 3 runs of each side.\n";
    return 1;
  }
  const std::string work = argv[1];
  Velmora::SyntheticPolycrystalOptions options = wrappedVolume();
  int repeat = 3;
  if (!volumeOptions(options, repeat).parse(argc, argv, 2)) {
    return 1;
  }
  mkdir(work.c_str(), 0755);
  const std::string voxelPath = work + "/benchmark.h5voxel";
  const std::string rawPath = work + "/ids.raw";
  const std::string meshDir = work + "/mesh";
  const std::string hostDir = work + "/host";
  const std::string timingPath = work + "/mesher.seconds";
  mkdir(meshDir.c_str(), 0755);
  const uint32_t n = options.size;
  const uint64_t voxels = uint64_t(n) * n * n;
  {
    const Velmora::DataContainer::Pointer container = writeSampleVolume(options, voxelPath);
    if (!container) {
      return 1;
    }
    const Velmora::IDataArray::Pointer ids = container->getCellData("GrainIds");
    if (!writeRawIds(rawPath, static_cast<const int32_t*>(ids->rawPointerAt(0)), voxels)) {
      std::cout << "Could not write " << rawPath << "\n";
      return 1;
    }
    std::printf("Generated %s: %u^3 voxels, %u grains, wrapper of -1\n", voxelPath.c_str(), n,
                options.grains);
  }

  Figures mesher, host, reference;
  for (int run = 0; run < repeat; ++run) {
    const ChildRun mesh = runChild({"/proc/self/exe", "--mesh", voxelPath, meshDir, timingPath},
                                   work + "/mesher.log");
    const double seconds = readSeconds(timingPath);
    if (mesh.status != 0 || seconds <= 0.0) {
      std::cout << "The mesher failed with status " << mesh.status << " (see " << work
                << "/mesher.log)\n";
      return 1;
    }
    mesher.runs.add(mesh, seconds);
    mesher.triangles = recordCount(meshDir + "/triangles.txt");

    const ChildRun runner = runChild(
        {PIPELINE_RUNNER_PATH, "--input", voxelPath, "ZarnSurfaceMeshing2Filter",
         "OutputNodesFile=" + hostDir + "/nodes.txt", "OutputEdgesFile=" + hostDir + "/edges.txt",
         "OutputTrianglesFile=" + hostDir + "/triangles.txt"},
        work + "/host.log");
    if (runner.status != 0) {
      std::cout << "The console host failed with status " << runner.status << " (see " << work
                << "/host.log)\n";
      return 1;
    }
    host.runs.add(runner);
    host.triangles = recordCount(hostDir + "/triangles.txt");

    ReferenceMeshRun vtk;
    if (!runReferenceMesher("marchingcubes", rawPath, n, options.grains,
                            work + "/marchingcubes.log", vtk)) {
      return 1;
    }
    reference.runs.add(vtk.process, vtk.filterSeconds);
    reference.triangles = vtk.triangles;
  }
  std::printf("Best of %d runs, %llu voxels:\n", repeat, static_cast<unsigned long long>(voxels));
  report("mesher: mesh + three files", mesher, voxels);
  report("console host: read + mesh + files", host, voxels);
  report("vtkDiscreteMarchingCubes filter", reference, voxels);
  std::printf("mesh + files / vtkDiscreteMarchingCubes: %.2f x time; host peak %.1f bytes/voxel\n",
              mesher.runs.seconds / reference.runs.seconds,
              double(host.runs.peakKilobytes) * 1024.0 / double(voxels));
  return 0;
}
