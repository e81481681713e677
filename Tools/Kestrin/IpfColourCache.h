#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace Velmora {

// Remembers the colours of recently seen (phase, Euler angles) inputs. The voxels of a grain
// share their inputs, so most voxels find their colour here instead of recomputing it. Keys
// compare the angles bit for bit, so a hit returns exactly what the computation would.
class IpfColourCache {
 public:
  IpfColourCache() : m_Entries(kSize) {}

  // The cached colour of the inputs, or null.
  const uint8_t* find(int32_t phase, const float* angles) const {
    const Entry& entry = m_Entries[slotOf(phase, angles)];
    if (entry.used && entry.phase == phase && std::memcmp(entry.angles, angles, 12) == 0) {
      return entry.rgb;
    }
    return nullptr;
  }

  void store(int32_t phase, const float* angles, const uint8_t* rgb) {
    Entry& entry = m_Entries[slotOf(phase, angles)];
    entry.used = true;
    entry.phase = phase;
    std::memcpy(entry.angles, angles, 12);
    std::memcpy(entry.rgb, rgb, 3);
  }

 private:
  static constexpr size_t kSize = 4096;  // a power of two

  struct Entry {
    int32_t phase = 0;
    float angles[3] = {0.0f, 0.0f, 0.0f};
    uint8_t rgb[3] = {0, 0, 0};
    bool used = false;
  };

  static size_t slotOf(int32_t phase, const float* angles) {
    uint32_t bits[3];
    std::memcpy(bits, angles, 12);
    uint64_t h = uint64_t(uint32_t(phase)) * 0x9E3779B97F4A7C15ull;
    for (uint32_t b : bits) {
      h = (h ^ b) * 0xFF51AFD7ED558CCDull;
    }
    return size_t(h >> 52) & (kSize - 1);
  }

  std::vector<Entry> m_Entries;
};

}  // namespace Velmora
