/*
 * Pins down the library's shared constants. Texts are compared by content, addresses are compared
 * to show that equal texts in different groups are distinct objects, and the numeric values are
 * checked by exact float equality.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/Common/NumericConstants.h"

namespace V = Velmora;

// In these names a dot or slash in the text becomes an underscore, while spaces and hyphens are
// dropped: "b/a" gives b_a and "ODF-Weights" gives ODFWeights. A repeated text gets a number, so
// Visualization_vtk_3 still reads "Visualization.vtk". The _2 in volumetric_mesh_v5_2_vtk is no
// such number; it belongs to the text.
TEST(Constants, IdentifiersFollowTheTextWithRepeatsNumbered) {
  struct Case {
    const std::string& constant;
    const char* text;
  };
  const Case cases[] = {
      {V::DefaultFileNames::Visualization_vtk, "Visualization.vtk"},
      {V::DefaultFileNames::Visualization_vtk_2, "Visualization.vtk"},
      {V::DefaultFileNames::Visualization_vtk_3, "Visualization.vtk"},
      {V::DefaultFileNames::VoxelData_h5voxel_2, "VoxelData.h5voxel"},
      {V::DefaultFileNames::GrainData_csv_2, "GrainData.csv"},
      {V::DefaultFileNames::Grains_h5grain_2, "Grains.h5grain"},
      {V::DefaultFileNames::b_a, "b/a"},
      {V::DefaultFileNames::c_a, "c/a"},
      {V::DefaultFileNames::nodes_bin, "nodes.bin"},
      {V::DefaultFileNames::triangles_bin, "triangles.bin"},
      {V::DefaultFileNames::VoxelData, "VoxelData"},
      {V::DefaultFileNames::volumetric_mesh_v5_2_vtk, "volumetric_mesh_v5_2.vtk"},
      {V::StatsKeys::PrecipitateBoundaryFraction, "Precipitate Boundary Fraction"},
      {V::StatsKeys::AxisODFWeights, "AxisODF-Weights"},
      {V::StatsKeys::ODFWeights, "ODF-Weights"},
      {V::StatsKeys::Euler1, "Euler 1"},
      {V::StatsKeys::GrainSizeVsBOverADistributions, "GrainSize Vs B Over A Distributions"},
      {V::DistributionKeys::StandardDeviation, "Standard Deviation"},
      {V::DistributionKeys::K, "K"},
      {V::FilterGroupNames::IO, "IO"},
      {V::FilterGroupNames::Surface_Meshing, "Surface_Meshing"},
      {V::CellData::GrainIds, "GrainIds"},
      {V::EnsembleData::CrystalStructures, "CrystalStructures"},
      {V::Hdf5Names::DataContainer, "DataContainer"},
      {V::Hdf5Names::Neighbor_Grain_ID_List, "Neighbor_Grain_ID_List"},
      {V::FieldData::NumNeighbors, "NumNeighbors"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.constant, c.text);
  }
}

// Equality looks at the characters and the inequality checks look at addresses, so merging two
// groups' constants into one shared object would fail here.
TEST(Constants, EqualTextsInSeveralGroupsAreSeparateConstants) {
  EXPECT_EQ(V::CellData::Phases, V::FieldData::Phases);
  EXPECT_NE(&V::CellData::Phases, &V::FieldData::Phases);
  EXPECT_NE(&V::CellData::EulerAngles, &V::FieldData::EulerAngles);
  const std::string* statistics[] = {&V::FilterGroupNames::Statistics, &V::EnsembleData::Statistics,
                                     &V::StatsKeys::Statistics};
  for (const std::string* s : statistics) {
    EXPECT_EQ(*s, "Statistics");
  }
  EXPECT_NE(statistics[0], statistics[1]);
  EXPECT_NE(statistics[1], statistics[2]);
  EXPECT_NE(&V::DefaultFileNames::Visualization_vtk, &V::DefaultFileNames::Visualization_vtk_2);
}

// The expected values are computed in double and then rounded once to float. Exact comparison
// works only if each constant is that same rounded float, so a literal with too few digits would
// fail.
TEST(Constants, NumericConstantsAreSinglePrecisionRoundings) {
  EXPECT_EQ(V::NumericConstants::Pi, static_cast<float>(std::acos(-1.0)));
  EXPECT_EQ(V::NumericConstants::Sqrt2, static_cast<float>(std::sqrt(2.0)));
  EXPECT_EQ(V::NumericConstants::Cos60, 0.5f);
  EXPECT_EQ(V::NumericConstants::Sin30, 0.5f);
  EXPECT_EQ(V::NumericConstants::Sin45, V::NumericConstants::Cos45);
}
