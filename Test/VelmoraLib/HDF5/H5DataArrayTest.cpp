/*
 * Saves DataArray and NeighborList objects to HDF5 and checks both the stored datasets and what
 * comes back. There are two ways back: H5DataArrayReader makes a new array whose class follows the
 * file, while loadFromHdf5 fills an existing array and keeps its element type. Datasets written
 * straight through h5scratch supply shapes, types and attributes that disagree or make no sense. A
 * refusal shows as an empty pointer or a negative status, and several tests also check what is
 * left in the target array.
 */
#include <gtest/gtest.h>

#include <boost/pointer_cast.hpp>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "H5Scratch.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VelmoraLib/DataArrays/NeighborList.hpp"
#include "VelmoraLib/HDF5/H5ArrayWriter.hpp"
#include "VelmoraLib/HDF5/H5DataArrayReader.h"

using namespace Velmora;
using h5scratch::ScratchFile;

namespace {

// Element i holds 3 * i + 1, giving 1, 4, 7, 10 and so on. The largest array here has 30 elements
// and ends at 88, which still fits int8_t. Larger arrays would wrap in the narrow types.
template <typename T>
typename DataArray<T>::Pointer filledArray(size_t tuples, int32_t components,
                                           const std::string& name) {
  typename DataArray<T>::Pointer array = DataArray<T>::make(tuples, components, name);
  for (size_t i = 0; i < array->elementCount(); ++i) {
    // The number formula is never zero here and would turn every bool into true. The pattern i % 3
    // == 1 gives 0, 1, 0, 0, 1, 0, so misplaced values can be seen.
    if constexpr (std::is_same_v<T, bool>) {
      *array->elementPointer(i) = (i % 3) == 1;
    } else {
      *array->elementPointer(i) = static_cast<T>(i * 3 + 1);
    }
  }
  return array;
}

// Opens the attribute through the name of the object that carries it, so the dataset itself needs
// no handle. The value is converted to a native int32 whatever integer type is stored.
int32_t intAttribute(hid_t loc, const std::string& object, const std::string& name) {
  // Returned unchanged if the attribute cannot be read, so a failure shows up as a value no test
  // expects.
  int32_t value = -12345;
  const hid_t attribute =
      H5Aopen_by_name(loc, object.c_str(), name.c_str(), H5P_DEFAULT, H5P_DEFAULT);
  H5Aread(attribute, H5T_NATIVE_INT32, &value);
  H5Aclose(attribute);
  return value;
}

// Empty, because it exists to carry the type parameter; each test makes its own ScratchFile.
template <typename T>
class ArrayRoundTrip : public ::testing::Test {};

using ElementTypes = ::testing::Types<bool, uint8_t, uint16_t, uint32_t, uint64_t, int8_t, int16_t,
                                      int32_t, int64_t, float, double>;
// The list has both bool and uint8_t on purpose: both are stored as bytes, and the "ObjectType"
// attribute tells them apart on reading.
TYPED_TEST_SUITE(ArrayRoundTrip, ElementTypes);

// Every element type, with one and with several components, comes back as the same class with
// the same shape and values, and the dataset carries the shape and both attributes.
TYPED_TEST(ArrayRoundTrip, SavesAndLoadsEveryElementType) {
  using T = TypeParam;
  for (const int32_t components : {1, 3}) {
    ScratchFile file;
    auto original = filledArray<T>(10, components, "Values");
    ASSERT_EQ(0, original->saveToHdf5(file.group()));

    // One component is stored with rank 1, as {10} and not {10, 1}. More components add a second
    // dimension.
    const std::vector<hsize_t> expectedDims =
        components == 1 ? std::vector<hsize_t>{10} : std::vector<hsize_t>{10, 3};
    EXPECT_EQ(expectedDims, h5scratch::datasetDims(file.group(), "Values"));
    EXPECT_EQ(components, intAttribute(file.group(), "Values", "NumComponents"));
    EXPECT_EQ(DataArray<T>::hdf5ObjectTypeName(),
              h5scratch::textAttribute(file.group(), "Values", "ObjectType"));

    // The last argument chooses between shaping and reading: false loads the values, true would
    // give an array of one tuple.
    IDataArray::Pointer read = H5DataArrayReader::readDataArray(file.group(), "Values", false);
    auto typed = boost::dynamic_pointer_cast<DataArray<T>>(read);
    ASSERT_TRUE(typed) << "components " << components;
    EXPECT_EQ("Values", typed->arrayName());
    EXPECT_EQ(10u, typed->tupleCount());
    EXPECT_EQ(components, typed->componentCount());
    for (size_t i = 0; i < original->elementCount(); ++i) {
      ASSERT_EQ(original->valueAt(i), typed->valueAt(i)) << i;
    }

    // Starts with a single element, so the load has to resize the array and take over the
    // component count: with three components it ends at 30 elements.
    auto loaded = DataArray<T>::make(1, "Values");
    ASSERT_EQ(0, loaded->loadFromHdf5(file.group()));
    EXPECT_EQ(original->elementCount(), loaded->elementCount());
    EXPECT_EQ(components, loaded->componentCount());
    EXPECT_EQ(original->valueAt(7), loaded->valueAt(7));
    // Checks that neither the save nor the two ways of reading left an HDF5 object open.
    EXPECT_EQ(0, file.openObjects());
  }
}

// Saving under a name that is already taken returns 0 but keeps the stored values. A caller cannot
// take that 0 as proof that the new values are in the file.
TEST(ArrayDatasets, SecondSaveKeepsTheDataAndRewritesTheAttributes) {
  ScratchFile file;
  auto first = filledArray<int32_t>(4, 1, "GrainIds");
  ASSERT_EQ(0, first->saveToHdf5(file.group()));
  auto second = DataArray<int32_t>::make(4, 1, "GrainIds");
  // Zeros differ from all four values of the first array, so any overwrite would show.
  second->zeroFill();
  EXPECT_EQ(0, second->saveToHdf5(file.group()));
  EXPECT_EQ((std::vector<int32_t>{1, 4, 7, 10}),
            h5scratch::datasetValues<int32_t>(file.group(), "GrainIds", H5T_NATIVE_INT32));
}

TEST(ArrayDatasets, BoolIsChosenByObjectTypeOverTheStoredBytes) {
  ScratchFile file;
  auto flags = filledArray<bool>(6, 1, "Flags");
  ASSERT_EQ(0, flags->saveToHdf5(file.group()));
  EXPECT_EQ((std::vector<uint8_t>{0, 1, 0, 0, 1, 0}),
            h5scratch::datasetValues<uint8_t>(file.group(), "Flags", H5T_NATIVE_UINT8));
  EXPECT_TRUE(boost::dynamic_pointer_cast<DataArray<bool>>(
      H5DataArrayReader::readDataArray(file.group(), "Flags", false)));

  // No data is passed. The call succeeds in its purpose because "Flags" already exists, and only
  // its attributes are replaced. The same six bytes then read back as uint8_t instead of bool.
  H5ArrayWriter::writeArrayDataset<uint8_t>(file.group(), "Flags", 6, 1, nullptr,
                                            "DataArray<uint8_t>");
  EXPECT_TRUE(boost::dynamic_pointer_cast<DataArray<uint8_t>>(
      H5DataArrayReader::readDataArray(file.group(), "Flags", false)));
}

// How the component count of a preflight array is decided: the dimensions of a rank-2 dataset
// win over an attribute that disagrees, and an attribute that cannot be true is ignored.
struct ComponentCase {
  std::vector<hsize_t> dims;
  int32_t attribute;  // 0: no attribute
  // May differ from readComponents. For a rank-1 dataset of 6 with the attribute 3, preflight
  // gives 3 components, but the read gives 6 tuples of 1.
  int32_t preflightComponents;
  size_t readTuples;
  int32_t readComponents;
};

class PreflightComponents : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(PreflightComponents, FollowTheDimensions) {
  const ComponentCase& c = GetParam();
  ScratchFile file;
  // The product of the dimensions, for example 5 * 3 = 15, gives the size of the buffer that HDF5
  // reads from when it writes the dataset.
  size_t count = 1;
  for (hsize_t d : c.dims) {
    count *= d;
  }
  std::vector<float> values(count, 2.5f);
  h5scratch::writeRaw(file.group(), "A", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, c.dims, values.data());
  h5scratch::writeTextAttribute(file.group(), "A", "ObjectType", "DataArray<float>");
  // Zero means that no attribute is written, so this table cannot hold a case with a stored zero.
  if (c.attribute != 0) {
    h5scratch::writeIntAttribute(file.group(), "A", "NumComponents", c.attribute);
  }
  IDataArray::Pointer shaped = H5DataArrayReader::readDataArray(file.group(), "A", true);
  ASSERT_TRUE(shaped);
  EXPECT_EQ(1u, shaped->tupleCount());
  EXPECT_EQ(c.preflightComponents, shaped->componentCount());

  IDataArray::Pointer read = H5DataArrayReader::readDataArray(file.group(), "A", false);
  ASSERT_TRUE(read);
  EXPECT_EQ(c.readTuples, read->tupleCount());
  EXPECT_EQ(c.readComponents, read->componentCount());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PreflightComponents,
    ::testing::Values(ComponentCase{{5, 3}, 1, 3, 5, 3},        // attribute disagrees: dims decide
                      ComponentCase{{5, 3}, 3, 3, 5, 3},        // agreeing attribute
                      ComponentCase{{5}, 0, 1, 5, 1},           // no attribute
                      ComponentCase{{6}, 3, 3, 6, 1},           // a rank-1 hint within the data
                      ComponentCase{{6}, -4, 1, 6, 1},          // below 1
                      ComponentCase{{6}, 2000000000, 1, 6, 1},  // more than the elements
                      ComponentCase{{4, 2}, 0, 2, 4, 2}));

// Each dataset fails for its own reason: one has no "ObjectType", one holds text, and one does not
// exist.
TEST(ArrayDatasets, DatasetsThatAreNotArraysGiveNoArray) {
  ScratchFile file;
  const float values[3] = {1, 2, 3};
  h5scratch::writeRaw(file.group(), "NoType", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, {3}, values);
  // The predefined string type cannot be changed, so a copy gets the size: five letters and the
  // terminator.
  const hid_t text = H5Tcopy(H5T_C_S1);
  H5Tset_size(text, 6);
  h5scratch::writeRaw(file.group(), "Text", text, text, {}, "hello");
  H5Tclose(text);
  // The attribute claims a float array, so the refusal has to come from the stored string type.
  h5scratch::writeTextAttribute(file.group(), "Text", "ObjectType", "DataArray<float>");

  EXPECT_FALSE(H5DataArrayReader::readDataArray(file.group(), "NoType", false));
  EXPECT_FALSE(H5DataArrayReader::readDataArray(file.group(), "Text", false));
  EXPECT_FALSE(H5DataArrayReader::readDataArray(file.group(), "Absent", false));
  // The refusals must close what they opened, just as the successful reads do.
  EXPECT_EQ(0, file.openObjects());
}

// Both datasets carry the "ObjectType" of an int16_t array, yet "U" comes back as uint16_t. For
// integers the stored type decides, and the attribute does not override it as it does for bool.
TEST(ArrayDatasets, BigEndianIntegersKeepTheirSignedness) {
  ScratchFile file;
  const int16_t values[3] = {-2, 300, 7};
  h5scratch::writeRaw(file.group(), "S", H5T_STD_I16BE, H5T_NATIVE_INT16, {3}, values);
  h5scratch::writeRaw(file.group(), "U", H5T_STD_U16BE, H5T_NATIVE_INT16, {3}, values);
  for (const char* name : {"S", "U"}) {
    h5scratch::writeTextAttribute(file.group(), name, "ObjectType", "DataArray<int16_t>");
  }
  auto s = boost::dynamic_pointer_cast<DataArray<int16_t>>(
      H5DataArrayReader::readDataArray(file.group(), "S", false));
  ASSERT_TRUE(s);
  EXPECT_EQ(-2, s->valueAt(0));
  // Shows that the byte order was converted: 300 is 0x012C, and with its bytes swapped it would
  // read as 0x2C01, or 11265.
  EXPECT_EQ(300, s->valueAt(1));
  EXPECT_TRUE(boost::dynamic_pointer_cast<DataArray<uint16_t>>(
      H5DataArrayReader::readDataArray(file.group(), "U", false)));
}

TEST(ArrayDatasets, HalfPrecisionFloatsAreRefused) {
  ScratchFile file;
  const hid_t half = H5Tcopy(H5T_IEEE_F32LE);
  // Sign at bit 15, five exponent bits from bit 10, ten mantissa bits from bit 0. The fields must
  // be moved before the size is cut to 2 bytes, because HDF5 refuses a size that its fields do not
  // fit.
  H5Tset_fields(half, 15, 10, 5, 0, 10);
  H5Tset_ebias(half, 15);
  H5Tset_size(half, 2);
  // With the layout above these are 1.0 and 2.0: 0x3c00 has exponent 15, which the bias of 15
  // turns into 2^0.
  const uint16_t bits[2] = {0x3c00, 0x4000};
  h5scratch::writeRaw(file.group(), "Half", half, half, {2}, bits);
  H5Tclose(half);
  h5scratch::writeTextAttribute(file.group(), "Half", "ObjectType", "DataArray<float>");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(H5DataArrayReader::readDataArray(file.group(), "Half", false));
  EXPECT_NE(std::string::npos,
            testing::internal::GetCapturedStdout().find("Unknown Floating point type"));
}

// The target's type wins when loading: int32_t values arrive as float through HDF5's conversion.
// The last of the 4 * 2 elements is 3 * 7 + 1 = 22.
TEST(ArrayDatasets, LoadingConvertsAnotherStoredElementType) {
  ScratchFile file;
  auto ints = filledArray<int32_t>(4, 2, "Mixed");
  ASSERT_EQ(0, ints->saveToHdf5(file.group()));
  auto floats = DataArray<float>::make(1, "Mixed");
  ASSERT_EQ(0, floats->loadFromHdf5(file.group()));
  EXPECT_EQ(8u, floats->elementCount());
  EXPECT_EQ(2, floats->componentCount());
  EXPECT_FLOAT_EQ(22.0f, floats->valueAt(7));
}

// Saving zero tuples works and leaves a dataset of size 0, but loading it fails. The target does
// not keep its five elements; it ends up empty with a null data pointer.
TEST(ArrayDatasets, AnEmptyDatasetCannotBeLoaded) {
  ScratchFile file;
  auto empty = DataArray<float>::make(0, "Empty");
  ASSERT_EQ(0, empty->saveToHdf5(file.group()));
  EXPECT_EQ((std::vector<hsize_t>{0}), h5scratch::datasetDims(file.group(), "Empty"));
  auto target = DataArray<float>::make(5, "Empty");
  testing::internal::CaptureStdout();
  EXPECT_EQ(-1, target->loadFromHdf5(file.group()));
  EXPECT_NE(std::string::npos,
            testing::internal::GetCapturedStdout().find("readH5Data read error: "));
  EXPECT_EQ(0u, target->elementCount());
  EXPECT_EQ(nullptr, target->rawPointerAt(0));
}

// The element count comes from the full 64-bit dimensions and must match the dataspace, so a
// caller's dimensions can never make the read write past the new buffer.
TEST(ArrayDatasets, ReadH5DataRefusesDimensionsUnlikeTheDataspace) {
  ScratchFile file;
  const float values[4] = {1, 2, 3, 4};
  h5scratch::writeRaw(file.group(), "Four", H5T_IEEE_F32LE, H5T_NATIVE_FLOAT, {4}, values);
  testing::internal::CaptureStdout();
  // Two elements are fewer than the four stored. The next call asks for 2^32 + 4, which would pass
  // as 4 if it were cut to 32 bits.
  EXPECT_FALSE(H5DataArrayReader::readH5Data<float>(file.group(), "Four", {2}));
  EXPECT_FALSE(
      H5DataArrayReader::readH5Data<float>(file.group(), "Four", {(hsize_t(1) << 32) + 4}));
  // The product 2^66 wraps to 0 in 64 bits, so the multiplication itself has to be guarded before
  // any comparison.
  EXPECT_FALSE(H5DataArrayReader::readH5Data<float>(file.group(), "Four",
                                                    {hsize_t(1) << 33, hsize_t(1) << 33}));
  testing::internal::GetCapturedStdout();
  // The shape may differ from the stored one as long as the count agrees: 2 * 2 equals the four
  // values of the rank-1 dataset.
  auto four = H5DataArrayReader::readH5Data<float>(file.group(), "Four", {2, 2});
  ASSERT_TRUE(four);
  EXPECT_EQ(2u, four->tupleCount());
}

TEST(ArrayDatasets, AHugeDeclaredDatasetIsRefusedBeforeAllocating) {
  ScratchFile file;
  // Chunked and never written: a tiny file that declares 2^42 floats.
  const hsize_t dims[2] = {hsize_t(1) << 40, 4};
  // With a chunked layout HDF5 sets aside space as chunks are written, and none are. A contiguous
  // dataset of this size would need 2^44 bytes.
  const hsize_t chunk[2] = {1024, 4};
  const hid_t space = H5Screate_simple(2, dims, nullptr);
  const hid_t plist = H5Pcreate(H5P_DATASET_CREATE);
  H5Pset_chunk(plist, 2, chunk);
  const hid_t set =
      H5Dcreate2(file.group(), "Huge", H5T_IEEE_F32LE, space, H5P_DEFAULT, plist, H5P_DEFAULT);
  H5Dclose(set);
  H5Pclose(plist);
  H5Sclose(space);
  h5scratch::writeTextAttribute(file.group(), "Huge", "ObjectType", "DataArray<float>");
  h5scratch::writeIntAttribute(file.group(), "Huge", "NumComponents", 4);

  testing::internal::CaptureStdout();
  EXPECT_FALSE(H5DataArrayReader::readDataArray(file.group(), "Huge", false));
  testing::internal::GetCapturedStdout();
  // Shaping the same dataset works, since one tuple of four components needs no more than four
  // elements.
  IDataArray::Pointer shaped = H5DataArrayReader::readDataArray(file.group(), "Huge", true);
  ASSERT_TRUE(shaped);
  EXPECT_EQ(4, shaped->componentCount());
}

// ---- Neighbour lists ----

NeighborList<int32_t>::Pointer listsOf(const std::vector<std::vector<int32_t>>& lists,
                                       const std::string& name) {
  auto array = NeighborList<int32_t>::make();
  array->setArrayName(name);
  // The tuples have to exist before the loop, because listAt gives access to lists that are
  // already there.
  array->resizeTuples(lists.size());
  for (size_t i = 0; i < lists.size(); ++i) {
    *array->listAt(i) = lists[i];
  }
  return array;
}

// Copies the lists out by value, so one comparison covers their number, order and contents.
std::vector<std::vector<int32_t>> contents(const NeighborList<int32_t>& array) {
  std::vector<std::vector<int32_t>> lists;
  for (size_t i = 0; i < array.tupleCount(); ++i) {
    lists.push_back(*array.listAt(i));
  }
  return lists;
}

// On disk the lists are two datasets: the lengths 2, 0, 1 and the flat values 1, 2, 3. Reading
// cuts the values by the lengths, which gives {1, 2}, {} and {3} again.
TEST(NeighborListDatasets, RoundTripWithAnEmptyList) {
  ScratchFile file;
  auto lists = listsOf({{1, 2}, {}, {3}}, "NeighborList");
  ASSERT_EQ(0, lists->saveToHdf5(file.group()));
  EXPECT_EQ((std::vector<int32_t>{2, 0, 1}),
            h5scratch::datasetValues<int32_t>(file.group(), "NumNeighbors", H5T_NATIVE_INT32));
  EXPECT_EQ((std::vector<int32_t>{1, 2, 3}),
            h5scratch::datasetValues<int32_t>(file.group(), "NeighborList", H5T_NATIVE_INT32));
  // The attribute holds a literal T and does not name the element type, so a reader has to take
  // that from the dataset itself.
  EXPECT_EQ("DataArray<T>", h5scratch::textAttribute(file.group(), "NumNeighbors", "ObjectType"));
  EXPECT_EQ("NeighborList<T>",
            h5scratch::textAttribute(file.group(), "NeighborList", "ObjectType"));

  IDataArray::Pointer read =
      H5DataArrayReader::readNeighborList(file.group(), "NeighborList", false);
  auto typed = boost::dynamic_pointer_cast<NeighborList<int32_t>>(read);
  ASSERT_TRUE(typed);
  EXPECT_EQ((std::vector<std::vector<int32_t>>{{1, 2}, {}, {3}}), contents(*typed));
  auto shaped = H5DataArrayReader::readNeighborList(file.group(), "NeighborList", true);
  ASSERT_TRUE(shaped);
  // A shaped neighbour list has no tuples at all, unlike a shaped DataArray, which has one.
  EXPECT_EQ(0u, shaped->tupleCount());
}

// Lists saved into the same group share one "NumNeighbors" dataset. "Second" has the lengths 2, 0,
// 1 again and is accepted. "Third" has 1, 1, 1: the same total, but different lengths, so it is
// refused and nothing is stored under its name.
TEST(NeighborListDatasets, SharedLengthsMustAgree) {
  ScratchFile file;
  ASSERT_EQ(0, listsOf({{1, 2}, {}, {3}}, "First")->saveToHdf5(file.group()));
  EXPECT_EQ(0, listsOf({{5, 6}, {}, {7}}, "Second")->saveToHdf5(file.group()));
  EXPECT_EQ(-603, listsOf({{1}, {2}, {3}}, "Third")->saveToHdf5(file.group()));
  EXPECT_FALSE(h5scratch::linkExists(file.group(), "Third"));
}

TEST(NeighborListDatasets, ListsWithNoTuplesSaveAndLoad) {
  ScratchFile file;
  ASSERT_EQ(0, listsOf({}, "None")->saveToHdf5(file.group()));
  // Starts with one list, so the load has to clear it to reach zero tuples.
  auto loaded = listsOf({{9}}, "None");
  EXPECT_EQ(0, loaded->loadFromHdf5(file.group()));
  EXPECT_EQ(0u, loaded->tupleCount());
}

// A values dataset without its lengths. The two ways of reading differ: loadFromHdf5 returns -703
// and leaves the target as it was, while readNeighborList still returns a named object with no
// tuples. A pointer that is set is therefore no proof that lists were read.
TEST(NeighborListDatasets, MissingLengthsLeaveTheListsAlone) {
  ScratchFile file;
  auto values = filledArray<int32_t>(3, 1, "Orphan");
  values->saveToHdf5(file.group());
  auto lists = listsOf({{4}}, "Orphan");
  EXPECT_EQ(-703, lists->loadFromHdf5(file.group()));
  EXPECT_EQ((std::vector<std::vector<int32_t>>{{4}}), contents(*lists));
  auto read = H5DataArrayReader::readNeighborList(file.group(), "Orphan", false);
  ASSERT_TRUE(read);
  EXPECT_EQ("Orphan", read->arrayName());
  EXPECT_EQ(0u, read->tupleCount());
}

// Lengths from a file are checked against the values read before any list is filled.
TEST(NeighborListDatasets, BadLengthsFillNoList) {
  // The first case sums to 2, which would fit the three values, so negative lengths need a check
  // of their own. The last one overflows a 32-bit sum, so adding up in int32_t could hide it.
  const std::vector<std::vector<int32_t>> cases = {
      {2, -1, 1},                                 // negative
      {2, 2},                                     // more than the three values
      {std::numeric_limits<int32_t>::max(), 5}};  // far beyond them
  for (const auto& lengths : cases) {
    ScratchFile file;
    const int32_t values[3] = {1, 2, 3};
    h5scratch::writeRaw(file.group(), "NumNeighbors", H5T_STD_I32LE, H5T_NATIVE_INT32,
                        {lengths.size()}, lengths.data());
    h5scratch::writeRaw(file.group(), "NeighborList", H5T_STD_I32LE, H5T_NATIVE_INT32, {3}, values);
    auto lists = listsOf({{8}}, "NeighborList");
    testing::internal::CaptureStdout();
    // Any negative status will do, since these cases fail in different ways.
    EXPECT_LT(lists->loadFromHdf5(file.group()), 0);
    testing::internal::GetCapturedStdout();
    // The target still has its old list, so the lengths were refused before anything in it was
    // changed.
    EXPECT_EQ((std::vector<std::vector<int32_t>>{{8}}), contents(*lists));
  }
}

// HDF5 does not create the groups along a path by default, so "Missing/Values" cannot be made. The
// save has to pass that failure on as a negative status.
TEST(NeighborListDatasets, AFailedValuesWriteIsReported) {
  ScratchFile file;
  // The path leads through a group that does not exist, so the values dataset cannot be made.
  EXPECT_LT(listsOf({{1}}, "Missing/Values")->saveToHdf5(file.group()), 0);
}

}  // namespace
