#pragma once

namespace Velmora {

// Measures of one triangle with corners p0, p1, p2 (three doubles each), in double. The
// smoothing forces are finite differences of these, so each is evaluated in one fixed order.
namespace TriangleMeasures {

// Half the length of (p1 - p0) x (p2 - p0).
double area(const double* p0, const double* p1, const double* p2);

// (p1 - p0) x (p2 - p0) divided by its length; a zero vector stays zero.
void unitNormal(const double* p0, const double* p1, const double* p2, double normal[3]);

// Circumradius over inradius, from the side lengths and the given area: 2 for an equilateral
// triangle, larger is worse; infinite or NaN for an area of 0.
double circularity(const double* p0, const double* p1, const double* p2, double area);

// The smallest corner angle in radians (each corner's cosine clamped to [-1, 1]; an edge of
// length 0 is not normalised).
double minimumAngle(const double* p0, const double* p1, const double* p2);

}  // namespace TriangleMeasures

}  // namespace Velmora
