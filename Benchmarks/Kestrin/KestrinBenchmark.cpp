// Benchmark of Kestrin: generates a voxel file, runs Kestrin on it several times and, in the
// same run, the floor that no converter can beat: a bare H5Dread of the three cell arrays it
// uses plus one fwrite of Kestrin's output bytes from memory. Each side runs as a child
// process, so that its peak resident memory is its own.
#include <hdf5.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "SyntheticPolycrystal.h"
#include "VoxelFile/VoxelFileWriter.h"


namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

bool readDataset(hid_t file, const char* path, hid_t type, void* buffer) {
  const hid_t dataset = H5Dopen2(file, path, H5P_DEFAULT);
  if (dataset < 0) {
    return false;
  }
  const herr_t status = H5Dread(dataset, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer);
  H5Dclose(dataset);
  return status >= 0;
}

// The floor, in its own process: what Kestrin cannot avoid doing.
int runFloor(const std::string& voxelPath, const std::string& vtkPath,
             const std::string& outputPath, const std::string& timingPath, uint64_t voxels) {
  std::vector<char> bytes;
  {
    std::ifstream in(vtkPath, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  const Clock::time_point start = Clock::now();
  std::vector<int32_t> ids(voxels);
  std::vector<int32_t> phases(voxels);
  std::vector<float> eulers(3 * voxels);
  const hid_t file = H5Fopen(voxelPath.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  if (file < 0) {
    return 2;
  }
  const bool read =
      readDataset(file, "/DataContainer/CELL_DATA/GrainIds", H5T_NATIVE_INT32, ids.data()) &&
      readDataset(file, "/DataContainer/CELL_DATA/Phases", H5T_NATIVE_INT32, phases.data()) &&
      readDataset(file, "/DataContainer/CELL_DATA/EulerAngles", H5T_NATIVE_FLOAT, eulers.data());
  H5Fclose(file);
  if (!read) {
    return 3;
  }
  FILE* out = std::fopen(outputPath.c_str(), "wb");
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    return 4;
  }
  const double seconds = secondsSince(start);
  std::ofstream(timingPath) << seconds << "\n";
  return 0;
}

void report(const char* name, double seconds, long peakKilobytes, uint64_t voxels) {
  std::printf("%-8s %8.3f s  %10.3g voxels/s  peak %8.1f MiB\n", name, seconds,
              double(voxels) / seconds, double(peakKilobytes) / 1024.0);
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc >= 2 && std::strcmp(argv[1], "--floor") == 0) {
    if (argc != 7) {
      return 1;
    }
    return runFloor(argv[2], argv[3], argv[4], argv[5], std::strtoull(argv[6], nullptr, 10));
  }
  if (argc < 2 || argv[1][0] == '-') {
    std::cout << "Usage: KestrinBenchmark WORK_DIR [--size N] [--grains G] [--repeat R] [--mixed]\n"
                 "  Defaults: 200^3 voxels of cubic grains, 2000 grains, 3 runs of each side.\n";
    return 1;
  }
  const std::string work = argv[1];
  Velmora::SyntheticPolycrystalOptions options;
  options.size = 200;
  options.grains = 2000;
  options.cubicOnly = true;
  int repeat = 3;
  for (int i = 2; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--mixed") {
      options.cubicOnly = false;
    } else if (i + 1 < argc && (flag == "--size" || flag == "--grains" || flag == "--repeat")) {
      const long value = std::strtol(argv[++i], nullptr, 10);
      if (value <= 0 || value > 100000) {
        std::cout << "Bad value for " << flag << "\n";
        return 1;
      }
      if (flag == "--size") {
        options.size = uint32_t(value);
      } else if (flag == "--grains") {
        options.grains = uint32_t(value);
      } else {
        repeat = int(value);
      }
    } else {
      std::cout << "Unknown option '" << flag << "'\n";
      return 1;
    }
  }
  mkdir(work.c_str(), 0755);
  const std::string voxelPath = work + "/benchmark.h5voxel";
  const std::string vtkPath = work + "/benchmark.vtk";
  const std::string floorPath = work + "/floor.vtk";
  const std::string timingPath = work + "/floor.seconds";
  const uint64_t voxels = uint64_t(options.size) * options.size * options.size;

  {
    const Clock::time_point start = Clock::now();
    Velmora::DataContainer::Pointer container = Velmora::SyntheticPolycrystal::build(options);
    if (!container || Velmora::VoxelFileWriter::writeFile(voxelPath, *container) < 0) {
      std::cout << "Could not generate " << voxelPath << "\n";
      return 1;
    }
    std::printf("Generated %s: %u^3 voxels, %u %s grains in %.1f s\n", voxelPath.c_str(),
                options.size, options.grains, options.cubicOnly ? "cubic" : "cubic and hexagonal",
                secondsSince(start));
  }

  double bestKestrin = 1e30, bestFloor = 1e30;
  long peakKestrin = 0, peakFloor = 0;
  for (int run = 0; run < repeat; ++run) {
    const ChildRun kestrin = runChild({KESTRIN_PATH, voxelPath, vtkPath}, work + "/kestrin.log");
    if (kestrin.status != 0) {
      std::cout << "Kestrin failed with status " << kestrin.status << " (see " << work
                << "/kestrin.log)\n";
      return 1;
    }
    const ChildRun floor = runChild({"/proc/self/exe", "--floor", voxelPath, vtkPath, floorPath,
                                     timingPath, std::to_string(voxels)},
                                    work + "/floor.log");
    double floorSeconds = 0.0;
    std::ifstream(timingPath) >> floorSeconds;
    if (floor.status != 0 || floorSeconds <= 0.0) {
      std::cout << "The floor run failed with status " << floor.status << "\n";
      return 1;
    }
    bestKestrin = std::min(bestKestrin, kestrin.seconds);
    bestFloor = std::min(bestFloor, floorSeconds);
    peakKestrin = std::max(peakKestrin, kestrin.peakKilobytes);
    peakFloor = std::max(peakFloor, floor.peakKilobytes);
  }
  struct stat info;
  stat(vtkPath.c_str(), &info);
  std::printf("Best of %d runs, %llu voxels, VTK file %.1f MiB:\n", repeat,
              static_cast<unsigned long long>(voxels), double(info.st_size) / 1048576.0);
  report("Kestrin", bestKestrin, peakKestrin, voxels);
  report("floor", bestFloor, peakFloor, voxels);
  std::printf("Kestrin / floor: %.2f x time, %.2f x peak memory\n", bestKestrin / bestFloor,
              double(peakKestrin) / double(peakFloor));
  return 0;
}
