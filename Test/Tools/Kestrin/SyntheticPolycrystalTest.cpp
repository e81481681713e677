/*
 * Builds small synthetic volumes and checks three promises of the generator: equal options give
 * identical bytes, each voxel repeats the phase and angles of its grain, and an empty request
 * yields a null pointer. Per-voxel cell arrays are compared with per-grain field arrays, with the
 * voxel's grain id as the index between them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "SyntheticPolycrystal.h"

namespace Velmora {
namespace {

// The cast is unchecked, so T must be the stored element type, and name must be an array the
// container holds.
template <typename T>
const T* cellValues(const DataContainer& container, const char* name) {
  return static_cast<const T*>(container.getCellData(name)->rawPointerAt(0));
}

TEST(SyntheticPolycrystal, SameOptionsGiveTheSameVolume) {
  SyntheticPolycrystalOptions options;
  options.size = 16;
  options.grains = 30;
  DataContainer::Pointer first = SyntheticPolycrystal::build(options);
  DataContainer::Pointer second = SyntheticPolycrystal::build(options);
  ASSERT_TRUE(first && second);
  for (const char* name : {"GrainIds", "Phases", "EulerAngles"}) {
    const IDataArray::Pointer a = first->getCellData(name);
    const IDataArray::Pointer b = second->getCellData(name);
    ASSERT_TRUE(a && b) << name;
    ASSERT_EQ(a->elementCount(), b->elementCount()) << name;
    // The three arrays hold int32_t or float, hence 4 bytes an element.
    EXPECT_EQ(std::memcmp(a->rawPointerAt(0), b->rawPointerAt(0), a->elementCount() * 4), 0)
        << name;
  }
  options.seed += 1;
  DataContainer::Pointer other = SyntheticPolycrystal::build(options);
  EXPECT_NE(std::memcmp(cellValues<int32_t>(*first, "GrainIds"),
                        cellValues<int32_t>(*other, "GrainIds"), 16 * 16 * 16 * 4),
            0);
}

// Every voxel carries its grain's phase and angles, both phases occur, and cubic-only holds.
TEST(SyntheticPolycrystal, VoxelsCarryTheirGrainsValues) {
  for (bool cubicOnly : {false, true}) {
    SyntheticPolycrystalOptions options;
    options.size = 24;
    options.grains = 60;
    options.cubicOnly = cubicOnly;
    DataContainer::Pointer volume = SyntheticPolycrystal::build(options);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->dimensions()[0], 24u);
    const int32_t* ids = cellValues<int32_t>(*volume, "GrainIds");
    const int32_t* phases = cellValues<int32_t>(*volume, "Phases");
    const float* eulers = cellValues<float>(*volume, "EulerAngles");
    const int32_t* grainPhases =
        static_cast<const int32_t*>(volume->getFieldData("Phases")->rawPointerAt(0));
    const float* grainEulers =
        static_cast<const float*>(volume->getFieldData("EulerAngles")->rawPointerAt(0));
    std::set<int32_t> grains;
    std::set<int32_t> phaseSet;
    for (size_t v = 0; v < 24 * 24 * 24; ++v) {
      // Ids start at 1 and index the grain arrays below, so the range is asserted before the first
      // lookup.
      ASSERT_GE(ids[v], 1);
      ASSERT_LE(ids[v], 60);
      EXPECT_EQ(phases[v], grainPhases[ids[v]]);
      // 12 bytes are three floats, compared bit for bit.
      EXPECT_EQ(std::memcmp(eulers + 3 * v, grainEulers + 3 * ids[v], 12), 0);
      grains.insert(ids[v]);
      phaseSet.insert(phases[v]);
    }
    // A grain may end up without a voxel, so all 60 are not demanded.
    EXPECT_GT(grains.size(), 50u);
    const std::set<int32_t> expectedPhases =
        cubicOnly ? std::set<int32_t>{1} : std::set<int32_t>{1, 2};
    EXPECT_EQ(phaseSet, expectedPhases);
  }
}

TEST(SyntheticPolycrystal, RefusesEmptyVolumes) {
  SyntheticPolycrystalOptions options;
  options.size = 0;
  EXPECT_FALSE(SyntheticPolycrystal::build(options));
  // The size becomes valid again, so the second refusal can only come from the grain count.
  options.size = 4;
  options.grains = 0;
  EXPECT_FALSE(SyntheticPolycrystal::build(options));
}

}  // namespace
}  // namespace Velmora
