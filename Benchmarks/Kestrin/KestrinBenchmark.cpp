// Benchmark of Kestrin: generates a voxel file, runs Kestrin on it several times and, in the
// same run, the floor that no converter can beat: a bare H5Dread of the three cell arrays it
// uses plus one fwrite of Kestrin's output bytes from memory. Each side runs as a child
// process, so that its peak resident memory is its own.
#include <hdf5.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "SampleVolume.h"
#include "Timing.h"

namespace {

// Reads a whole dataset: H5S_ALL for both spaces means the buffer must already hold as many
// elements as the file's dataset has. HDF5 converts from the stored type to the given memory type.
// The handle is closed before the status is judged, so a failed read does not leak it.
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
  // Kestrin's output is loaded before the clock starts, so reading it costs the floor no time,
  // though the buffer does count in this process's peak memory.
  std::vector<char> bytes;
  {
    std::ifstream in(vtkPath, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The clock starts ahead of the vectors, so allocating and zero-filling them is part of the
  // floor's time.
  const BenchmarkClock::time_point start = BenchmarkClock::now();
  std::vector<int32_t> ids(voxels);
  std::vector<int32_t> phases(voxels);
  // Three angles per voxel: the default 200^3 = 8,000,000 voxels need 24,000,000 floats, or
  // 96,000,000 bytes.
  std::vector<float> eulers(3 * voxels);
  const hid_t file = H5Fopen(voxelPath.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  if (file < 0) {
    return 2;
  }
  // The first failed read skips the rest, and the file is closed either way before the result is
  // looked at.
  const bool read =
      readDataset(file, "/DataContainer/CELL_DATA/GrainIds", H5T_NATIVE_INT32, ids.data()) &&
      readDataset(file, "/DataContainer/CELL_DATA/Phases", H5T_NATIVE_INT32, phases.data()) &&
      readDataset(file, "/DataContainer/CELL_DATA/EulerAngles", H5T_NATIVE_FLOAT, eulers.data());
  H5Fclose(file);
  if (!read) {
    return 3;
  }
  FILE* out = std::fopen(outputPath.c_str(), "wb");
  // A buffered write may fail only when fclose flushes it, so the close belongs to both the check
  // and the timed work.
  if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
      std::fclose(out) != 0) {
    return 4;
  }
  // The time travels to the parent through a file, because the parent's own view of this child
  // would include process start and the loading of the VTK bytes.
  writeSeconds(timingPath, secondsSince(start));
  return 0;
}

void report(const char* name, const BestRuns& runs, uint64_t voxels) {
  std::printf("%-8s %8.3f s  %10.3g voxels/s  peak %8.1f MiB\n", name, runs.seconds,
              double(voxels) / runs.seconds, double(runs.peakKilobytes) / 1024.0);
}

}  // namespace

int main(int argc, char* argv[]) {
  // Must come before the usage check below, which turns away a first argument that starts with
  // '-'. The count of 7 is the program, the flag, four paths and the voxel count.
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
  int repeat = 3;
  bool mixed = false;
  if (!volumeOptions(options, repeat).toggle("--mixed", mixed).parse(argc, argv, 2)) {
    return 1;
  }
  // Set only after parsing, since parse is what writes to mixed.
  options.cubicOnly = !mixed;
  mkdir(work.c_str(), 0755);
  const std::string voxelPath = work + "/benchmark.h5voxel";
  const std::string vtkPath = work + "/benchmark.vtk";
  const std::string floorPath = work + "/floor.vtk";
  const std::string timingPath = work + "/floor.seconds";
  // The cast makes the whole product 64-bit: a size of 2000 gives 8,000,000,000 voxels, more than
  // 32 bits hold.
  const uint64_t voxels = uint64_t(options.size) * options.size * options.size;

  {
    const BenchmarkClock::time_point start = BenchmarkClock::now();
    if (!writeSampleVolume(options, voxelPath)) {
      return 1;
    }
    std::printf("Generated %s: %u^3 voxels, %u %s grains in %.1f s\n", voxelPath.c_str(),
                options.size, options.grains, options.cubicOnly ? "cubic" : "cubic and hexagonal",
                secondsSince(start));
  }

  BestRuns kestrinRuns, floorRuns;
  for (int run = 0; run < repeat; ++run) {
    // Kestrin has to run first in each round, because the floor takes the bytes it writes from
    // this VTK file.
    const ChildRun kestrin = runChild({KESTRIN_PATH, voxelPath, vtkPath}, work + "/kestrin.log");
    if (kestrin.status != 0) {
      std::cout << "Kestrin failed with status " << kestrin.status << " (see " << work
                << "/kestrin.log)\n";
      return 1;
    }
    const ChildRun floor = runChild({"/proc/self/exe", "--floor", voxelPath, vtkPath, floorPath,
                                     timingPath, std::to_string(voxels)},
                                    work + "/floor.log");
    const double floorSeconds = readSeconds(timingPath);
    // A time of zero or less is refused as well, as it later serves as a divisor.
    if (floor.status != 0 || floorSeconds <= 0.0) {
      std::cout << "The floor run failed with status " << floor.status << "\n";
      return 1;
    }
    kestrinRuns.add(kestrin);
    // The floor's self-measured time is passed along, so that its untimed preparation stays out of
    // the comparison.
    floorRuns.add(floor, floorSeconds);
  }
  struct stat info;
  stat(vtkPath.c_str(), &info);
  std::printf("Best of %d runs, %llu voxels, VTK file %.1f MiB:\n", repeat,
              static_cast<unsigned long long>(voxels), double(info.st_size) / 1048576.0);
  report("Kestrin", kestrinRuns, voxels);
  report("floor", floorRuns, voxels);
  // With best times of 1.5 s and 0.5 s this prints 3.00 x time.
  std::printf("Kestrin / floor: %.2f x time, %.2f x peak memory\n",
              kestrinRuns.seconds / floorRuns.seconds,
              double(kestrinRuns.peakKilobytes) / double(floorRuns.peakKilobytes));
  return 0;
}
