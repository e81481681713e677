/*
 * Builds and solves the linear system that moves the mesh nodes in one smoothing step. buildSystem
 * has to come first, as it sizes the matrix, the right-hand side and the velocities. assemble then
 * walks the triangles, displacing each corner coordinate slightly in the shared mesh to measure
 * forces, and adds mass blocks to the matrix. fixConstrainedRows, solve and moveNodes follow in
 * that order, the last one turning velocities into new coordinates that the next assemble reads.
 */
#include "Plugins/Pellisar/Filters/MFESmoothingStep.h"

#include <cmath>
#include <limits>

#include "Plugins/Pellisar/Filters/TriangleMeasures.h"

namespace Velmora {

namespace {

// A larger value only causes a console warning; the triangle still contributes forces and mass
// like the others.
constexpr double QualityWarning = 100.0;
// Multiplies the change of area, while the change of quality is multiplied by the step's quality
// weight and the triangle's area.
constexpr double AreaForceWeight = 4000.0;
constexpr double TripleLineForceWeight = 19000.0;
// Triangles ahead whose blocks are fetched into the cache: the blocks of a mesh's triangles lie
// scattered over the system.
constexpr size_t PrefetchDistance = 8;

}  // namespace

// Works on the magnitude, so a coordinate and its negative get the same step. At 5000 the result
// is 1e-12; at 10000 adjacent doubles lie about 1.8e-12 apart, and that gap is returned, because
// adding less could leave the coordinate unchanged.
double MFESmoothingStep::forceStep(double coordinate) {
  const double magnitude = std::fabs(coordinate);
  if (magnitude < ForceStepResolution) {
    return ForceStep;
  }
  return std::nextafter(magnitude, std::numeric_limits<double>::infinity()) - magnitude;
}

// Keeps references to the mesh and the console, so both must outlive this object.
MFESmoothingStep::MFESmoothingStep(MFEMesh& mesh, bool smoothTripleLines, std::ostream& console)
    : m_Mesh(mesh), m_SmoothTripleLines(smoothTripleLines), m_Console(console) {}

bool MFESmoothingStep::buildSystem(std::string& error) {
  if (!m_Matrix.buildPattern(m_Mesh.nodeCount(), m_Mesh.triangleNodes, error)) {
    return false;
  }
  m_Rhs.assign(m_Matrix.size(), 0.0);
  m_Velocity.assign(m_Matrix.size(), 0.0);
  return true;
}

MFEStepStatistics MFESmoothingStep::assemble(double qualityWeight) {
  MFEStepStatistics statistics;
  const size_t triangles = m_Mesh.triangleCount();
  for (size_t t = 0; t < triangles; ++t) {
    // The last eight triangles have nothing that far ahead, and the test keeps the index inside
    // the mesh.
    if (t + PrefetchDistance < triangles) {
      prefetchTriangle(t + PrefetchDistance);
    }
    assembleTriangle(t, qualityWeight, statistics);
  }
  for (size_t node = 0; node < m_Mesh.nodeCount(); ++node) {
    // Entries 0, 4 and 8 are the diagonal of a node's 3 x 3 block. Since the matrix is not
    // cleared, an unconstrained diagonal has received 3 from this loop after three steps, besides
    // the masses.
    double* block = m_Matrix.blockValues(m_Matrix.diagonalBlock(node));
    block[0] += 1.0;
    block[4] += 1.0;
    block[8] += 1.0;
  }
  return statistics;
}

void MFESmoothingStep::fixConstrainedRows() {
  for (size_t node = 0; node < m_Mesh.nodeCount(); ++node) {
    double* block = m_Matrix.blockValues(m_Matrix.diagonalBlock(node));
    for (int k = 0; k < 3; ++k) {
      if ((m_Mesh.constraints[node] >> k) & 1) {
        // An assignment, so repeating it each step does not pile up. The huge diagonal makes the
        // row's velocity practically 0, and leaving the off-diagonal entries alone keeps the
        // matrix symmetric. Code 5 sets entries 0 and 8, the x and z axes.
        block[4 * k] = ConstrainedDiagonal;
      }
    }
  }
}

int MFESmoothingStep::solve() {
  return m_Solver.solve(m_Matrix, m_Velocity, m_Rhs, SolverIterationLimit, SolverTolerance);
}

void MFESmoothingStep::moveNodes(double dt, bool nodeConstraints) {
  // A move that is too large is dropped, not clipped, and each axis is judged alone. With dt =
  // 0.000004 a velocity of 300000 would move 1.2, so that coordinate stays while the node's other
  // two may change. A NaN fails the comparison and is dropped as well.
  for (size_t i = 0; i < m_Velocity.size(); ++i) {
    const double move = dt * m_Velocity[i];
    // A fixed coordinate is not even added 0, which would turn -0 into +0.
    const bool fixed = nodeConstraints && ((m_Mesh.constraints[i / 3] >> (i % 3)) & 1);
    if (!fixed && std::fabs(move) < 1.0) {
      m_Mesh.coordinates[i] += move;
    }
  }
}

int64_t MFESmoothingStep::firstNonFinite(const std::vector<double>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (!std::isfinite(values[i])) {
      return int64_t(i);
    }
  }
  return -1;
}

// Sums the distances to the one or two linked neighbours; a node without links gives 0. It reads
// the live coordinates, so during assembly it sees the displaced position.
double MFESmoothingStep::tripleLineLength(size_t node) const {
  const double* p = &m_Mesh.coordinates[3 * node];
  double length = 0.0;
  for (int side = 0; side < 2; ++side) {
    const int32_t link = m_Mesh.tripleLinks[2 * node + size_t(side)];
    if (link == MFEMesh::NoLink) {
      continue;
    }
    const double* q = &m_Mesh.coordinates[3 * size_t(link)];
    const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    length += std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  }
  return length;
}

void MFESmoothingStep::prefetchTriangle(size_t t) const {
  const int32_t* corners = &m_Mesh.triangleNodes[3 * t];
  for (int c = 0; c < 3; ++c) {
    __builtin_prefetch(&m_Mesh.coordinates[3 * size_t(corners[c])]);
    __builtin_prefetch(&m_Rhs[3 * size_t(corners[c])], 1);
  }
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const double* block = m_Matrix.blockValues(m_Matrix.triangleBlock(t, row, column));
      // The 1 announces a write. Nine doubles take 72 bytes, so with 64-byte cache lines the last
      // entry lies in the line after the first one and needs its own fetch.
      __builtin_prefetch(block, 1);
      __builtin_prefetch(block + 8, 1);
    }
  }
}

void MFESmoothingStep::assembleTriangle(size_t t, double qualityWeight,
                                        MFEStepStatistics& statistics) {
  const int32_t* corners = &m_Mesh.triangleNodes[3 * t];
  double* coordinates = m_Mesh.coordinates.data();
  // These point into the mesh itself, so a coordinate displaced below is seen through p0, p1 and
  // p2 without copying. It also means that each displacement must be undone before the next
  // measurement.
  const double* p0 = coordinates + 3 * size_t(corners[0]);
  const double* p1 = coordinates + 3 * size_t(corners[1]);
  const double* p2 = coordinates + 3 * size_t(corners[2]);

  double normal[3];
  TriangleMeasures::unitNormal(p0, p1, p2, normal);
  const double area = TriangleMeasures::area(p0, p1, p2);
  double side[3];
  TriangleMeasures::sides(p0, p1, p2, side);
  const double quality = TriangleMeasures::circularityFromSides(side, area);
  if (quality > QualityWarning) {
    m_Console << "Warning, tri no. " << t << " has Q= " << quality << "\n";
  }
  statistics.qualitySum += quality;
  if (quality > statistics.largestQuality) {
    statistics.largestQuality = quality;
  }
  const double angle = TriangleMeasures::minimumAngle(p0, p1, p2);
  statistics.angleSum += angle;
  if (angle < statistics.smallestAngle) {
    statistics.smallestAngle = angle;
  }
  if (angle > statistics.largestAngle) {
    statistics.largestAngle = angle;
  }

  // A triangle without area has no defined quality, so it exerts no force. One with area has
  // three distinct corners, so moving one corner leaves the side opposite it unchanged.
  if (area != 0.0) {
    for (int corner = 0; corner < 3; ++corner) {
      const size_t node = size_t(corners[corner]);
      const bool tripleLine = m_SmoothTripleLines && MFEMesh::isTripleLineType(m_Mesh.types[node]);
      // Each axis starts from the restored coordinates, so the length is the same for all three.
      const double length = tripleLine ? tripleLineLength(node) : 0.0;
      for (size_t k = 0; k < 3; ++k) {
        double& coordinate = coordinates[3 * node + k];
        double& rhs = m_Rhs[3 * node + k];
        const double saved = coordinate;
        const double step = forceStep(saved);
        // Announced once per object; otherwise a mesh with large coordinates would print this for
        // every corner and axis.
        if (step != ForceStep && !m_CoarseStepAnnounced) {
          m_Console << "Coordinates of " << ForceStepResolution
                    << " or more do not resolve the force step " << ForceStep
                    << ": the smallest step they resolve is used there\n";
          m_CoarseStepAnnounced = true;
        }
        coordinate = saved + step;
        const double movedArea = TriangleMeasures::area(p0, p1, p2);
        // Side 0 joins corners 0 and 1, side 1 corners 1 and 2, side 2 corners 2 and 0. Moving
        // corner 0 changes sides 0 and 2, so side 1 keeps its measured length and one square root
        // is saved.
        double movedSide[3] = {side[0], side[1], side[2]};
        if (corner != 2) {
          movedSide[0] = TriangleMeasures::distance(p1, p0);
        }
        if (corner != 0) {
          movedSide[1] = TriangleMeasures::distance(p2, p1);
        }
        if (corner != 1) {
          movedSide[2] = TriangleMeasures::distance(p0, p2);
        }
        const double movedQuality = TriangleMeasures::circularityFromSides(movedSide, movedArea);
        // The new length must be taken while the corner is still displaced, hence before the
        // coordinate is restored.
        if (tripleLine) {
          rhs -= TripleLineForceWeight * (tripleLineLength(node) - length);
        }
        // Restored, not stepped back: a subtraction need not land on the old value.
        coordinate = saved;
        // A forward difference with its sign reversed, so the force points towards smaller area
        // and lower quality values. If a step of 1e-12 enlarges the area by 2e-12 and leaves the
        // quality alone, the entry drops by 2 * 4000 = 8000.
        rhs -= ((movedQuality - quality) * qualityWeight * area +
                (movedArea - area) * AreaForceWeight) /
               step;
      }
    }
  }

  // The mass of corner pair (i, j) is area * (1 + [i = j]) / 12 times n_k n_l.
  double pairMass[2][9];
  // The nine corner pairs need only these two variants, computed once per triangle. An area of 6
  // gives 0.5 for two different nodes and 1 for a node with itself; with the normal along z only
  // entry 8 is filled.
  const double masses[2] = {area * 1 / 12.0, area * 2 / 12.0};
  for (int same = 0; same < 2; ++same) {
    for (int k = 0; k < 3; ++k) {
      for (int l = 0; l < 3; ++l) {
        pairMass[same][3 * k + l] = masses[same] * normal[k] * normal[l];
      }
    }
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const double* mass = pairMass[corners[i] == corners[j] ? 1 : 0];
      // Triangles that share nodes add into the same block. Swapping i and j changes nothing in
      // the values, since both the pair mass and the product of normals are symmetric.
      double* block = m_Matrix.blockValues(m_Matrix.triangleBlock(t, j, i));
      for (int e = 0; e < 9; ++e) {
        block[e] += mass[e];
      }
    }
  }
}

}  // namespace Velmora
