/*
 * Checks DataContainer, which files shared arrays by name on three levels, cell, field and
 * ensemble, and also holds the grid's dimensions, resolution and origin. Adding an array renames
 * it to its key and sets that level's count from its tuples; clearing and looking up are tested
 * against those counts. The checked lookup returns a raw element pointer, or null after reporting
 * an error code and message to an optional filter. Console output is captured around calls where
 * text, or silence, is part of the expected behaviour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VelmoraLib/Common/AbstractFilter.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VelmoraLib/DataContainers/DataContainer.h"

using Velmora::AbstractFilter;
using Velmora::DataArray;
using Velmora::DataContainer;
using Velmora::IDataArray;

namespace {

// These texts are compared character for character, spacing included, so a change of wording in
// the container has to be repeated here.
const char* const kAbsentText =
    "getCellData(std::string name) where name = 'GrainIds' returned a NULL DataArray indicating "
    "the array with 'name=GrainIds' was not in the DataContainer";
// The numbers belong to one case below: 6 elements required, 5 present.
const char* const kCountText =
    " - Array 'GrainIds' from the DataContainer class did not have the required number of "
    "elements. Required: 6 Contains: 5";
const char* const kTypeText =
    " -  Array GrainIds from the DataContainer class could not be cast to correct type.";

}  // namespace

TEST(DataContainer, StartsEmptyWithUnitResolution) {
  DataContainer::Pointer container = DataContainer::make();
  EXPECT_EQ(container->cellCount(), 0);
  EXPECT_EQ(container->fieldCount(), 0);
  EXPECT_EQ(container->ensembleCount(), 0);
  EXPECT_EQ(container->dimensions(), (std::array<uint32_t, 3>{0, 0, 0}));
  // Resolution starts at one in each direction, while dimensions and origin start at zero.
  EXPECT_EQ(container->resolution(), (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
  EXPECT_EQ(container->origin(), (std::array<float, 3>{0.0f, 0.0f, 0.0f}));
  EXPECT_FALSE(container->getCellData("GrainIds"));
  EXPECT_EQ(container->classTag(), "DataContainer");
  EXPECT_TRUE(container->isKindOf("DataContainer"));
  // The base class tag matches too, but that of an unrelated class does not.
  EXPECT_TRUE(container->isKindOf("Observable"));
  EXPECT_FALSE(container->isKindOf("AbstractFilter"));
  EXPECT_FALSE(container->isKindOf(nullptr));

  container->setDimensions(4, 5, 6);
  container->setResolution(0.5f, 0.25f, 2.0f);
  container->setOrigin({1.0f, -2.0f, 3.0f});
  EXPECT_EQ(container->dimensions(), (std::array<uint32_t, 3>{4, 5, 6}));
  EXPECT_EQ(container->resolution(), (std::array<float, 3>{0.5f, 0.25f, 2.0f}));
  EXPECT_EQ(container->origin(), (std::array<float, 3>{1.0f, -2.0f, 3.0f}));
}

TEST(DataContainer, AddingRenamesToTheKeyAndCountFollowsTheLastArray) {
  using Add = void (DataContainer::*)(const std::string&, const IDataArray::Pointer&);
  using Get = IDataArray::Pointer (DataContainer::*)(const std::string&) const;
  using Count = int64_t (DataContainer::*)() const;
  // Pointers to member functions let one loop body run the same checks on all three levels; word
  // is the level's name as it appears in the printed notice.
  struct Level {
    const char* word;
    Add add;
    Get get;
    Count count;
  };
  const Level levels[] = {
      {"Cell", &DataContainer::addCellData, &DataContainer::getCellData, &DataContainer::cellCount},
      {"Field", &DataContainer::addFieldData, &DataContainer::getFieldData,
       &DataContainer::fieldCount},
      {"Ensemble", &DataContainer::addEnsembleData, &DataContainer::getEnsembleData,
       &DataContainer::ensembleCount},
  };
  for (const Level& level : levels) {
    DataContainer container;
    auto first = DataArray<float>::make(4, 3, "EulerAngles");
    // When key and array name agree, nothing may be printed.
    testing::internal::CaptureStdout();
    (container.*level.add)("EulerAngles", first);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << level.word;
    // The count is in tuples: 4, not the 4 x 3 = 12 elements.
    EXPECT_EQ((container.*level.count)(), 4);

    auto second = DataArray<int32_t>::make(7, "Wrong");
    testing::internal::CaptureStdout();
    (container.*level.add)("GrainIds", second);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              std::string("Adding ") + level.word +
                  " array with different array name than key name\nKey name: GrainIds\nArray "
                  "Name:Wrong\n");
    // The container shares the array with the caller, so the rename is visible through the
    // caller's own pointer.
    EXPECT_EQ(second->arrayName(), "GrainIds");
    // The count simply follows the latest array, although the first one, still filed, has 4
    // tuples. Nothing requires the arrays on a level to agree in length.
    EXPECT_EQ((container.*level.count)(), 7);
    EXPECT_EQ((container.*level.get)("GrainIds"), second);
    EXPECT_EQ((container.*level.get)("EulerAngles"), first);

    // Same key again: the entry is replaced.
    auto third = DataArray<int32_t>::make(2, "GrainIds");
    (container.*level.add)("GrainIds", third);
    EXPECT_EQ((container.*level.get)("GrainIds"), third);
    EXPECT_EQ((container.*level.count)(), 2);

    // An empty pointer is refused and changes nothing.
    testing::internal::CaptureStdout();
    (container.*level.add)("Empty", IDataArray::nullArray());
    // The refusal must print something, but its wording is left open.
    EXPECT_NE(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE((container.*level.get)("Empty"));
    EXPECT_EQ((container.*level.count)(), 2);
  }
}

// Cell and field counts outlive their arrays, at 8 and 3, while the ensemble count returns to 0. A
// count above zero therefore does not prove that a level still holds an array.
TEST(DataContainer, ClearingEmptiesMapsButOnlyEnsembleResetsItsCount) {
  DataContainer container;
  container.addCellData("GrainIds", DataArray<int32_t>::make(8, "GrainIds"));
  container.addFieldData("Active", DataArray<bool>::make(3, "Active"));
  container.addEnsembleData("CrystalStructures", DataArray<uint32_t>::make(2, "CrystalStructures"));
  EXPECT_EQ(container.cellArrayNames(), std::vector<std::string>{"GrainIds"});

  container.clearCellData();
  container.clearFieldData();
  container.clearEnsembleData();
  EXPECT_TRUE(container.cellArrayNames().empty());
  EXPECT_TRUE(container.fieldArrayNames().empty());
  EXPECT_TRUE(container.ensembleArrayNames().empty());
  EXPECT_FALSE(container.getCellData("GrainIds"));
  EXPECT_EQ(container.cellCount(), 8);
  EXPECT_EQ(container.fieldCount(), 3);
  EXPECT_EQ(container.ensembleCount(), 0);
}

TEST(DataContainer, CheckedLookupReportsEachFailureOnceToTheFilter) {
  struct Case {
    const char* what;
    IDataArray::Pointer array;  // filed as "GrainIds" when not empty
    size_t required;
    int32_t code;
    const char* text;
  };
  // The codes are -500 for no such array, -501 for a wrong element count and -502 for a wrong
  // type. Two tuples of three fail a request for 2 because 6 elements are compared. uint32_t does
  // not pass as int32_t despite its equal size. An empty array passes the count check, 0 against
  // 0, but has no first element and is reported as -502.
  const Case cases[] = {
      {"absent", IDataArray::nullArray(), 6, -500, kAbsentText},
      {"short", DataArray<int32_t>::make(5, "GrainIds"), 6, -501, kCountText},
      {"tuples are not elements", DataArray<int32_t>::make(2, 3, "GrainIds"), 2, -501,
       " - Array 'GrainIds' from the DataContainer class did not have the required number of "
       "elements. Required: 2 Contains: 6"},
      {"float", DataArray<float>::make(6, "GrainIds"), 6, -502, kTypeText},
      {"unsigned", DataArray<uint32_t>::make(6, "GrainIds"), 6, -502, kTypeText},
      {"empty", DataArray<int32_t>::make(0, "GrainIds"), 0, -502, kTypeText},
  };
  for (const Case& c : cases) {
    DataContainer container;
    // The absent case skips the add, since the container would refuse an empty pointer and print a
    // notice.
    if (c.array) {
      // Filing under the constant and looking up by literal also checks that the two names agree.
      container.addCellData(Velmora::CellData::GrainIds, c.array);
    }
    AbstractFilter::Pointer filter = AbstractFilter::make();
    EXPECT_EQ(container.getCellDataChecked<int32_t>("GrainIds", c.required, filter.get()), nullptr)
        << c.what;
    EXPECT_EQ(filter->errorCondition(), c.code) << c.what;
    // A fatal assertion is needed because the next line takes element 0, which must exist.
    ASSERT_EQ(filter->pipelineMessages().size(), 1u) << c.what;
    const Velmora::PipelineMessage& message = filter->pipelineMessages()[0];
    EXPECT_EQ(message.origin(), "DataContainer");
    EXPECT_EQ(message.text(), c.text);
    EXPECT_EQ(message.code(), c.code);
    EXPECT_EQ(message.kind(), 0);
    EXPECT_EQ(message.progress(), -1);

    // The filter is optional: without one the lookup still returns null and prints nothing.
    testing::internal::CaptureStdout();
    EXPECT_EQ(container.getCellDataChecked<int32_t>("GrainIds", c.required, nullptr), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
  }
}

TEST(DataContainer, CheckedLookupGivesTheFirstElementOfAMatchingArray) {
  DataContainer container;
  auto ids = DataArray<int32_t>::make(3, 2, "GrainIds");
  container.addCellData("GrainIds", ids);
  AbstractFilter::Pointer filter = AbstractFilter::make();
  // A non-zero condition set beforehand shows that a successful lookup neither clears nor
  // overwrites the filter's state.
  filter->setErrorCondition(7);
  // The required number is in elements, so three tuples of two components need 6.
  int32_t* first = container.getCellDataChecked<int32_t>("GrainIds", 6, filter.get());
  // The result points into the array's own buffer, not a copy, so writes through it change the
  // stored array.
  EXPECT_EQ(first, ids->rawPointerAt(0));
  EXPECT_EQ(filter->errorCondition(), 7);
  EXPECT_TRUE(filter->pipelineMessages().empty());
}
