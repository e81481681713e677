/*
 * Splits 32-bit words into bytes by shifts and joins them again, and copies the bits of a float to
 * and from such a word.
 */
#pragma once

#include <cstdint>
#include <cstring>

namespace Velmora {
namespace meshing {

// Fixed-width values stored with an explicit byte order, whatever the host's order is.
inline void storeLittle32(uint8_t* out, uint32_t value) {
  out[0] = uint8_t(value);
  out[1] = uint8_t(value >> 8);
  out[2] = uint8_t(value >> 16);
  out[3] = uint8_t(value >> 24);
}

// 0x01020304 is stored as the bytes 1, 2, 3, 4.
inline void storeBig32(uint8_t* out, uint32_t value) {
  out[0] = uint8_t(value >> 24);
  out[1] = uint8_t(value >> 16);
  out[2] = uint8_t(value >> 8);
  out[3] = uint8_t(value);
}

inline uint32_t loadLittle32(const uint8_t* in) {
  // Each byte is widened first: as a promoted int, 0x80 shifted by 24 would not fit.
  return uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24;
}

inline uint32_t floatBits(float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

inline float bitsToFloat(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace meshing
}  // namespace Velmora
