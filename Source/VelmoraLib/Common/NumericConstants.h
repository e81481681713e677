#pragma once

#include <cmath>

// Single-precision mathematical constants that go with the core headers, computed in double
// precision and rounded once.
namespace Velmora {
namespace NumericConstants {

namespace Detail {
constexpr double Pi = 3.14159265358979323846264338327950288;
}  // namespace Detail

inline const float Sqrt2 = static_cast<float>(std::sqrt(2.0));
inline const float Pi = static_cast<float>(Detail::Pi);
inline const float TwoPi = static_cast<float>(2.0 * Detail::Pi);
inline const float HalfPi = static_cast<float>(Detail::Pi / 2.0);
inline const float DegreesToRadians = static_cast<float>(Detail::Pi / 180.0);
inline const float RadiansToDegrees = static_cast<float>(180.0 / Detail::Pi);
inline const float Sin30 = static_cast<float>(std::sin(Detail::Pi / 6.0));
inline const float Cos30 = static_cast<float>(std::cos(Detail::Pi / 6.0));
inline const float Sin45 = static_cast<float>(std::sin(Detail::Pi / 4.0));
inline const float Cos45 = static_cast<float>(std::cos(Detail::Pi / 4.0));
inline const float Sin60 = static_cast<float>(std::sin(Detail::Pi / 3.0));
inline const float Cos60 = static_cast<float>(std::cos(Detail::Pi / 3.0));

}  // namespace NumericConstants
}  // namespace Velmora
