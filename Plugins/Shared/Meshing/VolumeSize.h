#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace Velmora {

// X · Y · Z of a container's dimensions in 64 bits. A product beyond int64_t becomes its largest
// value, which no array holds, so an element-count check against it refuses the volume.
inline int64_t voxelCount(const std::array<uint32_t, 3>& dims) {
  int64_t count = 0;
  if (__builtin_mul_overflow(int64_t(dims[0]), int64_t(dims[1]), &count) ||
      __builtin_mul_overflow(count, int64_t(dims[2]), &count)) {
    return std::numeric_limits<int64_t>::max();
  }
  return count;
}

}  // namespace Velmora
