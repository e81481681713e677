#pragma once

#include <cstdint>

#include "Orientation/OrientationMath.h"

namespace Velmora {

// The twelve proper rotations of the hexagonal point group 622, as (x, y, z, w).
extern const Quaternionf hexagonalSymmetryQuaternions[12];

// Integer part of value as a byte. C++ leaves a float-to-integer conversion of NaN or of a value
// outside the target range undefined; here NaN gives 0 and the range is clamped to [0, 255].
// Undefined channels arise on purpose: a cube-axis direction (0/0 in the green and blue terms)
// and a hexagonal orientation that matches no symmetry row (all channels 0, so 0/0).
uint8_t colourValueToByte(double value);

// Cubic IPF colour of the crystal direction that the unit sample direction ref maps to.
// direction receives the integer parts of 100 times the sorted absolute direction; it may be
// null. degrees = 1 takes the angles in degrees. The acos arguments are not clamped.
void cubicIpfRgb(float phi1, float Phi, float phi2, float refX, float refY, float refZ,
                 uint8_t* rgb, uint8_t* direction, uint8_t degrees);

// Hexagonal IPF colour for Euler angles in radians; (0, 0, 0) when no symmetry row brings the
// direction into the standard triangle.
void hexagonalIpfRgb(float phi1, float Phi, float phi2, float refX, float refY, float refZ,
                     uint8_t* rgb);

}  // namespace Velmora
