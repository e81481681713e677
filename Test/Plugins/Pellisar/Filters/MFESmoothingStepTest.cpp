/*
 * Tests one step of the moving finite element smoothing in two ways: bit for bit against a second,
 * plain implementation, and against numbers worked out by hand. The plain form carries its matrix,
 * right-hand side and velocity from step to step, as the engine object does, so a step depends on
 * those before it. A full step runs assemble, fixConstrainedRows, solve and moveNodes in that
 * order, after one buildSystem. The engine moves the coordinates of the mesh it was given, and the
 * tests read the results there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include "PellisarFixtures.h"
#include "Plugins/Pellisar/Filters/MFESmooth.h"
#include "Plugins/Pellisar/Filters/MFESmoothingStep.h"
#include "Plugins/Pellisar/Filters/TriangleMeasures.h"

namespace Velmora {
namespace {

// The system in its plainest form: rows of {value, column} entries in insertion order, found by
// linear search and appended on first use; products and solver steps on new vectors. The
// engine's block layout and in-place updates must give exactly its bits.
class RowListSystem {
 public:
  struct Entry {
    double value;
    int32_t column;
  };

  explicit RowListSystem(size_t rows) : m_Rows(rows) {}

  // A new entry starts at 0.0, so += works on first use too. The reference holds only until the
  // next call on the same row, since push_back may move the entries.
  double& at(size_t row, size_t column) {
    for (Entry& entry : m_Rows[row]) {
      if (entry.column == int32_t(column)) {
        return entry.value;
      }
    }
    m_Rows[row].push_back(Entry{0.0, int32_t(column)});
    return m_Rows[row].back().value;
  }

  std::vector<double> times(const std::vector<double>& x) const {
    std::vector<double> y(m_Rows.size());
    for (size_t r = 0; r < m_Rows.size(); ++r) {
      // Floating-point sums depend on their order, so entries are added as they were inserted;
      // sorting them by column could change the last bits.
      double sum = 0.0;
      for (const Entry& entry : m_Rows[r]) {
        sum += entry.value * x[size_t(entry.column)];
      }
      y[r] = sum;
    }
    return y;
  }

 private:
  std::vector<std::vector<Entry>> m_Rows;
};

std::vector<double> combine(const std::vector<double>& a, double factor,
                            const std::vector<double>& b) {
  std::vector<double> scaled(b.size());
  for (size_t i = 0; i < b.size(); ++i) {
    scaled[i] = b[i] * factor;
  }
  std::vector<double> sum(a.size());
  for (size_t i = 0; i < a.size(); ++i) {
    sum[i] = a[i] + scaled[i];
  }
  return sum;
}

double dotProduct(const std::vector<double>& a, const std::vector<double>& b) {
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    sum += a[i] * b[i];
  }
  return sum;
}

// Conjugate residual iteration, started from the x passed in. Returns the iteration count, 0 when
// b is zero (x is then cleared) or x is already good enough, and -1 when 4000 iterations do not
// bring the residual below 1e-5 of the length of b; x then holds the last iterate.
int solveByNewVectors(const RowListSystem& m, std::vector<double>& x,
                      const std::vector<double>& b) {
  std::vector<double> r = combine(b, -1.0, m.times(x));
  const double nb = std::sqrt(dotProduct(b, b));
  const double nr = std::sqrt(dotProduct(r, r));
  if (nb == 0.0) {
    x.assign(x.size(), 0.0);
    return 0;
  }
  if (nr / nb <= 0.00001) {
    return 0;
  }
  // z stays equal to the matrix times p, up to rounding: it is updated with the same beta as p, so
  // an iteration needs just one matrix product.
  std::vector<double> p = r, q = m.times(r), z = q;
  for (int k = 1; k <= 4000; ++k) {
    const double rho = dotProduct(r, q);
    const double alpha = rho / dotProduct(z, z);
    x = combine(x, alpha, p);
    r = combine(r, -alpha, z);
    if (std::sqrt(dotProduct(r, r)) / nb < 0.00001) {
      return k;
    }
    q = m.times(r);
    const double beta = dotProduct(r, q) / rho;
    p = combine(r, beta, p);
    z = combine(q, beta, z);
  }
  return -1;
}

// Sums the distances to the linked neighbours, at most two. An unset link adds nothing, so a node
// without links gives 0.
double lineLength(const MFEMesh& mesh, size_t node) {
  double length = 0.0;
  for (int side = 0; side < 2; ++side) {
    const int32_t link = mesh.tripleLinks[2 * node + size_t(side)];
    if (link != MFEMesh::NoLink) {
      const double* p = &mesh.coordinates[3 * node];
      const double* q = &mesh.coordinates[3 * size_t(link)];
      length += std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                          (q[2] - p[2]) * (q[2] - p[2]));
    }
  }
  return length;
}

// One step written out as the smoothing loop reads: forces, mass, diagonal, constraints,
// solve, move.
int referenceStep(MFEMesh& mesh, RowListSystem& m, std::vector<double>& b, std::vector<double>& v,
                  double qualityWeight, double dt, bool tripleLines) {
  double* xyz = mesh.coordinates.data();
  for (size_t t = 0; t < mesh.triangleCount(); ++t) {
    const int32_t* c = &mesh.triangleNodes[3 * t];
    // These point into the live coordinates, so shifting one below changes what area and
    // circularity read, at both corners if a triangle repeats the node.
    const double* p[3] = {xyz + 3 * c[0], xyz + 3 * c[1], xyz + 3 * c[2]};
    double n[3];
    TriangleMeasures::unitNormal(p[0], p[1], p[2], n);
    const double a = TriangleMeasures::area(p[0], p[1], p[2]);
    const double q = TriangleMeasures::circularity(p[0], p[1], p[2], a);
    // Without area the circularity is not finite, so such a triangle is left out of the forces.
    // The mass loop has no guard: its factor a is 0, which gives 0 as long as the normal is
    // finite.
    for (int i = 0; a != 0.0 && i < 3; ++i) {
      const size_t node = size_t(c[i]);
      const bool line = tripleLines && MFEMesh::isTripleLineType(mesh.types[node]);
      for (size_t k = 0; k < 3; ++k) {
        const double before = xyz[3 * node + k];
        const double l = line ? lineLength(mesh, node) : 0.0;
        const double h = MFESmoothingStep::forceStep(before);
        xyz[3 * node + k] = before + h;
        const double a2 = TriangleMeasures::area(p[0], p[1], p[2]);
        const double q2 = TriangleMeasures::circularity(p[0], p[1], p[2], a2);
        // Has to run while the coordinate is still shifted, as lineLength reads the mesh itself.
        if (line) {
          b[3 * node + k] -= 19000 * (lineLength(mesh, node) - l);
        }
        // Put back from the saved value; subtracting h could leave a different last bit and let
        // the mesh drift.
        xyz[3 * node + k] = before;
        b[3 * node + k] -= ((q2 - q) * qualityWeight * a + (a2 - a) * 4000) / h;
      }
    }
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        for (size_t k = 0; k < 3; ++k) {
          for (size_t l = 0; l < 3; ++l) {
            // A node paired with itself gets twice the share of two different nodes: for area 0.6
            // that is 0.6 * 2 / 12 = 0.1 against 0.05, before the normal's components. Nodes are
            // compared, not corner positions, so a repeated node also counts double.
            m.at(3 * size_t(c[j]) + k, 3 * size_t(c[i]) + l) +=
                a * (1 + (c[i] == c[j])) / 12 * n[k] * n[l];
          }
        }
      }
    }
  }
  for (size_t d = 0; d < b.size(); ++d) {
    m.at(d, d) += 1.0;
  }
  // Bit k of a node's code fixes axis k: code 5 is binary 101, so x and z. The huge diagonal holds
  // the solved velocity there close to zero. It replaces the entry, so it must come after the 1.0
  // is added.
  for (size_t d = 0; d < b.size(); ++d) {
    if ((mesh.constraints[d / 3] >> (d % 3)) & 1) {
      m.at(d, d) = 1e50;
    }
  }
  const int iterations = solveByNewVectors(m, v, b);
  // The comparison with 1 is also false for a NaN velocity, which leaves that coordinate where it
  // is.
  for (size_t d = 0; d < b.size(); ++d) {
    const bool fixed = (mesh.constraints[d / 3] >> (d % 3)) & 1;
    if (!fixed && std::fabs(dt * v[d]) < 1) {
      xyz[d] += dt * v[d];
    }
  }
  return iterations;
}

// Stricter than ==, which would accept 0.0 for -0.0; equal NaN patterns pass here.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

void constrain(MFEMesh& mesh) {
  double low[3], high[3];
  MFESmooth::boundingBox(mesh, low, high);
  std::ostringstream console;
  MFESmooth::assignConstraintCodes(mesh, low, high, true, true, true, console);
}

// The three-grain fixture with a node of no triangle and a triangle that repeats a node.
MFEMesh referenceFixture() {
  MFEMesh mesh = PellisarFixtures::toEngineMesh(PellisarFixtures::threeGrainMesh(7, 1.0, 0.2));
  // Every per-node array has to grow together: three coordinates, one type, two links, one
  // constraint code. constrain runs last so that it sees the new node too.
  mesh.coordinates.insert(mesh.coordinates.end(), {3.1, 2.9, 3.3});
  mesh.types.push_back(2);
  mesh.tripleLinks.insert(mesh.tripleLinks.end(), {MFEMesh::NoLink, MFEMesh::NoLink});
  mesh.constraints.push_back(0);
  mesh.triangleNodes.insert(mesh.triangleNodes.end(), {40, 40, 41});
  mesh.triangleRegions.insert(mesh.triangleRegions.end(), {1, 2});
  constrain(mesh);
  return mesh;
}

// Runs both forms side by side and compares them after each step. The first difference in bits
// ends the test, since later steps would start from unequal data.
TEST(MFESmoothingStep, BlockSystemGivesTheBitsOfTheRowListForm) {
  MFEMesh mesh = referenceFixture();
  MFEMesh reference = mesh;
  std::ostringstream console;
  MFESmoothingStep step(mesh, true, console);
  std::string error;
  ASSERT_TRUE(step.buildSystem(error)) << error;
  // Kept across the steps: mass and forces add onto those of earlier steps, and v is where the
  // next solve starts.
  RowListSystem m(3 * mesh.nodeCount());
  std::vector<double> b(3 * mesh.nodeCount(), 0.0), v(b.size(), 0.0);
  const int steps = 12;
  const double dt = 10.0 / 6.0 * 0.00004;
  for (int s = 1; s <= steps; ++s) {
    const double weight = MFESmoothingStep::qualityWeight(s, steps);
    step.assemble(weight);
    step.fixConstrainedRows();
    const int iterations = step.solve();
    step.moveNodes(dt, true);
    // The call inside this expectation is what advances the reference; taking it out would leave
    // the reference behind.
    EXPECT_EQ(iterations, referenceStep(reference, m, b, v, weight, dt, true)) << "step " << s;
    ASSERT_TRUE(sameBits(step.rhs(), b)) << "step " << s;
    ASSERT_TRUE(sameBits(step.velocity(), v)) << "step " << s;
    ASSERT_TRUE(sameBits(mesh.coordinates, reference.coordinates)) << "step " << s;
  }
  // Two meshes that both stood still would agree as well.
  EXPECT_NE(mesh.coordinates, referenceFixture().coordinates);
}

// Runs the full step sequence and returns the statistics of the last assemble, or default ones for
// zero steps. The time step comes from the largest y at the start and is not updated as nodes
// move.
MFEStepStatistics runSteps(MFEMesh& mesh, int steps, std::ostream& console,
                           std::vector<int>* iterations = nullptr) {
  MFESmoothingStep step(mesh, true, console);
  std::string error;
  EXPECT_TRUE(step.buildSystem(error)) << error;
  double low[3], high[3];
  MFESmooth::boundingBox(mesh, low, high);
  MFEStepStatistics statistics;
  for (int s = 1; s <= steps; ++s) {
    statistics = step.assemble(MFESmoothingStep::qualityWeight(s, steps));
    step.fixConstrainedRows();
    const int result = step.solve();
    if (iterations != nullptr) {
      iterations->push_back(result);
    }
    step.moveNodes(10.0 / high[1] * 0.00004, true);
  }
  return statistics;
}

// Runs the same mesh with and without two degenerate triangles. The extra nodes are in both
// meshes, so the vectors have equal length and just the triangles differ.
TEST(MFESmoothingStep, TrianglesWithoutAreaExertNoForceAndAddNoMass) {
  // One triangle repeats a node, one has three corners exactly on a line; neither has area.
  MFEMesh plain = PellisarFixtures::toEngineMesh(PellisarFixtures::threeGrainMesh(6, 1.0, 0.2));
  const int32_t first = int32_t(plain.nodeCount());
  for (int i = 0; i < 3; ++i) {
    // Multiples of 1/4 are exact in binary, so the corners are truly collinear: the edges (0.25,
    // 0.5, 0) and (0.5, 1, 0) give a cross product of 0.25 * 1 - 0.5 * 0.5 = 0.
    plain.coordinates.insert(plain.coordinates.end(), {2.5 + 0.25 * i, 2.5 + 0.5 * i, 3.0});
    plain.types.push_back(2);
    plain.tripleLinks.insert(plain.tripleLinks.end(), {MFEMesh::NoLink, MFEMesh::NoLink});
    plain.constraints.push_back(0);
  }
  constrain(plain);
  MFEMesh degenerate = plain;
  degenerate.triangleNodes.insert(degenerate.triangleNodes.end(),
                                  {first, first + 1, first + 2, 10, 10, 11});
  degenerate.triangleRegions.insert(degenerate.triangleRegions.end(), {1, 2, 1, 2});

  std::ostringstream console;
  std::vector<int> plainIterations, degenerateIterations;
  runSteps(plain, 5, console, &plainIterations);
  const MFEStepStatistics statistics = runSteps(degenerate, 5, console, &degenerateIterations);
  EXPECT_EQ(plainIterations, degenerateIterations);
  for (int iterations : degenerateIterations) {
    // 0 would mean there was nothing to solve and -1 no convergence; equal counts of either kind
    // would prove little.
    EXPECT_GT(iterations, 0);
  }
  EXPECT_TRUE(sameBits(plain.coordinates, degenerate.coordinates));
  // The statistics still include the triangles without area, although the forces leave them out.
  EXPECT_FALSE(std::isfinite(statistics.qualitySum));
}

TEST(MFESmoothingStep, FixedCoordinatesKeepTheirBitsAndNoMoveReachesOne) {
  // Spacing 16 puts fixed coordinates on 16 and 64, where adding and then subtracting 1e-12
  // does not return to the start.
  MFEMesh mesh = PellisarFixtures::toEngineMesh(PellisarFixtures::threeGrainMesh(6, 16.0, 3.0));
  constrain(mesh);
  const std::vector<double> start = mesh.coordinates;
  std::ostringstream console;
  MFESmoothingStep step(mesh, true, console);
  std::string error;
  ASSERT_TRUE(step.buildSystem(error));
  size_t fixedCoordinates = 0;
  for (int s = 1; s <= 30; ++s) {
    step.assemble(500.0 + 50.0 * s / 30);
    step.fixConstrainedRows();
    step.solve();
    // Taken anew for each step: the limit of 1 holds per step, and a node may travel further over
    // the run.
    const std::vector<double> before = mesh.coordinates;
    step.moveNodes(10.0 / 80.0 * 0.00004, true);
    for (size_t i = 0; i < before.size(); ++i) {
      EXPECT_LT(std::fabs(mesh.coordinates[i] - before[i]), 1.0);
    }
  }
  for (size_t i = 0; i < start.size(); ++i) {
    if ((mesh.constraints[i / 3] >> (i % 3)) & 1) {
      ++fixedCoordinates;
      ASSERT_EQ(std::memcmp(&mesh.coordinates[i], &start[i], sizeof(double)), 0) << i;
    }
  }
  // Keeps the loop above from passing because hardly any coordinate is fixed.
  EXPECT_GT(fixedCoordinates, 100u);
  EXPECT_NE(mesh.coordinates, start);
}

// The weight is 500 + 50 * step / steps with steps counted from 1, so a run of one step is at 550
// at once. The case 1 of 3 would give 516 instead of about 516.67 if the division were done in
// integers.
TEST(MFESmoothingStep, QualityWeightRisesTo550OverTheRun) {
  const struct {
    int64_t step, steps;
    double weight;
  } cases[] = {{1, 1, 550.0},
               {1, 100, 500.5},
               {50, 100, 525.0},
               {100, 100, 550.0},
               {1, 3, 500.0 + 50.0 / 3.0}};
  for (const auto& c : cases) {
    EXPECT_EQ(MFESmoothingStep::qualityWeight(c.step, c.steps), c.weight)
        << c.step << " of " << c.steps;
  }
}

// Half the coordinates get velocities too large for one step. Those stay whatever their
// constraint; of the others, the constrained ones stay only while node constraints are on.
TEST(MFESmoothingStep, MoveSkipsLargeStepsAndFixedAxesOnlyUnderNodeConstraints) {
  for (const bool nodeConstraints : {false, true}) {
    MFEMesh mesh = PellisarFixtures::toEngineMesh(PellisarFixtures::threeGrainMesh(6, 1.0, 0.2));
    for (size_t node = 0; node < mesh.nodeCount(); node += 2) {
      mesh.constraints[node] = 5;  // x and z
    }
    std::ostringstream console;
    MFESmoothingStep step(mesh, false, console);
    std::string error;
    ASSERT_TRUE(step.buildSystem(error));
    step.assemble(550.0);
    // With no fixConstrainedRows before it, the coded coordinates get real velocities; otherwise
    // they would hardly move, and the pass without node constraints would show little.
    step.solve();
    const std::vector<double>& v = step.velocity();
    std::vector<double> speeds;
    for (double value : v) {
      speeds.push_back(std::fabs(value));
    }
    // The median speed sets dt, so about half the products dt * v reach 1. With a median of 4, dt
    // is 0.25: a speed of 8 gives 2 and stays, a speed of 2 gives 0.5 and may move. speeds is a
    // copy because nth_element reorders it.
    std::nth_element(speeds.begin(), speeds.begin() + speeds.size() / 2, speeds.end());
    ASSERT_GT(speeds[speeds.size() / 2], 0.0);
    const double dt = 1.0 / speeds[speeds.size() / 2];
    const std::vector<double> before = mesh.coordinates;
    step.moveNodes(dt, nodeConstraints);
    // Coordinates of each kind, so that every rule is exercised.
    size_t moved = 0, tooFast = 0, codedAndSlow = 0;
    for (size_t i = 0; i < before.size(); ++i) {
      const bool coded = (mesh.constraints[i / 3] >> (i % 3)) & 1;
      const bool large = std::fabs(dt * v[i]) >= 1.0;
      // The conditional binds loosest, so the whole || expression decides.
      const double expected =
          (nodeConstraints && coded) || large ? before[i] : before[i] + dt * v[i];
      ASSERT_EQ(mesh.coordinates[i], expected) << i << (nodeConstraints ? " constrained" : "");
      moved += expected != before[i] ? 1 : 0;
      tooFast += large ? 1 : 0;
      codedAndSlow += coded && !large ? 1 : 0;
    }
    EXPECT_GT(moved, 50u);
    EXPECT_GT(tooFast, 50u);
    EXPECT_GT(codedAndSlow, 20u);
  }
}

// Compares the forces of a mesh with those of a copy shifted by 20000 in x. The shift rounds the
// coordinates, so the forces agree within a tolerance and not to the bit.
TEST(MFESmoothingStep, ForcesSurviveCoordinatesTooLargeForTheForceStep) {
  MFEMesh near = PellisarFixtures::toEngineMesh(PellisarFixtures::threeGrainMesh(6, 1.0, 0.2));
  MFEMesh far = near;
  for (size_t i = 0; i < far.coordinates.size(); i += 3) {
    far.coordinates[i] += 20000.0;  // 1e-12 is below half a unit in the last place here
  }
  std::ostringstream nearConsole, farConsole;
  MFESmoothingStep nearStep(near, false, nearConsole), farStep(far, false, farConsole);
  std::string error;
  ASSERT_TRUE(nearStep.buildSystem(error) && farStep.buildSystem(error));
  nearStep.assemble(550.0);
  farStep.assemble(550.0);
  // Forces add up over calls, hence the halving below. The second call also shows that the warning
  // is written once and not per assemble.
  farStep.assemble(550.0);
  double largest = 0.0;
  for (double value : nearStep.rhs()) {
    largest = std::max(largest, std::fabs(value));
  }
  ASSERT_GT(largest, 1.0);
  for (size_t i = 0; i < near.coordinates.size(); ++i) {
    // Two steps of the far mesh against one of the near one.
    EXPECT_NEAR(farStep.rhs()[i] / 2.0, nearStep.rhs()[i], 1e-3 * largest) << i;
  }
  const std::string said = farConsole.str();
  const size_t first = said.find("do not resolve the force step");
  EXPECT_NE(first, std::string::npos);
  EXPECT_EQ(said.find("do not resolve the force step", first + 1), std::string::npos);
  EXPECT_EQ(nearConsole.str().find("do not resolve"), std::string::npos);
}

// The step is 1e-12 until the spacing of doubles exceeds it. Just below 8192 = 2^13 the spacing is
// 2^-40, about 9.1e-13; from 8192 on it is 2^-39, about 1.8e-12, and becomes the step. The sign of
// the coordinate plays no part.
TEST(MFESmoothingStep, ForceStepIsTheSmallestResolvedStepBeyondResolution) {
  const struct {
    double coordinate;
    double step;
  } cases[] = {
      {0.0, 1e-12},
      {8191.99, 1e-12},
      {-8191.99, 1e-12},
      {8192.0, std::ldexp(1.0, 13 - 52)},
      {-20000.0, std::ldexp(1.0, 14 - 52)},
      {1e6, std::ldexp(1.0, 19 - 52)},
  };
  for (const auto& c : cases) {
    const double step = MFESmoothingStep::forceStep(c.coordinate);
    EXPECT_EQ(step, c.step) << c.coordinate;
    // The step taken is within half of the one divided by, and a coarse one is exact.
    const double taken = (c.coordinate + step) - c.coordinate;
    EXPECT_LE(std::fabs(taken - step), 0.5 * step) << c.coordinate;
    if (step != 1e-12) {
      EXPECT_EQ(taken, step) << c.coordinate;
      EXPECT_EQ((c.coordinate + step) - step, c.coordinate) << c.coordinate;
    }
  }
}

TEST(MFESmoothingStep, TripleLineTermUsesNodeZeroAsARealNeighbour) {
  // Node 1 lies on a triple line whose only set link is node 0.
  MFEMesh mesh;
  mesh.coordinates = {0.0, 0.0, 0.0, 1.0, 0.2, 0.3, 0.3, 1.0, 0.1, 1.2, 1.1, 0.4};
  mesh.types = {3, 3, 2, 2};
  // Two slots per node: node 0 links to 1 and node 1 to 0. Code that took 0 for an unset link
  // would drop node 1's segment.
  mesh.tripleLinks = {1,
                      MFEMesh::NoLink,
                      0,
                      MFEMesh::NoLink,
                      MFEMesh::NoLink,
                      MFEMesh::NoLink,
                      MFEMesh::NoLink,
                      MFEMesh::NoLink};
  mesh.constraints = {0, 0, 0, 0};
  mesh.triangleNodes = {0, 1, 2, 1, 3, 2};
  mesh.triangleRegions = {1, 2, 1, 3};
  MFEMesh without = mesh;
  std::ostringstream console;
  MFESmoothingStep lines(mesh, true, console), plain(without, false, console);
  std::string error;
  ASSERT_TRUE(lines.buildSystem(error) && plain.buildSystem(error));
  lines.assemble(550.0);
  plain.assemble(550.0);
  // Node 1 is in two triangles, so its segment to node 0 pulls twice per axis.
  const double* p0 = &mesh.coordinates[0];
  const double* p1 = &mesh.coordinates[3];
  for (size_t k = 0; k < 3; ++k) {
    // Works the term out by hand. Along x the length sqrt(1.13), about 1.063, grows by about
    // 0.94e-12, so the term is about 1.8e-8 and the two right-hand sides differ by about -3.6e-8.
    double moved[3] = {p1[0], p1[1], p1[2]};
    moved[k] += 1e-12;
    const double before =
        std::sqrt((p0[0] - p1[0]) * (p0[0] - p1[0]) + (p0[1] - p1[1]) * (p0[1] - p1[1]) +
                  (p0[2] - p1[2]) * (p0[2] - p1[2]));
    const double after = std::sqrt((p0[0] - moved[0]) * (p0[0] - moved[0]) +
                                   (p0[1] - moved[1]) * (p0[1] - moved[1]) +
                                   (p0[2] - moved[2]) * (p0[2] - moved[2]));
    const double term = 19000.0 * (after - before);
    EXPECT_NE(term, 0.0);
    // The other forces are some 1e12 times larger, which bounds how well the difference shows.
    EXPECT_NEAR(lines.rhs()[3 + k] - plain.rhs()[3 + k], -2.0 * term, 1e-3 * std::fabs(term)) << k;
  }
  // Nodes off the triple line get no line force.
  for (size_t i = 6; i < 12; ++i) {
    EXPECT_EQ(lines.rhs()[i], plain.rhs()[i]) << i;
  }
}

}  // namespace
}  // namespace Velmora
