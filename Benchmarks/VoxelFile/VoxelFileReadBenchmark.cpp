// Reads a voxel file of N^3 voxels ("GrainIds", "Phases", "EulerAngles") with DataContainerReader
// and compares it with bare whole-dataset reads into preallocated buffers. Each measurement runs
// in a child process, so its peak resident memory is its own.
// Usage: VoxelFileReadBenchmark WORK_DIR [--size N] [--runs R]
#include <hdf5.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VelmoraLib/DataContainers/DataContainer.h"
#include "VelmoraLib/HDF5/DataContainerReader.h"
#include "VoxelFile/VoxelFileWriter.h"

using namespace Velmora;

namespace {

// Crosses the pipe from child to parent as raw bytes, so it must stay trivially copyable: no
// strings, no owning pointers. Negative seconds mark a failed measurement.
struct Measurement {
  double seconds = 0.0;
  double peakGrowthMiB = 0.0;  // peak resident set above the resident set before the read
};

// The second number in statm is the resident set, counted in pages. With 4096-byte pages, 2560
// resident pages give 2560 * 4 = 10240 KiB. The result is 0 when the file cannot be opened or
// parsed.
long residentKiB() {
  FILE* statm = std::fopen("/proc/self/statm", "r");
  long pages = 0;
  long resident = 0;
  if (statm != nullptr) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
      resident = 0;
    }
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Linux gives ru_maxrss in KiB. It is a high-water mark that does not fall when memory is freed,
// which is why two measurements cannot share a process.
long peakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Runs work() in a child and returns its time and peak growth.
template <typename Work>
Measurement inChild(Work work) {
  // The pipe carries a single Measurement: the child writes it after work() returns, and the
  // parent reads it and then reaps the child.
  int fds[2];
  if (pipe(fds) != 0) {
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // Taken after the fork, so pages inherited from the parent count as the baseline and not as
    // growth.
    const long before = residentKiB();
    const auto start = std::chrono::steady_clock::now();
    const bool ok = work();
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The peak still includes buffers that work() has already freed. With 10240 KiB before and a
    // peak of 112640 KiB, the growth is 102400 / 1024 = 100 MiB.
    Measurement m{ok ? seconds : -1.0, (peakKiB() - before) / 1024.0};
    if (write(fds[1], &m, sizeof(m)) != static_cast<ssize_t>(sizeof(m))) {
      _exit(1);
    }
    // _exit skips the stdio flush; exit would print again whatever text the parent still had
    // buffered at the fork.
    _exit(0);
  }
  // The parent must drop its own write end, or the read below would block forever if the child
  // died without writing.
  close(fds[1]);
  Measurement m;
  // A child that ended early gives end of file, hence a short read and the failure mark.
  if (read(fds[0], &m, sizeof(m)) != static_cast<ssize_t>(sizeof(m))) {
    m.seconds = -1.0;
  }
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return m;
}

bool readWithReader(const std::string& path) {
  DataContainer::Pointer container = DataContainer::make();
  DataContainerReader::Pointer reader = DataContainerReader::make();
  reader->setInputFile(path);
  reader->setDataContainer(container.get());
  reader->execute();
  // Having no error is not enough: the container must also hold the angles array, so an empty
  // result does not pass as a fast read.
  return reader->errorCondition() >= 0 && container->getCellData("EulerAngles");
}

// One H5Dread per dataset into a buffer of its own, the floor the reader is held to.
bool readBare(const std::string& path) {
  const hid_t file = H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  bool ok = file >= 0;
  const struct {
    const char* name;
    hid_t type;
    size_t size;
  } sets[] = {{"/DataContainer/CELL_DATA/GrainIds", H5T_NATIVE_INT32, 4},
              {"/DataContainer/CELL_DATA/Phases", H5T_NATIVE_INT32, 4},
              {"/DataContainer/CELL_DATA/EulerAngles", H5T_NATIVE_FLOAT, 4}};
  // Buffers are freed only after the last dataset, so the peak covers the three arrays together,
  // as it does when a container holds them.
  std::vector<void*> buffers;
  for (const auto& set : sets) {
    const hid_t id = H5Dopen2(file, set.name, H5P_DEFAULT);
    const hid_t space = H5Dget_space(id);
    const hssize_t points = H5Sget_simple_extent_npoints(space);
    void* buffer = std::malloc(static_cast<size_t>(points) * set.size);
    ok = ok && buffer != nullptr &&
         H5Dread(id, set.type, H5S_ALL, H5S_ALL, H5P_DEFAULT, buffer) >= 0;
    buffers.push_back(buffer);
    H5Sclose(space);
    H5Dclose(id);
  }
  H5Fclose(file);
  for (void* b : buffers) {
    std::free(b);
  }
  return ok;
}

int writeSample(const std::string& path, size_t n) {
  const size_t voxels = n * n * n;
  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(static_cast<uint32_t>(n), static_cast<uint32_t>(n),
                           static_cast<uint32_t>(n));
  auto ids = DataArray<int32_t>::make(voxels, 1, "GrainIds");
  auto phases = DataArray<int32_t>::make(voxels, 1, "Phases");
  auto euler = DataArray<float>::make(voxels, 3, "EulerAngles");
  if (!ids || !phases || !euler) {
    return -1;
  }
  // Runs of seven voxels share an id from 1 to 5000. For i = 7, grain is 1 % 5000 + 1 = 2, the
  // phase is 1 + 0 = 1, and the angles are 6, 8 and 10 hundredths: 0.06, 0.08 and 0.10.
  for (size_t i = 0; i < voxels; ++i) {
    const int32_t grain = static_cast<int32_t>((i / 7) % 5000) + 1;
    *ids->elementPointer(i) = grain;
    *phases->elementPointer(i) = 1 + grain % 2;
    for (size_t c = 0; c < 3; ++c) {
      *euler->elementPointer(i * 3 + c) = static_cast<float>((grain * (c + 3)) % 628) / 100.0f;
    }
  }
  container->addCellData("GrainIds", ids);
  container->addCellData("Phases", phases);
  container->addCellData("EulerAngles", euler);
  return VoxelFileWriter::writeFile(path, *container);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("Usage: %s WORK_DIR [--size N] [--runs R]\n", argv[0]);
    return 1;
  }
  size_t n = 200;
  int runs = 5;
  // Options are read as name and value pairs; a last name without a value is ignored, and an
  // unknown name is skipped with its value.
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--size") == 0) {
      n = std::strtoul(argv[i + 1], nullptr, 10);
    } else if (std::strcmp(argv[i], "--runs") == 0) {
      runs = std::atoi(argv[i + 1]);
    }
  }
  const std::string path = std::string(argv[1]) + "/benchmark.h5voxel";
  if (writeSample(path, n) != 0) {
    std::printf("cannot write %s\n", path.c_str());
    return 1;
  }
  // Each voxel takes 4 + 4 + 12 bytes, the last being three floats. For n = 200 that is 160000000
  // bytes, or 152.6 MiB.
  const double arraysMiB = static_cast<double>(n * n * n) * (4 + 4 + 12) / (1024.0 * 1024.0);
  std::printf("%zu^3 voxels, arrays %.1f MiB\n", n, arraysMiB);

  Measurement bestReader{1e9, 0};
  Measurement bestBare{1e9, 0};
  for (int r = 0; r < runs; ++r) {
    const Measurement bare = inChild([&] { return readBare(path); });
    const Measurement reader = inChild([&] { return readWithReader(path); });
    if (bare.seconds < 0 || reader.seconds < 0) {
      std::printf("a read failed\n");
      return 1;
    }
    // The whole measurement is kept, so the printed peak belongs to the fastest run and is not the
    // largest peak seen.
    if (bare.seconds < bestBare.seconds) bestBare = bare;
    if (reader.seconds < bestReader.seconds) bestReader = reader;
  }
  std::printf("bare H5Dread:         %.3f s, peak growth %.1f MiB\n", bestBare.seconds,
              bestBare.peakGrowthMiB);
  std::printf("DataContainerReader:  %.3f s, peak growth %.1f MiB (%.1f %% of the arrays)\n",
              bestReader.seconds, bestReader.peakGrowthMiB,
              100.0 * bestReader.peakGrowthMiB / arraysMiB);
  std::printf("reader / bare time:   %.2f\n", bestReader.seconds / bestBare.seconds);
  std::remove(path.c_str());
  return 0;
}
