// Benchmark of the slice mesher: meshes a nearest-seed volume (a wrapper of negative ids on its
// six faces) from its voxel file to a binary, conformal PolyData file, and in the same run
// meshes the same ids with VTK's discrete flying edges and discrete marching cubes on one
// thread. Every side runs as a child process, so that its peak resident memory is its own.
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
#include "Plugins/Tessaro/Filters/VeskMarchingCubes.h"
#include "ReferenceMesher.h"
#include "SampleVolume.h"

namespace {

// The measured side, in its own process: voxel file read, meshing, PolyData file written.
int runMesher(const std::string& voxelPath, const std::string& vtkPath) {
  Velmora::DataContainer::Pointer container = readVoxelFile(voxelPath);
  if (!container) {
    return 2;
  }
  Velmora::VeskMarchingCubes::Pointer mesher = Velmora::VeskMarchingCubes::make();
  mesher->setDataContainer(container.get());
  mesher->setVtkOutputFile(vtkPath);
  mesher->setWriteSTLFile(false);
  mesher->setWriteBinaryVTKFiles(true);
  mesher->setWriteConformalMesh(true);
  mesher->execute();
  return mesher->errorCondition() < 0 ? 3 : 0;
}

// "POLYGONS <n>" of a binary PolyData file: the line right after the 12-byte points.
long polygonCount(const std::string& vtkPath) {
  std::ifstream in(vtkPath, std::ios::binary);
  std::string line;
  while (std::getline(in, line) && line.rfind("POINTS ", 0) != 0) {
  }
  const long points = std::strtol(line.c_str() + 7, nullptr, 10);
  in.seekg(12 * points, std::ios::cur);
  if (!std::getline(in, line) || line.rfind("POLYGONS ", 0) != 0) {
    return -1;
  }
  return std::strtol(line.c_str() + 9, nullptr, 10);
}

// The runs' seconds are the reference filter alone, without Python and the read; the mesher's
// are its whole process.
struct Figures {
  BestRuns runs;
  long triangles = 0;
};

void report(const char* name, const Figures& f) {
  const double seconds = f.runs.processSeconds;
  std::printf("%-22s %8.3f s  %12.4g triangles/s  peak %8.1f MiB  %ld triangles\n", name, seconds,
              double(f.triangles) / seconds, double(f.runs.peakKilobytes) / 1024.0, f.triangles);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 4 && std::strcmp(argv[1], "--mesh") == 0) {
    return runMesher(argv[2], argv[3]);
  }
  if (argc < 2 || argv[1][0] == '-') {
    std::cout << "Usage: TessaroBenchmark WORK_DIR [--size N] [--grains G] [--repeat R]\n"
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
  const std::string rawPath = work + "/padded-ids.raw";
  const std::string vtkPath = work + "/benchmark.vtk";
  const uint32_t n = options.size;
  const uint32_t padded = n + 2;
  double arrayMiB = 0.0;
  {
    const Velmora::DataContainer::Pointer container = writeSampleVolume(options, voxelPath);
    if (!container) {
      return 1;
    }
    for (const std::string& name : container->cellArrayNames()) {
      Velmora::IDataArray::Pointer a = container->getCellData(name);
      arrayMiB += double(a->elementCount()) * double(a->elementSize()) / 1048576.0;
    }
    // The same ids with the -3 border the mesher puts around them, for the references.
    const int32_t* ids =
        static_cast<const int32_t*>(container->getCellData("GrainIds")->rawPointerAt(0));
    std::vector<int32_t> volume(size_t(padded) * padded * padded, -3);
    for (uint32_t k = 0; k < n; ++k) {
      for (uint32_t j = 0; j < n; ++j) {
        std::copy(ids + (size_t(k) * n + j) * n, ids + (size_t(k) * n + j + 1) * n,
                  volume.begin() + ((size_t(k) + 1) * padded + j + 1) * padded + 1);
      }
    }
    if (!writeRawIds(rawPath, volume.data(), volume.size())) {
      std::cout << "Could not write " << rawPath << "\n";
      return 1;
    }
    std::printf("Generated %s: %u^3 voxels, %u grains, wrapper of -1; cell arrays %.1f MiB\n",
                voxelPath.c_str(), n, options.grains, arrayMiB);
  }

  Figures tessaro, flying, marching;
  for (int run = 0; run < repeat; ++run) {
    const ChildRun mesh =
        runChild({"/proc/self/exe", "--mesh", voxelPath, vtkPath}, work + "/tessaro.log");
    if (mesh.status != 0) {
      std::cout << "The mesher failed with status " << mesh.status << " (see " << work
                << "/tessaro.log)\n";
      return 1;
    }
    tessaro.runs.add(mesh);
    tessaro.triangles = polygonCount(vtkPath);
    for (Figures* f : {&flying, &marching}) {
      const std::string kind = f == &flying ? "flyingedges" : "marchingcubes";
      ReferenceMeshRun reference;
      if (!runReferenceMesher(kind, rawPath, padded, options.grains, work + "/" + kind + ".log",
                              reference)) {
        return 1;
      }
      f->runs.add(reference.process, reference.filterSeconds);
      f->triangles = reference.triangles;
    }
  }
  std::printf("Best of %d runs (whole process for each side):\n", repeat);
  report("Tessaro (read+mesh+vtk)", tessaro);
  report("vtkDiscreteFlyingEdges3D", flying);
  report("vtkDiscreteMarchingCubes", marching);
  std::printf("Reference filters alone: flying edges %.3f s, marching cubes %.3f s\n",
              flying.runs.seconds, marching.runs.seconds);
  std::printf(
      "Tessaro / flying edges filter alone: %.2f x time; peak %.1f MiB = cell arrays "
      "%.1f MiB + %.1f MiB\n",
      tessaro.runs.processSeconds / flying.runs.seconds,
      double(tessaro.runs.peakKilobytes) / 1024.0, arrayMiB,
      double(tessaro.runs.peakKilobytes) / 1024.0 - arrayMiB);
  return 0;
}
