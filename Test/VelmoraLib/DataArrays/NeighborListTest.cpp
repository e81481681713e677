/*
 * Checks NeighborList<T>, an array in which each tuple is a separately allocated, shared vector
 * instead of a slice of one flat buffer. The typed tests run for ten numeric types and use fixture
 * helpers to build recognisable lists and take snapshots of their pointers. Most comparisons are
 * of pointers, so they prove that the same list objects stay, move or are shared, not just that
 * the values match. Weak pointers show when the array has let go of the last reference to a list.
 */
#include <gtest/gtest.h>

#include <boost/weak_ptr.hpp>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "VelmoraLib/DataArrays/NeighborList.hpp"

using Velmora::IDataArray;
using Velmora::NeighborList;

namespace {

// Both helpers are static and stateless; typed tests reach them through TestFixture.
template <typename T>
class NeighborListTyped : public ::testing::Test {
 protected:
  using List = NeighborList<T>;

  // Lists A, B, C, ... holding 1, 2, 3, ... values of their own.
  static typename List::Pointer makeLettered(size_t count) {
    auto lists = List::make();
    EXPECT_EQ(lists->resizeTuples(count), 1);
    for (size_t i = 0; i < count; ++i) {
      // List i gets i + 1 copies of the value i + 1, so list 2 holds 3, 3, 3 and can be recognised
      // by both length and content.
      lists->listAt(i)->assign(i + 1, static_cast<T>(i + 1));
    }
    return lists;
  }

  static std::vector<typename List::SharedList> entries(const List& lists) {
    // The snapshot holds shared pointers and so keeps every list alive. A test that expects a list
    // to be destroyed must not keep one.
    std::vector<typename List::SharedList> all;
    for (size_t i = 0; i < lists.tupleCount(); ++i) {
      all.push_back(lists.listAt(i));
    }
    return all;
  }
};

using ElementTypes = ::testing::Types<uint8_t, uint16_t, uint32_t, uint64_t, int8_t, int16_t,
                                      int32_t, int64_t, float, double>;
TYPED_TEST_SUITE(NeighborListTyped, ElementTypes);

TYPED_TEST(NeighborListTyped, MakeGivesAnEmptyNamedListArray) {
  auto lists = NeighborList<TypeParam>::make();
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->tupleCount(), 0u);
  EXPECT_EQ(lists->elementCount(), 0u);
  EXPECT_EQ(lists->componentCount(), 1);
  // The size is 8 for every T, even uint8_t, so it must not be used as the size of a list value.
  EXPECT_EQ(lists->elementSize(), 8u);
  EXPECT_EQ(lists->arrayName(), "NeighborList");
  // An index past the last tuple gives an empty pointer.
  EXPECT_FALSE(lists->listAt(0));

  const IDataArray& base = *lists;
  EXPECT_EQ(base.classTag(), "NeighborList<T>");
  EXPECT_TRUE(base.isKindOf("NeighborList<T>"));
  EXPECT_TRUE(base.isKindOf("IDataArray"));
  EXPECT_FALSE(base.isKindOf("DataArray<T>"));
  EXPECT_FALSE(base.isKindOf("NeighborList<int32_t>"));
  EXPECT_FALSE(base.isKindOf(nullptr));
}

TYPED_TEST(NeighborListTyped, ResizeKeepsLeadingListsAndAddsEmptyOnes) {
  auto lists = NeighborList<TypeParam>::make();
  ASSERT_EQ(lists->resizeTuples(3), 1);
  EXPECT_EQ(lists->tupleCount(), 3u);
  // Even with three tuples there is no flat buffer to point into.
  EXPECT_EQ(lists->rawPointerAt(0), nullptr);
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(lists->listAt(i));
    EXPECT_TRUE(lists->listAt(i)->empty());
  }
  // New positions need vectors of their own; if one were shared, adding to it would change several
  // tuples at once.
  EXPECT_NE(lists->listAt(0), lists->listAt(1));
  EXPECT_NE(lists->listAt(1), lists->listAt(2));

  auto lettered = TestFixture::makeLettered(3);
  auto a = lettered->listAt(0);
  // A weak pointer does not keep list C alive, so its expiry after shrinking shows that the array
  // held the only reference.
  boost::weak_ptr<std::vector<TypeParam>> c = lettered->listAt(2);
  ASSERT_EQ(lettered->resizeTuples(1), 1);
  EXPECT_EQ(lettered->listAt(0), a);
  EXPECT_TRUE(c.expired());
  // With one component, resizing by elements equals resizing by tuples. The regrown positions
  // start empty and do not bring old lists back.
  ASSERT_EQ(lettered->resizeElements(3), 1);
  EXPECT_EQ(lettered->listAt(0), a);
  EXPECT_TRUE(lettered->listAt(1)->empty());
  EXPECT_TRUE(lettered->listAt(2)->empty());
  EXPECT_NE(lettered->listAt(1), lettered->listAt(2));
}

TYPED_TEST(NeighborListTyped, ImpossibleSizeFailsAndKeepsTheLists) {
  auto lists = TestFixture::makeLettered(3);
  const auto before = TestFixture::entries(*lists);
  // This many entries cannot be stored; the call reports 0 and every list stays in place.
  EXPECT_EQ(lists->resizeTuples(std::numeric_limits<size_t>::max()), 0);
  EXPECT_EQ(TestFixture::entries(*lists), before);
}

TYPED_TEST(NeighborListTyped, RemoveTuplesDropsTheListedLists) {
  struct Case {
    std::vector<int32_t> removed;
    std::vector<size_t> kept;
  };
  const Case cases[] = {
      {{}, {0, 1, 2}}, {{1}, {0, 2}}, {{0, 2}, {1}}, {{0}, {1, 2}}, {{2}, {0, 1}}, {{0, 1, 2}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.removed));
    auto lists = TestFixture::makeLettered(3);
    const auto original = TestFixture::entries(*lists);
    EXPECT_EQ(lists->removeTuples(c.removed), 0);
    std::vector<typename NeighborList<TypeParam>::SharedList> expected;
    for (size_t k : c.kept) {
      expected.push_back(original[k]);
    }
    // Comparing shared pointers compares addresses, so the survivors must be the original list
    // objects in their original order, not copies.
    EXPECT_EQ(TestFixture::entries(*lists), expected);
  }
}

TYPED_TEST(NeighborListTyped, RemoveTuplesRefusesAnInvalidListAndChangesNothing) {
  // Same rules as for flat arrays: strictly ascending and, with three tuples, between 0 and 2. In
  // {0, 3} the valid first entry must not be removed before the second is rejected.
  const std::vector<std::vector<int32_t>> invalid = {
      {2, 1}, {1, 1}, {3}, {0, 3}, {-1}, {0, 2, 1},
  };
  for (const auto& list : invalid) {
    SCOPED_TRACE(::testing::PrintToString(list));
    auto lists = TestFixture::makeLettered(3);
    const auto before = TestFixture::entries(*lists);
    EXPECT_LT(lists->removeTuples(list), 0);
    EXPECT_EQ(TestFixture::entries(*lists), before);
  }
}

TYPED_TEST(NeighborListTyped, CopyTupleOverSharesTheList) {
  auto lists = TestFixture::makeLettered(3);
  auto a = lists->listAt(0);
  auto b = lists->listAt(1);
  boost::weak_ptr<std::vector<TypeParam>> c = lists->listAt(2);
  EXPECT_EQ(lists->copyTupleOver(0, 3), -1);
  EXPECT_EQ(lists->copyTupleOver(3, 0), -1);
  // The two refused copies must leave C in place at index 2.
  EXPECT_EQ(lists->listAt(2), c.lock());

  // The destination entry now points to A, and C expires because nothing else owned it.
  EXPECT_EQ(lists->copyTupleOver(0, 2), 0);
  EXPECT_EQ(lists->listAt(0), a);
  EXPECT_EQ(lists->listAt(1), b);
  EXPECT_EQ(lists->listAt(2), a);
  EXPECT_TRUE(c.expired());
  // Writing through entry 2 is visible through entry 0. This differs from DataArray, where copying
  // a tuple duplicates its values.
  lists->listAt(2)->push_back(TypeParam(9));
  EXPECT_EQ(lists->listAt(0)->back(), TypeParam(9));
}

TYPED_TEST(NeighborListTyped, ZeroFillRemovesEveryList) {
  auto lists = TestFixture::makeLettered(3);
  // Unlike DataArray, which clears its bytes and keeps its size, this drops the tuples themselves.
  lists->zeroFill();
  EXPECT_EQ(lists->tupleCount(), 0u);
  EXPECT_FALSE(lists->listAt(0));
}

TYPED_TEST(NeighborListTyped, MakeSiblingIgnoresShapeAndName) {
  auto lists = TestFixture::makeLettered(2);
  // Renaming the source first shows that the sibling gets the default name, not the source's name
  // or the one requested.
  lists->setArrayName("NeighborLists");
  IDataArray::Pointer sibling = lists->makeSibling(10, 3, "Other");
  auto typed = boost::dynamic_pointer_cast<NeighborList<TypeParam>>(sibling);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->tupleCount(), 0u);
  EXPECT_EQ(typed->arrayName(), "NeighborList");
  EXPECT_EQ(lists->arrayName(), "NeighborLists");
}

TYPED_TEST(NeighborListTyped, FlatBufferOperationsDoNothing) {
  auto lists = TestFixture::makeLettered(3);
  const auto before = TestFixture::entries(*lists);
  // These calls come from the common array interface but have no flat buffer to act on, so the
  // lists, component count and stream must stay as they were.
  lists->fillTuple(0, 5.0);
  lists->setComponentCount(4);
  lists->disownStorage();
  lists->adoptStorage();
  std::ostringstream out;
  lists->streamTuple(out, 0, ',');
  lists->streamComponent(out, 1, 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(lists->componentCount(), 1);
  EXPECT_EQ(TestFixture::entries(*lists), before);
  // The snapshot compares only pointers, so the values are checked as well; a fill that wrote into
  // the list would otherwise go unnoticed.
  EXPECT_EQ(*lists->listAt(0), std::vector<TypeParam>{TypeParam(1)});
}

}  // namespace
