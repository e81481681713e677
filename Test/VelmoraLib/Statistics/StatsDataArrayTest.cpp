/*
 * Exercises an array of per-phase statistics records: how it grows, shrinks and copies, and how it
 * goes to an HDF5 file and back. Entries are compared through the phase type of each record, so
 * one list of numbers shows gaps, null entries and real records together. The file tests save to
 * or build a "Statistics" group in a scratch file, where the name of each child group carries the
 * phase index and its StatsType attribute the record type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../HDF5/H5Scratch.h"
#include "VelmoraLib/Statistics/MatrixStatsData.h"
#include "VelmoraLib/Statistics/PrimaryStatsData.h"
#include "VelmoraLib/Statistics/StatsDataArray.h"

using namespace Velmora;
using h5scratch::ScratchFile;

namespace {

// Flattens the array to one number per entry. 12345 stands for a null entry, while 999 is what a
// plain base record reports, so the two kinds of "nothing here" stay distinct in the expected
// lists.
std::vector<uint32_t> phaseTypes(const StatsDataArray& array) {
  std::vector<uint32_t> types;
  for (size_t i = 0; i < array.tupleCount(); ++i) {
    StatsData::Pointer record = array.statsData(i);
    types.push_back(record ? record->phaseType() : 12345u);
  }
  return types;
}

// Builds one phase group by hand, for names and types that saving an array would not produce. An
// empty type leaves the StatsType attribute out altogether instead of writing an empty one.
void makePhaseGroup(hid_t statistics, const std::string& name, const std::string& type) {
  const hid_t group = H5Gcreate2(statistics, name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Gclose(group);
  if (!type.empty()) {
    h5scratch::writeTextAttribute(statistics, name, "StatsType", type);
  }
}

TEST(StatsDataArray, ArrayOperations) {
  StatsDataArray::Pointer array = StatsDataArray::make();
  EXPECT_EQ("Statistics", array->arrayName());
  EXPECT_TRUE(array->isKindOf("IDataArray"));
  EXPECT_EQ(0u, array->tupleCount());

  array->putStatsData(3, MatrixStatsData::make());
  // Storing at index 3 of an empty array grows it to four entries and fills 0 to 2 with base
  // records, not with nulls.
  EXPECT_EQ((std::vector<uint32_t>{999, 999, 999, 3}), phaseTypes(*array));
  array->putStatsData(-2, MatrixStatsData::make());
  // A negative index is ignored: the count stays at the four entries made above.
  EXPECT_EQ(4u, array->tupleCount());

  array->resizeTuples(5);
  array->putStatsData(1, PrimaryStatsData::make());
  // Unlike the gap filling of putStatsData, resizeTuples leaves the entry it adds null, hence
  // 12345 at index 4.
  EXPECT_EQ((std::vector<uint32_t>{999, 0, 999, 3, 12345}), phaseTypes(*array));
  EXPECT_EQ(0, array->removeTuples({1, 3}));
  // The old entries 0, 2 and 4 remain and close up, the null one included.
  EXPECT_EQ((std::vector<uint32_t>{999, 999, 12345}), phaseTypes(*array));
  // Both calls are refused: {2, 1} is not ascending, and 3 is one past the last of the three
  // remaining entries.
  EXPECT_EQ(-1, array->removeTuples({2, 1}));
  EXPECT_EQ(-1, array->removeTuples({3}));

  EXPECT_EQ(0, array->copyTupleOver(0, 2));
  // Equal pointers: the copied entry shares the record with its source, so a change through one is
  // seen through the other.
  EXPECT_EQ(array->statsData(0), array->statsData(2));
  EXPECT_EQ(-1, array->copyTupleOver(0, 3));
  EXPECT_EQ(nullptr, array->rawPointerAt(3));
  EXPECT_NE(nullptr, array->rawPointerAt(2));

  IDataArray::Pointer sibling = array->makeSibling(10, 3, "X");
  // The sibling takes neither the sizes 10 and 3 nor the name "X"; it starts empty under the fixed
  // name.
  EXPECT_EQ("Statistics", sibling->arrayName());
  EXPECT_EQ(0u, sibling->tupleCount());
}

TEST(StatsDataArray, PhaseGroupNames) {
  EXPECT_EQ("10", StatsDataArray::numberToText(10));
  EXPECT_EQ("-7", StatsDataArray::numberToText(-7));
  const struct {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"12", true, 12},   {" 7x", true, 7}, {"-3", true, -3}, {"+4", true, 4},
               {"abc", false, 99}, {"", false, 99},  {"-", false, 99}, {"99999999999", false, 99}};
  for (const auto& c : cases) {
    // The preset 99 shows that a failed conversion leaves the output untouched. Leading blanks, a
    // sign and trailing text are accepted, so " 7x" gives 7, but text without digits or beyond 32
    // bits fails.
    int32_t value = 99;
    EXPECT_EQ(c.ok, StatsDataArray::textToInt(c.text, value)) << c.text;
    EXPECT_EQ(c.value, value) << c.text;
  }
}

TEST(StatsDataArray, SavesPhasesFromOneAndLoadsThemBack) {
  ScratchFile file;
  StatsDataArray::Pointer array = StatsDataArray::make();
  PrimaryStatsData::Pointer primary = PrimaryStatsData::make();
  primary->setGrainDiameterInfo({1.0f, 2.0f, 1.0f});
  primary->setPhaseFraction(0.5f);
  array->putStatsData(1, primary);
  MatrixStatsData::Pointer matrix = MatrixStatsData::make();
  matrix->setPhaseFraction(0.25f);
  array->putStatsData(3, matrix);
  array->resizeTuples(4);
  // Storing at 3 had filled index 2 with a base record; this turns it back into a null entry, so
  // that saving has one to skip.
  array->putStatsData(2, StatsData::Pointer());
  EXPECT_EQ(0, array->saveToHdf5(file.group()));
  // Index 0 holds a base record and still gets no group, because saving starts at 1; index 2 is
  // left out because it is null.
  EXPECT_EQ((std::vector<std::string>{"1", "3"}), h5scratch::linkNames(file.group(), "Statistics"));
  EXPECT_EQ("PrimaryStatsData",
            h5scratch::textAttribute(file.group(), "Statistics/1", "StatsType"));
  EXPECT_EQ(3u, h5scratch::uintAttribute(file.group(), "Statistics/3", "PhaseType"));

  StatsDataArray::Pointer loaded = StatsDataArray::make();
  EXPECT_EQ(0, loaded->loadFromHdf5(file.group()));
  // The file holds only 1 and 3, so loading fills 0 and 2 with base records again. The saved null
  // at 2 therefore does not come back as null.
  EXPECT_EQ((std::vector<uint32_t>{999, 0, 999, 3}), phaseTypes(*loaded));
  auto m = boost::dynamic_pointer_cast<MatrixStatsData>(loaded->statsData(3));
  ASSERT_TRUE(m);
  EXPECT_EQ(0.25f, m->phaseFraction());

  // The filled-in base record at 2 is saved as "StatsData", which a load cannot make.
  ScratchFile second;
  EXPECT_EQ(0, loaded->saveToHdf5(second.group()));
  EXPECT_EQ((std::vector<std::string>{"1", "2", "3"}),
            h5scratch::linkNames(second.group(), "Statistics"));
  EXPECT_EQ(999u, h5scratch::uintAttribute(second.group(), "Statistics/2", "PhaseType"));
  EXPECT_EQ("StatsData", h5scratch::textAttribute(second.group(), "Statistics/2", "StatsType"));
  EXPECT_TRUE(h5scratch::linkNames(second.group(), "Statistics/2").empty());
  StatsDataArray::Pointer again = StatsDataArray::make();
  testing::internal::CaptureStdout();
  // The load stops at group "2", whose type is the base type.
  EXPECT_EQ(-1100, again->loadFromHdf5(second.group()));
  EXPECT_EQ("The Type of the stats data could not be read.\n",
            testing::internal::GetCapturedStdout());
  // Group "1" was loaded before the failure and stays, together with the filler at index 0.
  EXPECT_EQ(2u, again->tupleCount());
  // The failed load must also close the HDF5 objects it had opened.
  EXPECT_EQ(0, second.openObjects());
}

TEST(StatsDataArray, LoadingChoosesTheSlotByTheGroupName) {
  ScratchFile file;
  const hid_t statistics =
      H5Gcreate2(file.group(), "Statistics", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  // A name without a number is not skipped: its record lands in slot 0, as the expected list at
  // the end shows.
  makePhaseGroup(statistics, "abc", "MatrixStatsData");
  // Names that are no phase index in a sane range are skipped, never sized from.
  makePhaseGroup(statistics, "2000000000", "MatrixStatsData");
  makePhaseGroup(statistics, "-1", "MatrixStatsData");
  makePhaseGroup(statistics, "99999999999", "MatrixStatsData");
  makePhaseGroup(statistics, "2", "BoundaryStatsData");
  H5Gclose(statistics);

  StatsDataArray::Pointer loaded = StatsDataArray::make();
  testing::internal::CaptureStdout();
  loaded->loadFromHdf5(file.group());
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(std::string::npos, out.find("'2000000000'"));
  EXPECT_NE(std::string::npos, out.find("'-1'"));
  EXPECT_NE(std::string::npos, out.find("'99999999999'"));
  // Slot 0 comes from "abc" and slot 2 from "2", with a filler at 1. The three skipped names leave
  // no trace but their printed messages.
  EXPECT_EQ((std::vector<uint32_t>{3, 999, 4}), phaseTypes(*loaded));
}

TEST(StatsDataArray, UnknownOrMissingTypesStopTheLoad) {
  // The first type differs from a known one only in letter case; the second makes a group with no
  // StatsType attribute. Both give the same error code.
  for (const char* type : {"matrixstatsdata", ""}) {
    ScratchFile file;
    const hid_t statistics =
        H5Gcreate2(file.group(), "Statistics", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    makePhaseGroup(statistics, "1", type);
    H5Gclose(statistics);
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1100, StatsDataArray::make()->loadFromHdf5(file.group()));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(0, file.openObjects());
  }
  ScratchFile none;
  StatsDataArray::Pointer untouched = StatsDataArray::make();
  untouched->resizeTuples(2);
  // A file without a "Statistics" group is no error, and the entries already in the array are
  // kept.
  EXPECT_EQ(0, untouched->loadFromHdf5(none.group()));
  EXPECT_EQ(2u, untouched->tupleCount());
}

TEST(StatsDataArray, EmptyEntriesSaveAnEmptyGroup) {
  ScratchFile file;
  StatsDataArray::Pointer array = StatsDataArray::make();
  array->resizeElements(4);
  // One element makes one tuple here, so resizing by elements gives the same count.
  EXPECT_EQ(4u, array->tupleCount());
  EXPECT_EQ(0, array->saveToHdf5(file.group()));
  EXPECT_TRUE(h5scratch::linkExists(file.group(), "Statistics"));
  // The four entries are null, so the group is created but gets no children.
  EXPECT_TRUE(h5scratch::linkNames(file.group(), "Statistics").empty());
}

}  // namespace
