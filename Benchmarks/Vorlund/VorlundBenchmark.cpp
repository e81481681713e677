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
#include <chrono>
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
#include "SyntheticPolycrystal.h"
#include "VelmoraLib/HDF5/DataContainerReader.h"
#include "VoxelFile/VoxelFileWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

// The mesher side, in its own process: the voxel file read untimed, then the filter's run timed.
int runMesher(const std::string& voxelPath, const std::string& outDir,
              const std::string& timingPath) {
  Velmora::DataContainer::Pointer container = Velmora::DataContainer::make();
  Velmora::DataContainerReader::Pointer reader = Velmora::DataContainerReader::make();
  reader->setInputFile(voxelPath);
  reader->setDataContainer(container.get());
  reader->execute();
  if (reader->errorCondition() < 0) {
    return 2;
  }
  Velmora::ZarnSurfaceMeshing2Filter::Pointer mesher = Velmora::ZarnSurfaceMeshing2Filter::make();
  mesher->setDataContainer(container.get());
  mesher->setOutputNodesFile(outDir + "/nodes.txt");
  mesher->setOutputEdgesFile(outDir + "/edges.txt");
  mesher->setOutputTrianglesFile(outDir + "/triangles.txt");
  const Clock::time_point start = Clock::now();
  mesher->execute();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (mesher->errorCondition() < 0) {
    return 3;
  }
  std::ofstream(timingPath) << seconds << "\n";
  return 0;
}

// The count line of a mesh text file.
long recordCount(const std::string& path) {
  long count = -1;
  std::ifstream(path) >> count;
  return count;
}

struct Figures {
  double seconds = 1e30;       // the measured work alone
  double wholeSeconds = 1e30;  // the whole child process
  long peakKilobytes = 0;
  long triangles = 0;
};

void report(const char* name, const Figures& f, uint64_t voxels) {
  std::printf(
      "%-32s %8.3f s (process %7.3f s)  peak %8.1f MiB = %6.1f bytes/voxel  %ld triangles\n", name,
      f.seconds, f.wholeSeconds, double(f.peakKilobytes) / 1024.0,
      double(f.peakKilobytes) * 1024.0 / double(voxels), f.triangles);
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
  Velmora::SyntheticPolycrystalOptions options;
  options.size = 200;
  options.grains = 300;
  options.wrapper = true;
  options.spacing = 1.0f;
  int repeat = 3;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const long value = std::strtol(argv[i + 1], nullptr, 10);
    if (value <= 0 || value > 100000) {
      std::cout << "Bad value for " << flag << "\n";
      return 1;
    }
    if (flag == "--size") {
      options.size = uint32_t(value);
    } else if (flag == "--grains") {
      options.grains = uint32_t(value);
    } else if (flag == "--repeat") {
      repeat = int(value);
    } else {
      std::cout << "Unknown option '" << flag << "'\n";
      return 1;
    }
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
    Velmora::DataContainer::Pointer container = Velmora::SyntheticPolycrystal::build(options);
    if (!container || Velmora::VoxelFileWriter::writeFile(voxelPath, *container) < 0) {
      std::cout << "Could not generate " << voxelPath << "\n";
      return 1;
    }
    const Velmora::IDataArray::Pointer ids = container->getCellData("GrainIds");
    std::ofstream(rawPath, std::ios::binary)
        .write(static_cast<const char*>(ids->rawPointerAt(0)),
               std::streamsize(voxels * sizeof(int32_t)));
    std::printf("Generated %s: %u^3 voxels, %u grains, wrapper of -1\n", voxelPath.c_str(), n,
                options.grains);
  }

  Figures mesher, host, reference;
  const std::string size = std::to_string(n);
  for (int run = 0; run < repeat; ++run) {
    const ChildRun mesh = runChild({"/proc/self/exe", "--mesh", voxelPath, meshDir, timingPath},
                                   work + "/mesher.log");
    double seconds = 0.0;
    std::ifstream(timingPath) >> seconds;
    if (mesh.status != 0 || seconds <= 0.0) {
      std::cout << "The mesher failed with status " << mesh.status << " (see " << work
                << "/mesher.log)\n";
      return 1;
    }
    mesher.seconds = std::min(mesher.seconds, seconds);
    mesher.wholeSeconds = std::min(mesher.wholeSeconds, mesh.seconds);
    mesher.peakKilobytes = std::max(mesher.peakKilobytes, mesh.peakKilobytes);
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
    host.seconds = host.wholeSeconds = std::min(host.wholeSeconds, runner.seconds);
    host.peakKilobytes = std::max(host.peakKilobytes, runner.peakKilobytes);
    host.triangles = recordCount(hostDir + "/triangles.txt");

    const std::string log = work + "/marchingcubes.log";
    const ChildRun vtk = runChild({PYTHON_PATH, REFERENCE_SCRIPT, "marchingcubes", rawPath, size,
                                   size, size, "1", std::to_string(options.grains)},
                                  log);
    double filterSeconds = 0.0;
    std::string word;
    std::ifstream in(log);
    in >> word >> filterSeconds >> word >> reference.triangles;
    if (vtk.status != 0 || filterSeconds <= 0.0) {
      std::cout << "The VTK reference failed (see " << log << ")\n";
      return 1;
    }
    reference.seconds = std::min(reference.seconds, filterSeconds);
    reference.wholeSeconds = std::min(reference.wholeSeconds, vtk.seconds);
    reference.peakKilobytes = std::max(reference.peakKilobytes, vtk.peakKilobytes);
  }
  std::printf("Best of %d runs, %llu voxels:\n", repeat, static_cast<unsigned long long>(voxels));
  report("mesher: mesh + three files", mesher, voxels);
  report("console host: read + mesh + files", host, voxels);
  report("vtkDiscreteMarchingCubes filter", reference, voxels);
  std::printf("mesh + files / vtkDiscreteMarchingCubes: %.2f x time; host peak %.1f bytes/voxel\n",
              mesher.seconds / reference.seconds,
              double(host.peakKilobytes) * 1024.0 / double(voxels));
  return 0;
}
