/*
 * Builds a voxel volume by giving each voxel to its nearest random seed point. One random
 * generator first places the seeds and then draws an orientation and a phase for each grain, so
 * the order of the draws is part of the result. A bucket grid over the seeds keeps the search for
 * each voxel short. Grain numbers are seed indices plus one, and the per-grain tables are indexed
 * by them. The finished arrays are handed to a container as cell, field and ensemble data.
 */
#include "SyntheticPolycrystal.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"

namespace Velmora {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Uniform in [0, 1) from the top 24 bits of one draw.
float unitFloat(std::mt19937& random) {
  // A float holds 24 significant bits exactly, so the largest result is 1 - 2^-24 and nothing
  // rounds up to 1.
  return static_cast<float>(random() >> 8) * (1.0f / 16777216.0f);
}

struct Seed {
  float x, y, z;
};

// Seeds sorted into a coarse grid of buckets; a voxel searches rings of buckets outward until
// no closer seed can lie beyond the ring.
class SeedGrid {
 public:
  // Aims at about one seed per bucket by using the truncated cube root of the seed count on each
  // axis. For 300 seeds in a volume of 64 that gives 6 buckets per axis, each about 10.67 voxels
  // wide. The seed vector is kept by reference and must outlive the grid.
  SeedGrid(const std::vector<Seed>& seeds, uint32_t size) : m_Seeds(seeds) {
    m_Buckets = std::max<uint32_t>(1, static_cast<uint32_t>(std::cbrt(double(seeds.size()))));
    m_BucketSize = float(size) / float(m_Buckets);
    m_Cells.resize(size_t(m_Buckets) * m_Buckets * m_Buckets);
    for (uint32_t i = 0; i < seeds.size(); ++i) {
      m_Cells[cellOf(bucket(seeds[i].x), bucket(seeds[i].y), bucket(seeds[i].z))].push_back(i);
    }
  }

  uint32_t nearest(float x, float y, float z) const {
    const int bx = bucket(x), by = bucket(y), bz = bucket(z);
    float best = INFINITY;
    uint32_t bestIndex = 0;
    const int last = int(m_Buckets);
    // Running up to last reaches the whole grid from any starting bucket, so a seed is found even
    // when the nearby buckets are empty.
    for (int ring = 0; ring <= last; ++ring) {
      for (int k = bz - ring; k <= bz + ring; ++k) {
        for (int j = by - ring; j <= by + ring; ++j) {
          for (int i = bx - ring; i <= bx + ring; ++i) {
            // Restricts the cube of buckets to its outer shell, since the inner ones were searched
            // by earlier rings.
            const bool onRing =
                std::abs(i - bx) == ring || std::abs(j - by) == ring || std::abs(k - bz) == ring;
            if (!onRing || i < 0 || j < 0 || k < 0 || i >= last || j >= last || k >= last) {
              continue;
            }
            for (uint32_t index : m_Cells[cellOf(i, j, k)]) {
              const Seed& s = m_Seeds[index];
              const float d = (s.x - x) * (s.x - x) + (s.y - y) * (s.y - y) + (s.z - z) * (s.z - z);
              // Ties go to the lower index so that the search order does not matter.
              if (d < best || (d == best && index < bestIndex)) {
                best = d;
                bestIndex = index;
              }
            }
          }
        }
      }
      // The point lies inside its own bucket, so after ring r an unvisited bucket is at least r
      // bucket widths away. With a width of 10.67, a best distance of 10 ends the search after
      // ring 1 (100 < 113.8). Ring 0 can never end it because reach is 0. The comparison is
      // strict, so a possible tie at exactly that distance is still looked for.
      const float reach = float(ring) * m_BucketSize;
      if (best < reach * reach) {
        break;
      }
    }
    return bestIndex;
  }

 private:
  int bucket(float coordinate) const {
    // The clamp keeps a quotient that rounds up to m_Buckets inside the last bucket.
    return std::min(int(m_Buckets) - 1, std::max(0, int(coordinate / m_BucketSize)));
  }
  size_t cellOf(int i, int j, int k) const {
    return (size_t(k) * m_Buckets + size_t(j)) * m_Buckets + size_t(i);
  }

  const std::vector<Seed>& m_Seeds;
  uint32_t m_Buckets = 1;
  float m_BucketSize = 1.0f;
  std::vector<std::vector<uint32_t>> m_Cells;
};

template <typename T>
T* elements(const typename DataArray<T>::Pointer& array) {
  return static_cast<T*>(array->rawPointerAt(0));
}

}  // namespace

DataContainer::Pointer SyntheticPolycrystal::build(const SyntheticPolycrystalOptions& options) {
  // Checked before anything is allocated. The default size of 64 already means 262144 voxels, and
  // the count grows with the cube.
  if (options.size == 0 || options.grains == 0 || options.size > 2048) {
    return DataContainer::Pointer();
  }
  const size_t n = options.size;
  const size_t voxels = n * n * n;
  std::mt19937 random(options.seed);

  std::vector<Seed> seeds(options.grains);
  // Separate statements fix the order of the draws; an extra draw here would change everything
  // generated after it.
  for (Seed& s : seeds) {
    s.x = unitFloat(random) * float(n);
    s.y = unitFloat(random) * float(n);
    s.z = unitFloat(random) * float(n);
  }
  const size_t grainCount = size_t(options.grains) + 1;  // grain 0 is not used
  DataArray<int32_t>::Pointer fieldPhases =
      DataArray<int32_t>::make(grainCount, 1, FieldData::Phases);
  DataArray<float>::Pointer fieldEulers =
      DataArray<float>::make(grainCount, 3, FieldData::EulerAngles);
  if (!fieldPhases || !fieldEulers) {
    return DataContainer::Pointer();
  }
  int32_t* grainPhase = elements<int32_t>(fieldPhases);
  float* grainEuler = elements<float>(fieldEulers);
  grainPhase[0] = 0;
  grainEuler[0] = grainEuler[1] = grainEuler[2] = 0.0f;
  for (size_t g = 1; g < grainCount; ++g) {
    // Uniform over orientation space: cos(Phi) uniform in [-1, 1].
    grainEuler[3 * g] = static_cast<float>(kTwoPi * unitFloat(random));
    // Turns a uniform cosine into an angle from 0 to pi: a draw of 0 gives 0 and a draw of 0.5
    // gives pi/2.
    grainEuler[3 * g + 1] = static_cast<float>(std::acos(1.0 - 2.0 * unitFloat(random)));
    grainEuler[3 * g + 2] = static_cast<float>(kTwoPi * unitFloat(random));
    // With cubicOnly set the phase draw is skipped altogether. The same seed then still gives the
    // same grain shapes, but the angles differ from the second grain on.
    const bool hexagonal = !options.cubicOnly && (random() & 1u) != 0;
    grainPhase[g] = hexagonal ? 2 : 1;
  }

  DataArray<int32_t>::Pointer ids = DataArray<int32_t>::make(voxels, 1, CellData::GrainIds);
  DataArray<int32_t>::Pointer phases = DataArray<int32_t>::make(voxels, 1, CellData::Phases);
  DataArray<float>::Pointer eulers = DataArray<float>::make(voxels, 3, CellData::EulerAngles);
  DataArray<uint32_t>::Pointer structures =
      DataArray<uint32_t>::make(3, 1, EnsembleData::CrystalStructures);
  if (!ids || !phases || !eulers || !structures) {
    return DataContainer::Pointer();
  }
  int32_t* id = elements<int32_t>(ids);
  int32_t* phase = elements<int32_t>(phases);
  float* euler = elements<float>(eulers);
  const SeedGrid grid(seeds, options.size);
  size_t v = 0;
  for (size_t z = 0; z < n; ++z) {
    for (size_t y = 0; y < n; ++y) {
      for (size_t x = 0; x < n; ++x, ++v) {
        // For a size of 1 or 2 every voxel is on a face, so the wrapper option leaves no grain in
        // the volume.
        const bool face = x == 0 || y == 0 || z == 0 || x == n - 1 || y == n - 1 || z == n - 1;
        if (options.wrapper && face) {
          id[v] = -1;
          phase[v] = 0;
          euler[3 * v] = euler[3 * v + 1] = euler[3 * v + 2] = 0.0f;
          continue;
        }
        // Measures from the voxel's centre, and adds 1 because grain 0 is reserved. A grain whose
        // seed is crowded by others may end up with no voxel, though its field entry remains.
        const uint32_t g = grid.nearest(float(x) + 0.5f, float(y) + 0.5f, float(z) + 0.5f) + 1;
        id[v] = int32_t(g);
        phase[v] = grainPhase[g];
        euler[3 * v] = grainEuler[3 * g];
        euler[3 * v + 1] = grainEuler[3 * g + 1];
        euler[3 * v + 2] = grainEuler[3 * g + 2];
      }
    }
  }
  uint32_t* structure = elements<uint32_t>(structures);
  structure[0] = 999;
  structure[1] = 1;
  structure[2] = 0;

  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(options.size, options.size, options.size);
  container->setResolution(options.spacing, options.spacing, options.spacing);
  container->addCellData(CellData::GrainIds, ids);
  container->addCellData(CellData::Phases, phases);
  container->addCellData(CellData::EulerAngles, eulers);
  container->addFieldData(FieldData::Phases, fieldPhases);
  container->addFieldData(FieldData::EulerAngles, fieldEulers);
  container->addEnsembleData(EnsembleData::CrystalStructures, structures);
  return container;
}

}  // namespace Velmora
