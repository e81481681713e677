/*
 * Tests the statistics records: the bins computed from a grain diameter range, the identity each
 * record type reports, the default distribution kinds, and the sharing of column arrays. The bin
 * tests go through one helper that sets the range, computes and returns plain floats. Many of them
 * pin down single-precision behaviour, so expected values depend on float rounding and on the
 * order of the additions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "VelmoraLib/Statistics/BoundaryStatsData.h"
#include "VelmoraLib/Statistics/MatrixStatsData.h"
#include "VelmoraLib/Statistics/PrecipitateStatsData.h"
#include "VelmoraLib/Statistics/PrimaryStatsData.h"
#include "VelmoraLib/Statistics/StatsData.h"
#include "VelmoraLib/Statistics/TransformationStatsData.h"

using namespace Velmora;

namespace {

// Note the order: step, maximum, minimum, as setGrainDiameterInfo takes them. Output is captured
// to keep the test log quiet. An unusable range still has to give an array, only an empty one, and
// the returned array must be the very one the record now holds.
std::vector<float> binsOf(float step, float maximum, float minimum) {
  PrimaryStatsData::Pointer record = PrimaryStatsData::make();
  record->setGrainDiameterInfo({step, maximum, minimum});
  testing::internal::CaptureStdout();
  FloatArrayType::Pointer bins = record->computeBins();
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(bins);
  EXPECT_EQ(bins, record->binNumbers());
  EXPECT_EQ("BinNumber", bins->arrayName());
  std::vector<float> values;
  for (size_t i = 0; i < bins->elementCount(); ++i) {
    values.push_back(bins->valueAt(i));
  }
  return values;
}

TEST(ComputeBins, RunsFloatSumsFromMinimumToMaximum) {
  const std::vector<float> tenths = binsOf(0.1f, 1.0f, 0.0f);
  // Ten and not eleven, although the maximum is included: ten float additions of 0.1f give
  // slightly more than 1.0f, so the run ends at about 0.9.
  ASSERT_EQ(10u, tenths.size());
  EXPECT_EQ(0.0f, tenths.front());
  EXPECT_NEAR(0.9f, tenths.back(), 1e-6f);
  // Accumulated, not minimum + i * step.
  float sum = 0.0f;
  for (int i = 0; i < 5; ++i) {
    sum += 0.1f;
  }
  // Compared exactly, so the bins must be built by the same repeated float addition as this sum.
  EXPECT_EQ(sum, tenths[5]);

  EXPECT_EQ((std::vector<float>{0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 1.75f, 2.0f}),
            binsOf(0.25f, 2.0f, 0.5f));
  // With minimum equal to maximum the range still holds one bin.
  EXPECT_EQ((std::vector<float>{3.0f}), binsOf(1.0f, 3.0f, 3.0f));
}

// Inputs under which the plain loop would never end, or would start from nonsense.
TEST(ComputeBins, AlwaysEnds) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Zero, negative, NaN and infinite steps, a minimum above the maximum and a NaN maximum each
  // give no bins. An infinite maximum is different: below it yields bins until the sum stops
  // growing.
  EXPECT_TRUE(binsOf(0.0f, 2.0f, 1.0f).empty());
  EXPECT_TRUE(binsOf(-1.0f, 2.0f, 1.0f).empty());
  EXPECT_TRUE(binsOf(nan, 2.0f, 1.0f).empty());
  EXPECT_TRUE(binsOf(inf, 2.0f, 1.0f).empty());
  EXPECT_TRUE(binsOf(1.0f, 1.0f, 2.0f).empty());
  EXPECT_TRUE(binsOf(1.0f, nan, 0.0f).empty());
  // A sum that stops growing in single precision ends the run.
  EXPECT_EQ((std::vector<float>{16777214.0f, 16777215.0f, 16777216.0f}),
            binsOf(1.0f, inf, 16777214.0f));
  // Floats just below 1e9 lie 64 apart, so adding 1 rounds back to the same value and the run ends
  // after the first bin.
  EXPECT_EQ(1u, binsOf(1.0f, 1.0e9f, 1.0e9f - 64.0f).size());
}

TEST(ComputeBins, ReplacesTheBinsButNotTheirOtherHolders) {
  PrimaryStatsData::Pointer record = PrimaryStatsData::make();
  record->setGrainDiameterInfo({1.0f, 3.0f, 1.0f});
  FloatArrayType::Pointer first = record->computeBins();
  record->setGrainDiameterInfo({1.0f, 2.0f, 1.0f});
  FloatArrayType::Pointer second = record->computeBins();
  // The first array keeps its bins 1, 2, 3 after the second run, so computeBins must make a new
  // array and not resize the one it handed out.
  EXPECT_EQ(3u, first->elementCount());
  EXPECT_EQ(2u, second->elementCount());
  EXPECT_EQ(second, record->binNumbers());
}

struct RecordCase {
  StatsData::Pointer record;
  std::string tag;
  uint32_t phaseType;
};

// Runs each record type through the same checks by way of base pointers, so the answers must come
// from the actual type of the record.
TEST(StatsRecords, TagsTypesAndKinds) {
  const std::vector<RecordCase> cases = {
      {StatsData::make(), "StatsData", 999},
      {PrimaryStatsData::make(), "PrimaryStatsData", 0},
      {PrecipitateStatsData::make(), "PrecipitateStatsData", 1},
      {TransformationStatsData::make(), "TransformationStatsData", 2},
      {MatrixStatsData::make(), "MatrixStatsData", 3},
      {BoundaryStatsData::make(), "BoundaryStatsData", 4},
  };
  for (const RecordCase& c : cases) {
    EXPECT_EQ(c.tag, c.record->classTag());
    EXPECT_EQ(c.tag, c.record->statsTypeName());
    EXPECT_EQ(c.phaseType, c.record->phaseType());
    EXPECT_TRUE(c.record->isKindOf("StatsData"));
    EXPECT_TRUE(c.record->isKindOf(c.tag.c_str()));
    // True for the primary record alone: the other types are kinds of StatsData but not of each
    // other's sibling.
    EXPECT_EQ(c.tag == "PrimaryStatsData", c.record->isKindOf("PrimaryStatsData")) << c.tag;
    EXPECT_FALSE(c.record->isKindOf("statsdata"));
    EXPECT_FALSE(c.record->isKindOf(nullptr));
  }
  // The base record has nothing to write or read, so even the invalid id -1 gives success.
  EXPECT_EQ(0, StatsData::make()->saveToHdf5(-1));
  EXPECT_EQ(0, StatsData::make()->loadFromHdf5(-1));
}

TEST(StatsRecords, DefaultsSetTheKindsOnly) {
  TransformationStatsData::Pointer record = TransformationStatsData::make();
  EXPECT_EQ(1, record->grainSizeDistributionKind());
  EXPECT_EQ(0, record->bOverAKind());
  EXPECT_EQ(0, record->cOverAKind());
  EXPECT_EQ(1, record->neighborsKind());
  EXPECT_EQ(0, record->omega3Kind());
  EXPECT_FALSE(record->binNumbers());
  EXPECT_TRUE(record->mdfWeights().empty());

  record->setGrainSizeDistributionKind(2);
  record->setGrainSizeDistribution({FloatArrayType::make(1, "Alpha"), FloatArrayType::make(1, "K"),
                                    FloatArrayType::make(1, "Beta")});
  // Puts the kind back from 2 to 1 but leaves the three columns set above in place, so defaults
  // can be applied to a filled record without losing its data.
  record->applyDefaults();
  EXPECT_EQ(1, record->grainSizeDistributionKind());
  ASSERT_EQ(3u, record->grainSizeDistribution().size());
  EXPECT_EQ("K", record->grainSizeDistribution()[1]->arrayName());
}

TEST(StatsRecords, ListCopiesShareTheirColumns) {
  PrecipitateStatsData::Pointer record = PrecipitateStatsData::make();
  FloatArrayType::Pointer alpha = FloatArrayType::make(2, "Alpha");
  alpha->zeroFill();
  record->setBOverADistributions({alpha});
  // The getter's list is copied but its elements are shared pointers. Adding "Beta" changes only
  // the copy, while the 4.5 written through copy[0] shows up in the record.
  VectorOfFloatArray copy = record->bOverADistributions();
  copy.push_back(FloatArrayType::make(2, "Beta"));
  *copy[0]->elementPointer(1) = 4.5f;
  ASSERT_EQ(1u, record->bOverADistributions().size());
  EXPECT_EQ(4.5f, record->bOverADistributions()[0]->valueAt(1));
}

}  // namespace
