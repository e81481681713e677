/*
 * These tests save statistics records into an HDF5 scratch file, load them into new records and
 * compare the members. One template fills the members that the primary, precipitate and
 * transformation records share, and another checks them, so the two must change together. Other
 * tests look at the file directly through the h5scratch helpers, which shows the stored layout
 * apart from the loader. The rest feed in empty columns, missing groups and datasets of the wrong
 * length, and check what the record holds afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "H5Scratch.h"
#include "VelmoraLib/HDF5/H5BoundaryStatsDataDelegate.h"
#include "VelmoraLib/HDF5/H5MatrixStatsDataDelegate.h"
#include "VelmoraLib/HDF5/H5PrecipitateStatsDataDelegate.h"
#include "VelmoraLib/HDF5/H5PrimaryStatsDataDelegate.h"
#include "VelmoraLib/HDF5/H5TransformationStatsDataDelegate.h"
#include "VelmoraLib/Statistics/BoundaryStatsData.h"
#include "VelmoraLib/Statistics/MatrixStatsData.h"
#include "VelmoraLib/Statistics/PrecipitateStatsData.h"
#include "VelmoraLib/Statistics/PrimaryStatsData.h"
#include "VelmoraLib/Statistics/TransformationStatsData.h"

using namespace Velmora;
using h5scratch::ScratchFile;

namespace {

// Builds a named array from literal values. The array is made and filled with one slot per value,
// and only then labelled with its component count, so three values with three components stand for
// a single tuple.
FloatArrayType::Pointer column(const std::string& name, std::vector<float> values,
                               int32_t components = 1) {
  FloatArrayType::Pointer array = FloatArrayType::make(values.size(), name);
  for (size_t i = 0; i < values.size(); ++i) {
    *array->elementPointer(i) = values[i];
  }
  array->setComponentCount(components);
  return array;
}

// A null array gives an empty vector, just as an array without elements does. A test that must
// tell the two apart has to check the pointer as well.
std::vector<float> valuesOf(const FloatArrayType::Pointer& array) {
  std::vector<float> values;
  if (array) {
    for (size_t i = 0; i < array->elementCount(); ++i) {
      values.push_back(array->valueAt(i));
    }
  }
  return values;
}

// A null column keeps its place in the result as "<null>", so a comparison also proves the
// position of each column.
std::vector<std::string> namesOf(const VectorOfFloatArray& columns) {
  std::vector<std::string> names;
  for (const auto& c : columns) {
    names.push_back(c ? c->arrayName() : "<null>");
  }
  return names;
}

// A template, because it is called with three record types and needs only that they have these
// setters. Each value set here has to survive a save and a load unchanged.
template <typename Record>
void fillGrainMembers(Record& r) {
  r.setBoundaryArea(2.5f);
  r.setPhaseFraction(0.75f);
  // Step, maximum and minimum, in that order. The bins follow from them: starting at 1.0 and
  // stepping 0.5 up to 2.0 gives 1.0, 1.5 and 2.0, which is why the per-bin columns below have
  // three values.
  r.setGrainDiameterInfo({0.5f, 2.0f, 1.0f});
  r.setGrainSizeDistribution({column("Average", {1.5f}), column("Standard Deviation", {0.25f})});
  // A new record has the Beta distribution here, so a different kind proves that the loader really
  // read it from the file.
  r.setBOverAKind(2);
  r.setBOverADistributions(
      {column("Alpha", {1, 2, 3}), column("K", {4, 5, 6}), column("Beta", {7, 8, 9})});
  r.setCOverADistributions({column("Alpha", {1, 1, 1}), column("Beta", {2, 2, 2})});
  r.setNeighborsDistributions(
      {column("Average", {3, 4, 5}), column("Standard Deviation", {1, 1, 1})});
  r.setOmega3Kind(1);
  r.setOmega3Distributions({column("Average", {0.5f}), column("Standard Deviation", {0.1f})});
  r.setMisorientationBins(column("MisorientationBins", {0.1f, 0.2f}));
  // The axis is one tuple of three components, unlike the other columns, so that the component
  // count is tested too.
  r.setMdfWeights({column("Angle", {30}), column("Axis", {1, 1, 1}, 3), column("Weight", {2})});
  r.setOdf(column("ODF", {1, 2, 3, 4}));
  r.setOdfWeights({column("Euler 1", {1}), column("Euler 2", {2}), column("Euler 3", {3}),
                   column("Sigma", {4}), column("Weight", {5})});
  r.setAxisOrientation(column("AxisOrientation", {9, 8}));
  r.setAxisOdfWeights({column("Euler 1", {6}), column("Euler 2", {7}), column("Euler 3", {8}),
                       column("Sigma", {9}), column("Weight", {10})});
}

// Counterpart of fillGrainMembers. An ASSERT that fails leaves only this function, and the calling
// test goes on with its next line.
template <typename Record>
void expectGrainMembers(Record& r) {
  EXPECT_EQ(2.5f, r.boundaryArea());
  EXPECT_EQ(0.75f, r.phaseFraction());
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ((GrainPhaseStats::DiameterInfo{0.5f, 2.0f, 1.0f}), r.grainDiameterInfo());
  // The filler sets no kind for grain size, C over A or neighbors, so 1, 0 and 1 are the kinds a
  // new record brings along.
  EXPECT_EQ(1, r.grainSizeDistributionKind());
  EXPECT_EQ((std::vector<float>{1.5f}), valuesOf(r.grainSizeDistribution()[0]));
  EXPECT_EQ((std::vector<float>{1.0f, 1.5f, 2.0f}), valuesOf(r.binNumbers()));
  EXPECT_EQ(2, r.bOverAKind());
  // The size is asserted first because the next line indexes into the list.
  ASSERT_EQ(3u, r.bOverADistributions().size());
  EXPECT_EQ((std::vector<float>{4, 5, 6}), valuesOf(r.bOverADistributions()[1]));
  EXPECT_EQ(0, r.cOverAKind());
  EXPECT_EQ((std::vector<float>{2, 2, 2}), valuesOf(r.cOverADistributions()[1]));
  EXPECT_EQ(1, r.neighborsKind());
  EXPECT_EQ(1, r.omega3Kind());
  EXPECT_EQ((std::vector<float>{0.1f, 0.2f}), valuesOf(r.misorientationBins()));
  ASSERT_EQ(3u, r.mdfWeights().size());
  EXPECT_EQ(3, r.mdfWeights()[1]->componentCount());
  EXPECT_EQ((std::vector<float>{2}), valuesOf(r.mdfWeights()[2]));
  EXPECT_EQ((std::vector<float>{1, 2, 3, 4}), valuesOf(r.odf()));
  EXPECT_EQ((std::vector<std::string>{"Euler 1", "Euler 2", "Euler 3", "Sigma", "Weight"}),
            namesOf(r.odfWeights()));
  EXPECT_EQ((std::vector<float>{5}), valuesOf(r.odfWeights()[4]));
  EXPECT_EQ((std::vector<float>{9, 8}), valuesOf(r.axisOrientation()));
  EXPECT_EQ((std::vector<float>{8}), valuesOf(r.axisOdfWeights()[2]));
}

TEST(StatsDelegates, PrimaryRoundTrip) {
  ScratchFile file;
  PrimaryStatsData::Pointer saved = PrimaryStatsData::make();
  fillGrainMembers(*saved);
  EXPECT_EQ(0, saved->saveToHdf5(file.group()));
  PrimaryStatsData::Pointer loaded = PrimaryStatsData::make();
  EXPECT_EQ(0, loaded->loadFromHdf5(file.group()));
  expectGrainMembers(*loaded);
  // Neither saving nor loading may leave an HDF5 handle open; the count already leaves out the
  // group "G".
  EXPECT_EQ(0, file.openObjects());
}

// Both records use the same member names, so each needs a subgroup of its own.
TEST(StatsDelegates, PrecipitateAndTransformationRoundTrip) {
  ScratchFile file;
  const hid_t precipitateGroup =
      H5Gcreate2(file.group(), "P", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  const hid_t transformationGroup =
      H5Gcreate2(file.group(), "T", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);

  PrecipitateStatsData::Pointer precipitate = PrecipitateStatsData::make();
  fillGrainMembers(*precipitate);
  precipitate->setPrecipitateBoundaryFraction(0.125f);
  EXPECT_EQ(0, precipitate->saveToHdf5(precipitateGroup));
  TransformationStatsData::Pointer transformation = TransformationStatsData::make();
  fillGrainMembers(*transformation);
  transformation->setParentPhase(2.7f);
  EXPECT_EQ(0, transformation->saveToHdf5(transformationGroup));

  PrecipitateStatsData::Pointer p = PrecipitateStatsData::make();
  EXPECT_EQ(0, p->loadFromHdf5(precipitateGroup));
  expectGrainMembers(*p);
  EXPECT_EQ(0.125f, p->precipitateBoundaryFraction());
  TransformationStatsData::Pointer t = TransformationStatsData::make();
  EXPECT_EQ(0, t->loadFromHdf5(transformationGroup));
  expectGrainMembers(*t);
  // The parent phase is stored as a whole number, so 2.7 loses its fraction and returns as 2, not
  // rounded up to 3.
  EXPECT_EQ(2.0f, t->parentPhase());
  // HDF5 keeps a file open while objects in it are open, so these handles are closed before
  // ScratchFile closes the file.
  H5Gclose(precipitateGroup);
  H5Gclose(transformationGroup);
}

TEST(StatsDelegates, BoundaryAndMatrixRoundTrip) {
  ScratchFile file;
  BoundaryStatsData::Pointer boundary = BoundaryStatsData::make();
  boundary->setBoundaryArea(1.5f);
  boundary->setPhaseFraction(0.25f);
  boundary->setParentPhase(-1.0f);
  EXPECT_EQ(0, boundary->saveToHdf5(file.group()));
  EXPECT_EQ((std::vector<std::string>{"BoundaryArea", "Parent Phase", "PhaseFraction"}),
            h5scratch::linkNames(file.file(), "G"));
  // -1 keeps its low 32 bits in the file and comes back as 2^32.
  EXPECT_EQ((std::vector<uint32_t>{4294967295u}),
            h5scratch::datasetValues<uint32_t>(file.group(), "Parent Phase", H5T_NATIVE_UINT32));
  BoundaryStatsData::Pointer b = BoundaryStatsData::make();
  EXPECT_EQ(0, b->loadFromHdf5(file.group()));
  EXPECT_EQ(1.5f, b->boundaryArea());
  EXPECT_EQ(0.25f, b->phaseFraction());
  // A float has 24 significant bits, so 4294967295 cannot be held exactly and rounds to
  // 4294967296.
  EXPECT_EQ(4294967296.0f, b->parentPhase());

  ScratchFile matrixFile;
  MatrixStatsData::Pointer matrix = MatrixStatsData::make();
  matrix->setPhaseFraction(0.5f);
  EXPECT_EQ(0, matrix->saveToHdf5(matrixFile.group()));
  MatrixStatsData::Pointer m = MatrixStatsData::make();
  EXPECT_EQ(0, m->loadFromHdf5(matrixFile.group()));
  EXPECT_EQ(0.5f, m->phaseFraction());

  ScratchFile emptyFile;
  // A non-zero value beforehand, so that the 0 expected below shows that a failed load resets the
  // member instead of keeping the old value.
  m->setPhaseFraction(9.0f);
  // Captured only to keep the loader's messages out of the test log.
  testing::internal::CaptureStdout();
  EXPECT_LT(m->loadFromHdf5(emptyFile.group()), 0);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(0.0f, m->phaseFraction());
  EXPECT_EQ(-1, H5BoundaryStatsDataDelegate::make()->saveBoundary(nullptr, file.group()));
}

TEST(StatsDelegates, NewPrimaryRecordLayout) {
  ScratchFile file;
  PrimaryStatsData::Pointer record = PrimaryStatsData::make();
  record->setGrainDiameterInfo({1.0f, 3.0f, 1.0f});
  EXPECT_EQ(0, record->saveToHdf5(file.group()));
  // The list is exact, so it also proves that a new record writes no ODF, MDF or misorientation
  // entries.
  EXPECT_EQ((std::vector<std::string>{
                "BinNumber", "BoundaryArea", "GrainSize Distribution",
                "GrainSize Vs B Over A Distributions", "GrainSize Vs C Over A Distributions",
                "GrainSize Vs Neighbors Distributions", "GrainSize Vs Omega3 Distributions",
                "Grain_Diameter_Info", "PhaseFraction"}),
            h5scratch::linkNames(file.file(), "G"));
  const std::pair<const char*, const char*> kinds[] = {
      {"GrainSize Distribution", "Log Normal Distribution"},
      {"GrainSize Vs B Over A Distributions", "Beta Distribution"},
      {"GrainSize Vs C Over A Distributions", "Beta Distribution"},
      {"GrainSize Vs Neighbors Distributions", "Log Normal Distribution"},
      {"GrainSize Vs Omega3 Distributions", "Beta Distribution"}};
  // Each distribution group exists even without columns: it carries its kind as text and has no
  // links inside.
  for (const auto& kind : kinds) {
    EXPECT_EQ(kind.second, h5scratch::textAttribute(file.group(), kind.first, "Distribution Type"));
    EXPECT_TRUE(h5scratch::linkNames(file.group(), kind.first).empty());
  }
  // Step 1, maximum 3 and minimum 1 give the bins 1, 2 and 3.
  EXPECT_EQ((std::vector<float>{1, 2, 3}),
            h5scratch::datasetValues<float>(file.group(), "BinNumber", H5T_NATIVE_FLOAT));
  EXPECT_EQ((std::vector<float>{1, 3, 1}),
            h5scratch::datasetValues<float>(file.group(), "Grain_Diameter_Info", H5T_NATIVE_FLOAT));
  EXPECT_EQ((std::vector<float>{1, 2, 3}), valuesOf(record->binNumbers()));
}

TEST(StatsDelegates, AnEmptyColumnStopsItsList) {
  ScratchFile file;
  PrimaryStatsData::Pointer record = PrimaryStatsData::make();
  record->setGrainDiameterInfo({1.0f, 1.0f, 1.0f});
  // The empty column sits in the middle: Alpha before it is written, Beta after it is not, and the
  // save still returns 0.
  record->setBOverADistributions(
      {column("Alpha", {1}), FloatArrayType::make(0, "K"), column("Beta", {2})});
  testing::internal::CaptureStdout();
  EXPECT_EQ(0, record->saveToHdf5(file.group()));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find(":Null Data Column had no data. Did you create the data?\n"
                                        "  File: "));
  // Only the labels are compared, since the path and line number after them depend on the build
  // and the source.
  EXPECT_NE(std::string::npos, out.find("  Line: "));
  EXPECT_EQ((std::vector<std::string>{"Alpha"}),
            h5scratch::linkNames(file.group(), "GrainSize Vs B Over A Distributions"));
  EXPECT_TRUE(h5scratch::linkExists(file.group(), "GrainSize Vs Omega3 Distributions"));
}

TEST(StatsDelegates, LoadingFillsWhatIsMissing) {
  ScratchFile file;
  const hid_t distribution =
      H5Gcreate2(file.group(), "GrainSize Distribution", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  // The later calls reach the group by its path, so the handle is not needed any more.
  H5Gclose(distribution);
  h5scratch::writeTextAttribute(file.group(), "GrainSize Distribution", "Distribution Type",
                                "Power Law Distribution");
  const float alpha[1] = {1.5f};
  const float beta[1] = {2.5f};
  h5scratch::writeRaw(file.group(), "GrainSize Distribution/Alpha", H5T_IEEE_F32LE,
                      H5T_NATIVE_FLOAT, {1}, alpha);
  h5scratch::writeRaw(file.group(), "GrainSize Distribution/Beta", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT,
                      {1}, beta);
  for (const char* name : {"GrainSize Distribution/Alpha", "GrainSize Distribution/Beta"}) {
    h5scratch::writeTextAttribute(file.group(), name, "ObjectType", "DataArray<float>");
  }
  // Four values where three belong: refused, not read past.
  const float four[4] = {1, 2, 3, 4};
  h5scratch::writeRaw(file.group(), "Grain_Diameter_Info", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, {4},
                      four);
  // Two values where one belongs; the loaded boundary area is expected to be 0, not the first
  // value.
  h5scratch::writeRaw(file.group(), "BoundaryArea", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, {2}, four);

  PrimaryStatsData::Pointer record = PrimaryStatsData::make();
  // Old contents set before the load, to show which members are cleared and which are kept when
  // the file lacks them.
  const VectorOfFloatArray oldWeights = {column("Angle", {1})};
  record->setMdfWeights(oldWeights);
  record->setOdf(column("ODF", {1}));
  testing::internal::CaptureStdout();
  record->loadFromHdf5(file.group());
  testing::internal::GetCapturedStdout();

  EXPECT_EQ(0.0f, record->boundaryArea());
  EXPECT_EQ((GrainPhaseStats::DiameterInfo{0, 0, 0}), record->grainDiameterInfo());
  EXPECT_EQ(2, record->grainSizeDistributionKind());
  // The file has no K, yet kind 2 calls for it, so the loader puts an empty array in its place and
  // Beta stays third.
  EXPECT_EQ((std::vector<std::string>{"Alpha", "K", "Beta"}),
            namesOf(record->grainSizeDistribution()));
  EXPECT_EQ((std::vector<float>{2.5f}), valuesOf(record->grainSizeDistribution()[2]));
  EXPECT_EQ(0u, record->grainSizeDistribution()[1]->elementCount());
  // With no group in the file the kind becomes 3, which differs from the Beta kind of a new
  // record.
  EXPECT_EQ(3, record->bOverAKind());
  EXPECT_TRUE(record->bOverADistributions().empty());
  // The missing bins come back as a named array with no elements, whereas the missing ODF below
  // comes back as null.
  ASSERT_TRUE(record->binNumbers());
  EXPECT_EQ("BinNumber", record->binNumbers()->arrayName());
  EXPECT_EQ(0u, record->binNumbers()->elementCount());
  EXPECT_FALSE(record->misorientationBins());
  EXPECT_FALSE(record->odf());
  // The weight list is left alone when its group is missing; the elements compared are pointers,
  // so these are the very same arrays.
  EXPECT_EQ(oldWeights, record->mdfWeights());
  EXPECT_EQ(0, file.openObjects());
}

TEST(StatsDelegates, ClassTags) {
  EXPECT_EQ("H5PrimaryStatsDataDelegate", H5PrimaryStatsDataDelegate::make()->classTag());
  // A class answers to its base's tag and to its own, but not to that of a sibling.
  EXPECT_TRUE(H5MatrixStatsDataDelegate::make()->isKindOf("H5StatsDataDelegate"));
  EXPECT_TRUE(H5MatrixStatsDataDelegate::make()->isKindOf("H5MatrixStatsDataDelegate"));
  EXPECT_FALSE(H5MatrixStatsDataDelegate::make()->isKindOf("H5BoundaryStatsDataDelegate"));
}

}  // namespace
