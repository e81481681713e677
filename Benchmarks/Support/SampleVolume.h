#pragma once

#include <string>

#include "BenchmarkOptions.h"
#include "SyntheticPolycrystal.h"

// The volume of the mesher benchmarks: 200^3 voxels of 300 grains in a wrapper of -1, spacing 1.
Velmora::SyntheticPolycrystalOptions wrappedVolume();

// The options of the benchmarks on generated volumes: "--size N", "--grains G" and
// "--repeat R" (runs of each side).
BenchmarkOptions volumeOptions(Velmora::SyntheticPolycrystalOptions& options, int& repeat);

// The nearest-seed volume of options, written as a voxel file at voxelPath; null, with a
// message, when it cannot be built or written.
Velmora::DataContainer::Pointer writeSampleVolume(
    const Velmora::SyntheticPolycrystalOptions& options, const std::string& voxelPath);

// The voxel file read as the host reads it; null when the read fails.
Velmora::DataContainer::Pointer readVoxelFile(const std::string& voxelPath);
