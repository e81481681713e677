/*
 * Checks DataArray<T> with GoogleTest, mostly in typed tests that repeat one body for eleven
 * element types, bool included. The helpers fill an array so that flat element i holds
 * sampleValue(i); a test runs an operation and compares contents() with sampleTuples() for the
 * tuple numbers that should remain. Where it matters whether storage was replaced, buffer
 * addresses are compared as well. Integer saturation has its own suite, and plain tests cover bool
 * filling, type names and text output. Return codes differ by operation: resizing gives 1 for
 * success, while removing and copying tuples give 0.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "VelmoraLib/DataArrays/DataArray.hpp"

using Velmora::DataArray;
using Velmora::IDataArray;

namespace {

// Distinct small values for the integer and floating types; a 0/1 pattern for bool.
template <typename T>
T sampleValue(size_t i) {
  // Casting i % 97 + 1 to bool would be true for every index, so bool repeats true, false, true
  // instead and misplaced elements can still show up.
  if constexpr (std::is_same_v<T, bool>) {
    return i % 3 != 1;
  } else {
    // Values run from 1 to 97, which fits int8_t, and are never zero, so cleared elements differ
    // from filled ones. Index 97 starts again at 1.
    return static_cast<T>(i % 97 + 1);
  }
}

template <typename T>
typename DataArray<T>::Pointer makeFilled(size_t tuples, int32_t components) {
  auto array = DataArray<T>::make(tuples, components, "Values");
  // The pointer is tested in the loop condition, so a failed make is handed back empty instead of
  // being dereferenced.
  for (size_t i = 0; array && i < array->elementCount(); ++i) {
    *array->elementPointer(i) = sampleValue<T>(i);
  }
  return array;
}

// The first count elements (all of them by default); grown elements are uninitialised.
template <typename T>
std::vector<T> contents(const DataArray<T>& array, size_t count = SIZE_MAX) {
  std::vector<T> values;
  // Taking the smaller count keeps the default SIZE_MAX, or any request that is too large, from
  // reading past the last element.
  for (size_t i = 0; i < std::min(count, array.elementCount()); ++i) {
    values.push_back(array.valueAt(i));
  }
  return values;
}

// The sample values of the given tuples, in the given order.
template <typename T>
std::vector<T> sampleTuples(const std::vector<size_t>& tuples, size_t components) {
  std::vector<T> values;
  for (size_t t : tuples) {
    for (size_t c = 0; c < components; ++c) {
      // Tuples lie one after another in the flat buffer: tuple 2 with three components covers
      // elements 6, 7 and 8, whose integer samples are 7, 8 and 9.
      values.push_back(sampleValue<T>(t * components + c));
    }
  }
  return values;
}

// The fixture holds no state; it only carries the element type into each typed test.
template <typename T>
class DataArrayTyped : public ::testing::Test {};

using ElementTypes = ::testing::Types<bool, uint8_t, uint16_t, uint32_t, uint64_t, int8_t, int16_t,
                                      int32_t, int64_t, float, double>;
TYPED_TEST_SUITE(DataArrayTyped, ElementTypes);

TYPED_TEST(DataArrayTyped, MakeShapesTheArray) {
  struct Case {
    size_t tuples;
    int32_t components;
    size_t elements;
    size_t tupleCount;
    int32_t componentCount;
  };
  // Each row gives the requested shape, then the expected element, tuple and component counts. The
  // row {4, 3} expects 4 x 3 = 12 elements.
  const Case cases[] = {
      {4, 3, 12, 4, 3},
      {0, 1, 0, 0, 1},
      {0, 3, 0, 0, 3},
      {7, 1, 7, 7, 1},
      // A component count below 1 is stored as 1.
      {5, 0, 5, 5, 1},
      {3, -2, 3, 3, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tuples << " x " << c.components);
    auto array = DataArray<TypeParam>::make(c.tuples, c.components, "EulerAngles");
    ASSERT_TRUE(array);
    EXPECT_EQ(array->elementCount(), c.elements);
    EXPECT_EQ(array->tupleCount(), c.tupleCount);
    EXPECT_EQ(array->componentCount(), c.componentCount);
    EXPECT_EQ(array->elementSize(), sizeof(TypeParam));
    EXPECT_EQ(array->arrayName(), "EulerAngles");
    // A null first pointer must go together with having no elements, and the index one past the
    // end must give null as well.
    EXPECT_EQ(array->rawPointerAt(0) == nullptr, c.elements == 0);
    EXPECT_EQ(array->rawPointerAt(c.elements), nullptr);
  }
}

TYPED_TEST(DataArrayTyped, MakeByElementCountNeedsAName) {
  EXPECT_FALSE(DataArray<TypeParam>::make(size_t{5}, ""));
  // Zero elements is a valid request: an array object comes back, but it has no buffer to point
  // to.
  auto empty = DataArray<TypeParam>::make(size_t{0}, "Empty");
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->elementCount(), 0u);
  EXPECT_EQ(empty->tupleCount(), 0u);
  EXPECT_EQ(empty->rawPointerAt(0), nullptr);
  auto unnamed = DataArray<TypeParam>::make(2, 2, "");
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->elementCount(), 4u);
}

// The class tag is the literal text DataArray<T>, so it cannot tell an int32_t array from a float
// one. Matching is case-sensitive, does not accept the HDF5 type name, and answers false for a
// null pointer.
TYPED_TEST(DataArrayTyped, ClassTagIsTheSameForEveryElementType) {
  auto array = DataArray<TypeParam>::make(1, 1, "A");
  const IDataArray& base = *array;
  EXPECT_EQ(base.classTag(), "DataArray<T>");
  EXPECT_TRUE(base.isKindOf("DataArray<T>"));
  EXPECT_TRUE(base.isKindOf("IDataArray"));
  EXPECT_FALSE(base.isKindOf(DataArray<TypeParam>::hdf5ObjectTypeName().c_str()));
  EXPECT_FALSE(base.isKindOf("dataarray<t>"));
  EXPECT_FALSE(base.isKindOf(""));
  EXPECT_FALSE(base.isKindOf(nullptr));
}

TYPED_TEST(DataArrayTyped, ComponentCountChangesOnlyForPositiveValues) {
  auto array = DataArray<TypeParam>::make(4, 3, "EulerAngles");
  // Zero and negative counts are ignored, so the three components from construction stay in force.
  array->setComponentCount(0);
  array->setComponentCount(-4);
  EXPECT_EQ(array->componentCount(), 3);
  // Only the grouping changes, not the buffer: 12 elements at five per tuple make 12 / 5 = 2 whole
  // tuples with two elements left over.
  array->setComponentCount(5);
  EXPECT_EQ(array->tupleCount(), 2u);
  EXPECT_EQ(array->elementCount(), 12u);
}

TYPED_TEST(DataArrayTyped, RemoveTuplesKeepsTheOthersInOrder) {
  struct Case {
    std::vector<int32_t> removed;
    std::vector<size_t> kept;
  };
  // Removal lists are strictly ascending. The rows cover nothing, the front, the middle, the end,
  // scattered tuples and the whole array.
  const Case cases[] = {
      {{}, {0, 1, 2, 3}}, {{0, 1}, {2, 3}}, {{1, 3}, {0, 2}},   {{0, 2}, {1, 3}}, {{3}, {0, 1, 2}},
      {{0}, {1, 2, 3}},   {{1, 2}, {0, 3}}, {{0, 1, 2, 3}, {}}, {{0, 1, 3}, {2}},
  };
  for (int32_t components : {1, 2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.removed) + " components " +
                   std::to_string(components));
      auto array = makeFilled<TypeParam>(4, components);
      EXPECT_EQ(array->removeTuples(c.removed), 0);
      EXPECT_EQ(array->tupleCount(), c.kept.size());
      EXPECT_EQ(array->componentCount(), components);
      // Survivors keep their order and close up. Removing {1, 3} with two components keeps tuples
      // 0 and 2, that is elements 0, 1, 4 and 5 of the original.
      EXPECT_EQ(contents(*array), sampleTuples<TypeParam>(c.kept, components));
      // Removing every tuple also leaves no buffer, just as if the array had been made empty.
      EXPECT_EQ(array->rawPointerAt(0) == nullptr, c.kept.empty());
    }
  }
}

TYPED_TEST(DataArrayTyped, RemoveTuplesRefusesAnInvalidListAndChangesNothing) {
  // Each list breaks one of the rules: ascending order, no duplicates, or indices from 0 to 3 for
  // four tuples. In {0, 4} and {0, 2, 1} the valid start must not be acted on before the bad entry
  // is found.
  const std::vector<std::vector<int32_t>> invalid = {
      {1, 0}, {1, 1}, {4}, {0, 4}, {-1}, {0, 2, 1}, {std::numeric_limits<int32_t>::max()},
  };
  for (const auto& list : invalid) {
    SCOPED_TRACE(::testing::PrintToString(list));
    auto array = makeFilled<TypeParam>(4, 2);
    void* before = array->rawPointerAt(0);
    EXPECT_LT(array->removeTuples(list), 0);
    // An unchanged address shows that the refusal came before any new buffer was put in place.
    EXPECT_EQ(array->rawPointerAt(0), before);
    EXPECT_EQ(contents(*array), sampleTuples<TypeParam>({0, 1, 2, 3}, 2));
  }
  auto empty = DataArray<TypeParam>::make(0, 2, "Empty");
  // With no tuples, even index 0 is out of range.
  EXPECT_LT(empty->removeTuples({0}), 0);
}

// After a component-count change the element count need not be a multiple of the component
// count; the elements past the last whole tuple must not be copied past the new buffer's end.
TYPED_TEST(DataArrayTyped, RemoveTuplesDropsElementsPastTheLastWholeTuple) {
  // Ten elements at three per tuple give three whole tuples, elements 0 to 8, and a spare element
  // 9. Removing one tuple must leave 2 x 3 = 6 elements, with the spare one gone. Removing tuple 0
  // and then tuple 1 covers a gap at the front and one in the middle.
  for (const std::vector<int32_t>& removed : {std::vector<int32_t>{0}, {1}}) {
    auto array = makeFilled<TypeParam>(10, 1);
    array->setComponentCount(3);
    ASSERT_EQ(array->tupleCount(), 3u);
    EXPECT_EQ(array->removeTuples(removed), 0);
    EXPECT_EQ(array->elementCount(), 6u);
    const std::vector<size_t> kept =
        removed[0] == 0 ? std::vector<size_t>{1, 2} : std::vector<size_t>{0, 2};
    EXPECT_EQ(contents(*array), sampleTuples<TypeParam>(kept, 3));
  }
}

// The first argument is the source tuple and the second the destination. Either one at or beyond
// the tuple count gives -1 and leaves the values alone.
TYPED_TEST(DataArrayTyped, CopyTupleOverChecksBothIndices) {
  auto array = makeFilled<TypeParam>(3, 2);
  EXPECT_EQ(array->copyTupleOver(0, 3), -1);
  EXPECT_EQ(array->copyTupleOver(3, 0), -1);
  EXPECT_EQ(array->copyTupleOver(std::numeric_limits<size_t>::max(), 1), -1);
  EXPECT_EQ(contents(*array), sampleTuples<TypeParam>({0, 1, 2}, 2));
  // Copying a tuple onto itself counts as success and changes nothing.
  EXPECT_EQ(array->copyTupleOver(1, 1), 0);
  EXPECT_EQ(contents(*array), sampleTuples<TypeParam>({0, 1, 2}, 2));
  // Tuple 0 takes the values of tuple 2, while tuple 2 keeps its own, hence the expected order 2,
  // 1, 2.
  EXPECT_EQ(array->copyTupleOver(2, 0), 0);
  EXPECT_EQ(contents(*array), sampleTuples<TypeParam>({2, 1, 2}, 2));

  auto empty = DataArray<TypeParam>::make(0, 1, "Empty");
  EXPECT_EQ(empty->copyTupleOver(0, 0), -1);
}

// Any non-zero value is true, also one that truncates to zero.
TEST(DataArray, FillTupleOfBoolStoresNonZeroAsTrue) {
  auto array = DataArray<bool>::make(2, 2, "Mask");
  // Clearing first gives tuple 1 a known value, so every case can also check that filling tuple 0
  // does not spill over into it.
  array->zeroFill();
  struct Case {
    double value;
    bool expected;
  };
  // Casting 0.5 or 1e-300 to an integer on the way to bool would lose them as zero, so the value
  // has to be compared with zero directly. Negative zero compares equal to zero and is therefore
  // false.
  const Case cases[] = {{0.5, true}, {0.0, false}, {-0.25, true}, {-0.0, false}, {1e-300, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    array->fillTuple(0, c.value);
    EXPECT_EQ(contents(*array), (std::vector<bool>{c.expected, c.expected, false, false}));
  }
}

TYPED_TEST(DataArrayTyped, FillTupleConvertsTheValue) {
  auto array = makeFilled<TypeParam>(3, 2);
  array->fillTuple(1, 2.9);
  TypeParam expected;
  if constexpr (std::is_same_v<TypeParam, bool>) {
    expected = true;
  } else if constexpr (std::is_floating_point_v<TypeParam>) {
    expected = static_cast<TypeParam>(2.9);
  } else {
    expected = 2;
  }
  std::vector<TypeParam> values = sampleTuples<TypeParam>({0, 1, 2}, 2);
  // Tuple 1 of a two-component array occupies flat elements 2 and 3.
  values[2] = values[3] = expected;
  EXPECT_EQ(contents(*array), values);

  // A tuple index at or beyond the tuple count writes nothing.
  array->fillTuple(3, 7.0);
  // The largest index must be refused as a tuple number, before it is multiplied by the component
  // count, since that product would wrap.
  array->fillTuple(std::numeric_limits<size_t>::max(), 7.0);
  EXPECT_EQ(contents(*array), values);
}

// Only integer types belong here. Floating types can hold 1e30 as it is, and bool follows the
// non-zero rule tested above.
template <typename T>
class IntegerDataArray : public ::testing::Test {};

using IntegerTypes =
    ::testing::Types<uint8_t, uint16_t, uint32_t, uint64_t, int8_t, int16_t, int32_t, int64_t>;
TYPED_TEST_SUITE(IntegerDataArray, IntegerTypes);

// Converting an out-of-range double to an integer is undefined behaviour in C++, so fillTuple has
// to clamp before it casts.
TYPED_TEST(IntegerDataArray, FillSaturatesOutOfRange) {
  using T = TypeParam;
  struct Case {
    double value;
    T expected;
  };
  // 1e30 exceeds even uint64_t and gives the type's maximum; -1e30 gives the minimum, which is 0
  // for unsigned types. NaN has no nearest limit and becomes 0. Values in range are cut toward
  // zero, so -0.7 gives 0 for unsigned types too, and 100.99 gives 100, which still fits int8_t.
  const Case cases[] = {
      {1e30, std::numeric_limits<T>::max()},
      {-1e30, std::numeric_limits<T>::min()},
      {std::numeric_limits<double>::infinity(), std::numeric_limits<T>::max()},
      {std::numeric_limits<double>::quiet_NaN(), T(0)},
      {-0.7, T(0)},
      {100.99, T(100)},
  };
  auto array = DataArray<T>::make(1, 1, "A");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    array->fillTuple(0, c.value);
    EXPECT_EQ(array->valueAt(0), c.expected);
  }
}

TYPED_TEST(DataArrayTyped, ResizeKeepsTheLeadingValues) {
  auto array = makeFilled<TypeParam>(2, 2);
  const std::vector<TypeParam> before = contents(*array);
  // Success is 1 here, unlike removeTuples, where it is 0. The array grows from 4 to 20 elements.
  ASSERT_EQ(array->resizeTuples(10), 1);
  EXPECT_EQ(array->elementCount(), 20u);
  EXPECT_EQ(array->tupleCount(), 10u);
  // Just the first four elements are compared, because the sixteen new ones hold no defined
  // values.
  EXPECT_EQ(contents(*array, before.size()), before);

  // Sizing by elements may cut through a tuple: three elements at two per tuple count as one whole
  // tuple, yet all three values remain.
  ASSERT_EQ(array->resizeElements(3), 1);
  EXPECT_EQ(array->tupleCount(), 1u);
  EXPECT_EQ(contents(*array), std::vector<TypeParam>(before.begin(), before.begin() + 3));

  void* buffer = array->rawPointerAt(0);
  // Asking for the current size must hand back the same buffer, so pointers taken earlier stay
  // valid.
  EXPECT_EQ(array->reallocateElements(3), buffer);

  // Shrinking to nothing is a success, not a failure, although the buffer pointer becomes null.
  EXPECT_EQ(array->resizeElements(0), 1);
  EXPECT_EQ(array->elementCount(), 0u);
  EXPECT_EQ(array->tupleCount(), 0u);
  EXPECT_EQ(array->rawPointerAt(0), nullptr);
}

TYPED_TEST(DataArrayTyped, ImpossibleSizesFailWithTheAllocationMessage) {
  const size_t huge = std::numeric_limits<size_t>::max();
  struct Case {
    size_t tuples;
    int32_t components;
  };
  // Overflowing byte counts and overflowing tuple x component products alike.
  const Case cases[] = {{huge, 1},
                        {huge / 2, 3},
                        {size_t(std::numeric_limits<ptrdiff_t>::max()) / sizeof(TypeParam) + 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tuples << " x " << c.components);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(DataArray<TypeParam>::make(c.tuples, c.components, "Huge"));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(printed.rfind("Unable to allocate ", 0), 0u) << printed;
    EXPECT_NE(printed.find(" elements of size " + std::to_string(sizeof(TypeParam)) + " bytes. \n"),
              std::string::npos)
        << printed;
  }

  // An array that already holds data must survive failed growth with its buffer, values and shape
  // intact.
  auto array = makeFilled<TypeParam>(3, 2);
  const std::vector<TypeParam> before = contents(*array);
  void* buffer = array->rawPointerAt(0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(array->resizeTuples(huge / 2), 0);
  EXPECT_EQ(array->resizeElements(huge), 0);
  EXPECT_EQ(array->reallocateElements(huge - 1), nullptr);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  // Each of the three failed calls prints exactly one line.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 3) << printed;
  // The last line names the element count that was asked for, not a byte count.
  const std::string last = "Unable to allocate " + std::to_string(huge - 1) + " elements of size " +
                           std::to_string(sizeof(TypeParam)) + " bytes. \n";
  // Limiting the length to what was printed keeps the subtraction from wrapping, so a short output
  // fails the comparison instead of making substr throw.
  EXPECT_EQ(printed.substr(printed.size() - std::min(printed.size(), last.size())), last);
  EXPECT_EQ(array->rawPointerAt(0), buffer);
  EXPECT_EQ(contents(*array), before);
  EXPECT_EQ(array->tupleCount(), 3u);
}

// After disownStorage the array may still read its buffer but must not free, resize or write it in
// place. The test becomes responsible for that memory and reads it through raw pointers after each
// operation.
TYPED_TEST(DataArrayTyped, BorrowedBufferIsNeverFreedOrChanged) {
  auto array = makeFilled<TypeParam>(4, 1);
  const std::vector<TypeParam> original = contents(*array);
  auto* borrowed = static_cast<TypeParam*>(array->rawPointerAt(0));
  array->disownStorage();

  ASSERT_EQ(array->resizeTuples(6), 1);
  // A different address shows that growth copied into fresh storage instead of reallocating the
  // borrowed block.
  EXPECT_NE(array->rawPointerAt(0), static_cast<void*>(borrowed));
  EXPECT_EQ(contents(*array, 4), original);
  EXPECT_EQ(std::vector<TypeParam>(borrowed, borrowed + 4), original);

  // Borrowed again, then removal and destruction: both leave the borrowed buffer alone.
  auto second = makeFilled<TypeParam>(4, 1);
  auto* secondBuffer = static_cast<TypeParam*>(second->rawPointerAt(0));
  second->disownStorage();
  EXPECT_EQ(second->removeTuples({0, 2}), 0);
  EXPECT_EQ(contents(*second), sampleTuples<TypeParam>({1, 3}, 1));
  second.reset();
  // The array is gone by now, so this read is valid only if its destructor left the buffer alone.
  // The values match original because both arrays were filled from the same formula.
  EXPECT_EQ(std::vector<TypeParam>(secondBuffer, secondBuffer + 4), original);

  auto third = makeFilled<TypeParam>(4, 1);
  auto* thirdBuffer = static_cast<TypeParam*>(third->rawPointerAt(0));
  third->disownStorage();
  // Releasing a borrowed buffer makes the array forget it without freeing it.
  third->releaseStorage();
  EXPECT_EQ(third->rawPointerAt(0), nullptr);
  third.reset();
  EXPECT_EQ(std::vector<TypeParam>(thirdBuffer, thirdBuffer + 4), original);

  // The three disowned buffers are the test's to free, and std::free matches only memory from the
  // malloc family, so the array has to allocate that way.
  std::free(borrowed);
  std::free(secondBuffer);
  std::free(thirdBuffer);
}

// Only the leak checker of the sanitizer build can see a buffer that was never freed.
TYPED_TEST(DataArrayTyped, AdoptedBufferIsFreedByTheArray) {
  auto array = makeFilled<TypeParam>(3, 1);
  array->disownStorage();
  // Taking the buffer back makes the array its owner again, which is why this test does not call
  // std::free itself.
  array->adoptStorage();
  array.reset();
}

// Expected bytes are made by reversing a copy of each original value; a one-byte type therefore
// stays the same. Comparing bytes avoids interpreting a swapped pattern as a floating value.
TYPED_TEST(DataArrayTyped, SwapByteOrderReversesEveryElement) {
  auto array = makeFilled<TypeParam>(3, 1);
  const std::vector<TypeParam> before = contents(*array);
  array->swapByteOrder();
  for (size_t i = 0; i < before.size(); ++i) {
    unsigned char original[sizeof(TypeParam)];
    unsigned char swapped[sizeof(TypeParam)];
    // A local copy is needed because std::vector<bool> returns a proxy, not a bool with an address
    // memcpy could read.
    const TypeParam value = before[i];
    std::memcpy(original, &value, sizeof(TypeParam));
    std::memcpy(swapped, array->rawPointerAt(i), sizeof(TypeParam));
    std::reverse(original, original + sizeof(TypeParam));
    EXPECT_EQ(std::memcmp(original, swapped, sizeof(TypeParam)), 0) << i;
  }
  // Swapping twice must restore the original values.
  array->swapByteOrder();
  EXPECT_EQ(contents(*array), before);
}

TYPED_TEST(DataArrayTyped, ZeroFillClearsEveryByte) {
  auto array = makeFilled<TypeParam>(5, 3);
  array->zeroFill();
  const auto* bytes = static_cast<const unsigned char*>(array->rawPointerAt(0));
  // Five tuples of three components make 15 elements, checked byte by byte across the element
  // size.
  EXPECT_TRUE(
      std::all_of(bytes, bytes + 15 * sizeof(TypeParam), [](unsigned char b) { return b == 0; }));
  auto empty = DataArray<TypeParam>::make(0, 1, "Empty");
  // An empty array has a null buffer, and clearing it must be a harmless no-op.
  empty->zeroFill();
  EXPECT_EQ(empty->elementCount(), 0u);
}

TYPED_TEST(DataArrayTyped, MakeSiblingHasTheSameElementType) {
  auto array = makeFilled<TypeParam>(2, 2);
  IDataArray::Pointer sibling = array->makeSibling(5, 3, "Sibling");
  // The sibling arrives as a base pointer; this cast succeeds only if it really is a DataArray of
  // the same element type.
  auto typed = boost::dynamic_pointer_cast<DataArray<TypeParam>>(sibling);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->tupleCount(), 5u);
  EXPECT_EQ(typed->componentCount(), 3);
  EXPECT_EQ(typed->arrayName(), "Sibling");
  EXPECT_EQ(array->tupleCount(), 2u);
}

TYPED_TEST(DataArrayTyped, StreamingOutsideTheArrayWritesNothing) {
  auto array = makeFilled<TypeParam>(2, 3);
  std::ostringstream out;
  // Two tuples of three components make six elements, so tuple 2 is the first one out of range.
  array->streamTuple(out, 2, ',');
  array->streamTuple(out, std::numeric_limits<size_t>::max(), ',');
  array->streamComponent(out, 2, 0);
  // Element 1 x 3 + 3 = 6 is one past the end, as is 0 x 3 + 6 on the next line.
  array->streamComponent(out, 1, 3);
  array->streamComponent(out, 0, 6);
  array->streamComponent(out, 0, -1);
  // 1 x 3 - 1 = 2 would be a valid element, so a negative component has to be refused for its own
  // sake and not through the computed index.
  array->streamComponent(out, 1, -1);
  // Multiplied by three, this tuple number wraps around to a small index inside the array, so the
  // tuple has to be checked before multiplying.
  array->streamComponent(out, std::numeric_limits<size_t>::max() / 3 + 1, 0);
  EXPECT_EQ(out.str(), "");
}

TEST(DataArray, Hdf5ObjectTypeNames) {
  EXPECT_EQ(DataArray<bool>::hdf5ObjectTypeName(), "DataArray<bool>");
  EXPECT_EQ(DataArray<uint8_t>::hdf5ObjectTypeName(), "DataArray<uint8_t>");
  EXPECT_EQ(DataArray<uint16_t>::hdf5ObjectTypeName(), "DataArray<uint16_t>");
  EXPECT_EQ(DataArray<uint32_t>::hdf5ObjectTypeName(), "DataArray<uint32_t>");
  // Both 64-bit types use the spelled-out C++ name, unlike the other integers, so code matching
  // these strings cannot build them from the fixed-width type name.
  EXPECT_EQ(DataArray<uint64_t>::hdf5ObjectTypeName(), "DataArray<unsigned long long int>");
  EXPECT_EQ(DataArray<int8_t>::hdf5ObjectTypeName(), "DataArray<int8_t>");
  EXPECT_EQ(DataArray<int16_t>::hdf5ObjectTypeName(), "DataArray<int16_t>");
  EXPECT_EQ(DataArray<int32_t>::hdf5ObjectTypeName(), "DataArray<int32_t>");
  EXPECT_EQ(DataArray<int64_t>::hdf5ObjectTypeName(), "DataArray<long long int>");
  EXPECT_EQ(DataArray<float>::hdf5ObjectTypeName(), "DataArray<float>");
  EXPECT_EQ(DataArray<double>::hdf5ObjectTypeName(), "DataArray<double>");
}

// The static check on the base class knows only the base's own tag. nullArray gives an empty
// pointer.
TEST(DataArray, IDataArrayOwnTag) {
  EXPECT_TRUE(IDataArray::matchesClassTag("IDataArray"));
  EXPECT_FALSE(IDataArray::matchesClassTag("DataArray<T>"));
  EXPECT_FALSE(IDataArray::nullArray());
}

// Builds an array from the values and returns the text of one tuple. The number of values must be
// a multiple of components, because the division sets the buffer size while the copy writes every
// value.
template <typename T>
std::string streamed(const std::vector<T>& values, int32_t components, char delimiter,
                     size_t tuple) {
  auto array = DataArray<T>::make(values.size() / components, components, "Text");
  std::copy(values.begin(), values.end(), array->elementPointer(0));
  std::ostringstream out;
  array->streamTuple(out, tuple, delimiter);
  return out.str();
}

TEST(DataArray, StreamTupleWritesEachValueByItsType) {
  // Eight-bit integers are written as characters, not numbers: 65 and 66 come out as A and B. The
  // delimiter stands only between values.
  EXPECT_EQ(streamed<uint8_t>({65, 66}, 2, ',', 0), "A,B");
  // With two components, tuple 1 is elements 2 and 3, holding 69 and 70.
  EXPECT_EQ(streamed<int8_t>({67, 68, 69, 70}, 2, ';', 1), "E;F");
  EXPECT_EQ(streamed<int32_t>({1, -2, 3}, 3, ' ', 0), "1 -2 3");
  EXPECT_EQ(streamed<uint64_t>({18446744073709551615ull}, 1, ' ', 0), "18446744073709551615");
  // The smallest int64_t is written as a subtraction because its magnitude alone does not fit a
  // long long literal.
  EXPECT_EQ(streamed<int64_t>({0, -9223372036854775807ll - 1}, 2, '\t', 0),
            "0\t-9223372036854775808");
  EXPECT_EQ(streamed<bool>({true, false, true}, 3, ',', 0), "1,0,1");
  EXPECT_EQ(streamed<float>({0.5f, -2.25f}, 2, ',', 0), "0.5,-2.25");
  // Six significant digits is the default precision of a standard stream.
  EXPECT_EQ(streamed<double>({1.0 / 3.0}, 1, ',', 0), "0.333333");
  EXPECT_EQ(streamed<uint16_t>({7, 65535, 9, 10}, 2, '|', 0), "7|65535");
}

TEST(DataArray, StreamComponentWritesOneElement) {
  auto array = DataArray<int16_t>::make(2, 3, "Text");
  for (size_t i = 0; i < 6; ++i) {
    *array->elementPointer(i) = static_cast<int16_t>(10 * i);
  }
  std::ostringstream out;
  // Tuple 1, component 2 is element 1 x 3 + 2 = 5, which holds 50.
  array->streamComponent(out, 1, 2);
  out << '/';
  array->streamComponent(out, 0, 1);
  out << '/';
  // The element index is tuple x components + component, also past the tuple's own end.
  array->streamComponent(out, 0, 4);
  EXPECT_EQ(out.str(), "50/10/40");
}

// A locale that groups thousands and uses a decimal comma, as many user locales do.
struct GroupingPunctuation : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  // Each character here is a group size by its numeric value, so this one asks for groups of three
  // digits.
  std::string do_grouping() const override { return "\3"; }
};

TEST(DataArray, StreamedNumbersIgnoreTheStreamLocaleButKeepItsFormatting) {
  // The locale takes ownership of the facet and deletes it with its last reference, so the new
  // needs no matching delete.
  const std::locale grouping(std::locale::classic(), new GroupingPunctuation);
  std::ostringstream out;
  out.imbue(grouping);
  // Precision is the caller's formatting and must carry through: 3.14159 becomes 3.14 and
  // 1234567.0 becomes 1.23e+06.
  out << std::setprecision(3);

  auto doubles = DataArray<double>::make(1, 2, "D");
  *doubles->elementPointer(0) = 3.14159;
  *doubles->elementPointer(1) = 1234567.0;
  doubles->streamTuple(out, 0, ' ');
  out << ' ';
  auto ints = DataArray<int32_t>::make(1, 1, "I");
  *ints->elementPointer(0) = 1234567;
  ints->streamComponent(out, 0, 0);
  // With the imbued locale in effect, the first number would read 3,14 and the integer 1.234.567.
  EXPECT_EQ(out.str(), "3.14 1.23e+06 1234567");

  // The caller's locale is back in place afterwards.
  out.str("");
  out << 1234567;
  EXPECT_EQ(out.str(), "1.234.567");
}

}  // namespace
