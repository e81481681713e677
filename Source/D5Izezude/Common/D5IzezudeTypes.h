#pragma once

// Fixed-width element types that the HDF5 helpers name. Every integral type of a given width and
// signedness maps to the same HDF5 native type, so these are spellings, not distinct types.
#include <cstddef>
#include <cstdint>

using ::int16_t;
using ::int32_t;
using ::int64_t;
using ::int8_t;
using ::uint16_t;
using ::uint32_t;
using ::uint64_t;
using ::uint8_t;

using float32 = float;
using float64 = double;

static_assert(sizeof(float32) == 4, "float must be 32 bits wide");
static_assert(sizeof(float64) == 8, "double must be 64 bits wide");
