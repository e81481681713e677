#pragma once

#include <cstdint>

#include "VelmoraLib/DataContainers/DataContainer.h"

namespace Velmora {

// A reproducible synthetic polycrystal: every voxel takes the grain of its nearest seed, each
// grain a random orientation and a phase (1 cubic, 2 hexagonal). Only the 32-bit Mersenne
// twister's output is used, so the same options give the same volume on every platform.
struct SyntheticPolycrystalOptions {
  uint32_t size = 64;  // voxels along each axis
  uint32_t grains = 300;
  uint32_t seed = 5;
  bool cubicOnly = false;
  // Voxels on the six outer faces get grain -1, phase 0 and zero angles: the negative wrapper
  // that the volume mesher needs.
  bool wrapper = false;
  float spacing = 0.25f;
};

class SyntheticPolycrystal {
 public:
  // Cell "GrainIds", "Phases", "EulerAngles"; field "Phases", "EulerAngles" (grain 0 unused);
  // ensemble "CrystalStructures" (999 for the unused phase 0, 1 cubic, 0 hexagonal). Empty
  // pointer for a size of 0, no grains or a volume too large to allocate.
  static DataContainer::Pointer build(const SyntheticPolycrystalOptions& options);
};

}  // namespace Velmora
