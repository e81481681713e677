#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace Velmora {

// Remembers the colours of recently seen (phase, Euler angles) inputs. The voxels or scan points
// of a grain share their inputs, so most of them find their colour here instead of recomputing
// it. Keys compare the angles bit for bit, so a hit returns exactly what the computation would.
class IpfColourCache {
 public:
  IpfColourCache() : m_Entries(kSize) {}
  IpfColourCache(const IpfColourCache&) = delete;
  IpfColourCache& operator=(const IpfColourCache&) = delete;

  // The cached colour of the inputs, or null. Neighbours in a row usually share their inputs,
  // so the entry of the last lookup is tried before the hashed one.
  const uint8_t* find(int32_t phase, const float* angles) const {
    const Key key = keyOf(phase, angles);
    if (m_Last->used && m_Last->key == key) {
      return m_Last->rgb;
    }
    const Entry& entry = m_Entries[slotOf(key)];
    if (entry.used && entry.key == key) {
      m_Last = &entry;
      return entry.rgb;
    }
    return nullptr;
  }

  void store(int32_t phase, const float* angles, const uint8_t* rgb) {
    const Key key = keyOf(phase, angles);
    Entry& entry = m_Entries[slotOf(key)];
    entry.used = true;
    entry.key = key;
    std::memcpy(entry.rgb, rgb, 3);
    m_Last = &entry;
  }

 private:
  static constexpr size_t kSize = 4096;  // a power of two

  // The phase and the bit patterns of the three angles.
  struct Key {
    uint32_t words[4] = {0, 0, 0, 0};
    bool operator==(const Key& other) const {
      return words[0] == other.words[0] && words[1] == other.words[1] &&
             words[2] == other.words[2] && words[3] == other.words[3];
    }
  };

  struct Entry {
    Key key;
    uint8_t rgb[3] = {0, 0, 0};
    bool used = false;
  };

  static Key keyOf(int32_t phase, const float* angles) {
    Key key;
    key.words[0] = static_cast<uint32_t>(phase);
    std::memcpy(key.words + 1, angles, 12);
    return key;
  }

  static size_t slotOf(const Key& key) {
    uint64_t h = uint64_t{key.words[0]} * 0x9E3779B97F4A7C15ull;
    for (int i = 1; i < 4; ++i) {
      h = (h ^ key.words[i]) * 0xFF51AFD7ED558CCDull;
    }
    return size_t(h >> 52) & (kSize - 1);
  }

  std::vector<Entry> m_Entries;
  mutable const Entry* m_Last = m_Entries.data();
};

}  // namespace Velmora
