/*
 * Checks H5Lite's typed templates: the mapping from C++ types to HDF5 types, whole-dataset reads
 * and writes through buffers and vectors, single values, and numeric attributes. Ordinary cases
 * write and read back through H5Lite, while inputs of unusual shape or type are built with raw
 * HDF5 calls. Failure cases compare status and printed message, and start from known values to
 * show that the caller's variables stay untouched. Two tests also count the open ids at the end,
 * so an error path that leaks a handle fails.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "D5Izezude/H5Lite.h"
#include "H5TestFile.h"

namespace {

// Only the type of the argument matters, so a default value is passed. H5Tequal returns a negative
// number on error, and comparing with > 0 makes that count as no match.
template <typename T>
bool mapsTo(hid_t expected) {
  return H5Tequal(HDFTypeForPrimitive(T()), expected) > 0;
}

// A dataset made directly through HDF5, for shapes the helpers do not write themselves.
void makeRawDataset(hid_t loc, const char* name, hid_t type, hid_t space, const void* data,
                    hid_t createList = H5P_DEFAULT) {
  const hid_t dataset = H5Dcreate2(loc, name, type, space, H5P_DEFAULT, createList, H5P_DEFAULT);
  ASSERT_GE(dataset, 0) << name;
  if (data != nullptr) {
    ASSERT_GE(H5Dwrite(dataset, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, data), 0);
  }
  ASSERT_GE(H5Dclose(dataset), 0);
}

// A chunked dataset of int32 with the given extent and nothing written.
void makeUnwrittenDataset(hid_t loc, const char* name, const std::vector<hsize_t>& dims) {
  const hid_t space = H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr);
  ASSERT_GE(space, 0);
  const hid_t create = H5Pcreate(H5P_DATASET_CREATE);
  // HDF5 rejects a chunk larger than a fixed dimension, so a chunk of 1 in every dimension fits
  // whatever non-zero extent a test asks for.
  std::vector<hsize_t> chunk(dims.size(), 1);
  ASSERT_GE(H5Pset_chunk(create, static_cast<int>(chunk.size()), chunk.data()), 0);
  makeRawDataset(loc, name, H5T_NATIVE_INT32, space, nullptr, create);
  H5Pclose(create);
  H5Sclose(space);
}

}  // namespace

TEST(HDFTypeForPrimitive, MapsByWidthAndSignedness) {
  EXPECT_TRUE(mapsTo<bool>(H5T_NATIVE_UINT8));
  // char is a distinct C++ type from int8_t and uint8_t, so it needs a mapping of its own. It is
  // expected to be signed here.
  EXPECT_TRUE(mapsTo<char>(H5T_NATIVE_INT8));
  EXPECT_TRUE(mapsTo<int8_t>(H5T_NATIVE_INT8));
  EXPECT_TRUE(mapsTo<uint8_t>(H5T_NATIVE_UINT8));
  EXPECT_TRUE(mapsTo<int16_t>(H5T_NATIVE_INT16));
  EXPECT_TRUE(mapsTo<uint16_t>(H5T_NATIVE_UINT16));
  EXPECT_TRUE(mapsTo<int32_t>(H5T_NATIVE_INT32));
  EXPECT_TRUE(mapsTo<uint32_t>(H5T_NATIVE_UINT32));
  EXPECT_TRUE(mapsTo<int64_t>(H5T_NATIVE_INT64));
  EXPECT_TRUE(mapsTo<uint64_t>(H5T_NATIVE_UINT64));
  EXPECT_TRUE(mapsTo<float>(H5T_NATIVE_FLOAT));
  EXPECT_TRUE(mapsTo<double>(H5T_NATIVE_DOUBLE));
  // On LP64 these are 64 bits wide whatever the fixed-width aliases name.
  EXPECT_TRUE(mapsTo<long>(H5T_NATIVE_INT64));
  EXPECT_TRUE(mapsTo<unsigned long>(H5T_NATIVE_UINT64));
  EXPECT_TRUE(mapsTo<long long>(H5T_NATIVE_INT64));
  EXPECT_TRUE(mapsTo<unsigned long long>(H5T_NATIVE_UINT64));
  EXPECT_TRUE(mapsTo<size_t>(H5T_NATIVE_UINT64));
}

TEST(HDFTypeForPrimitive, UnknownTypeIsReported) {
  OutputCapture capture;
  // The template type is deduced from the argument: one unsupported arithmetic type and one class
  // type. The result -1 is not a valid HDF5 id.
  EXPECT_EQ(HDFTypeForPrimitive(static_cast<long double>(0)), -1);
  EXPECT_EQ(HDFTypeForPrimitive(std::string()), -1);
  const std::string out = capture.stdoutText();
  // Position 0 means the output begins with the first report. The search with a leading newline
  // finds the second one, so both calls must have printed a line.
  EXPECT_EQ(out.find("Error: HDFTypeForPrimitive - Unknown Type: "), 0u) << out;
  EXPECT_NE(out.find("\nError: HDFTypeForPrimitive - Unknown Type: "), std::string::npos) << out;
}

// Whole-dataset round trips for every element type of the helpers.
template <typename T>
class H5LiteRoundTrip : public ::testing::Test {};

using ElementTypes = ::testing::Types<bool, int8_t, uint8_t, int16_t, uint16_t, int32_t, uint32_t,
                                      int64_t, uint64_t, float, double>;
TYPED_TEST_SUITE(H5LiteRoundTrip, ElementTypes);

// Runs once for each type in the list. It writes a 3 by 4 dataset from a buffer, reads it back
// into a buffer, checks its description, and reads it again into a vector.
TYPED_TEST(H5LiteRoundTrip, BufferAndVector) {
  using T = TypeParam;
  H5TestFile file;
  std::array<T, 12> values{};
  for (size_t i = 0; i < values.size(); ++i) {
    if constexpr (std::is_same_v<T, bool>) {
      // Gives true at 0, 3, 6 and 9, so both values occur and the pattern is not symmetric.
      values[i] = i % 3 == 0;
    } else if constexpr (std::is_floating_point_v<T>) {
      // Runs from -4 through -2.5 and -1 up to 12.5 in steps that float represents exactly, so the
      // results can be compared with ==.
      values[i] = static_cast<T>(i) * static_cast<T>(1.5) - static_cast<T>(4);
    } else {
      // Counts down from the type's maximum, where a wrong width or sign shows. For uint8_t the
      // values are 255 to 244, none of which fits in a signed byte.
      values[i] = static_cast<T>(std::numeric_limits<T>::max() - i);
    }
  }
  const hsize_t dims[2] = {3, 4};
  ASSERT_EQ(H5Lite::writeDatasetFromBuffer(file.id(), "data", 2, dims, values.data()), 0);

  // Zero-initialised, so a read that returned 0 without storing anything would fail the
  // comparison.
  std::array<T, 12> back{};
  ASSERT_EQ(H5Lite::readDatasetToBuffer(file.id(), "data", back.data()), 0);
  EXPECT_EQ(back, values);

  std::vector<hsize_t> shape;
  H5T_class_t typeClass = H5T_NO_CLASS;
  size_t typeSize = 0;
  ASSERT_EQ(H5Lite::describeDataset(file.id(), "data", shape, typeClass, typeSize), 0);
  EXPECT_EQ(shape, (std::vector<hsize_t>{3, 4}));
  EXPECT_EQ(typeSize, sizeof(T));  // bool occupies one byte per value
  EXPECT_EQ(typeClass, std::is_floating_point_v<T> ? H5T_FLOAT : H5T_INTEGER);

  // std::vector<bool> packs its elements into bits and offers no pointer to bool data, so bool is
  // left out of the vector read.
  if constexpr (!std::is_same_v<T, bool>) {
    // Begins with the wrong length, so the read has to resize it from 2 to 12.
    std::vector<T> vec(2);
    ASSERT_EQ(H5Lite::readDatasetToVector(file.id(), "data", vec), 0);
    EXPECT_EQ(vec, std::vector<T>(values.begin(), values.end()));
  }
}

TEST(H5LiteReadDatasetToBuffer, ChecksInOrder) {
  H5TestFile file;
  int32_t value = 0;
  OutputCapture capture;
  // Each call removes one problem from the call before, so the status shows which check comes
  // first: unsupported type (-10), negative location (-2), null buffer (-3), then the failed open
  // (-1). With all three problems present, the type wins.
  EXPECT_EQ(H5Lite::readDatasetToBuffer<long double>(-1, "x", nullptr), -10);
  EXPECT_EQ(H5Lite::readDatasetToBuffer<int32_t>(-1, "x", nullptr), -2);
  EXPECT_EQ(H5Lite::readDatasetToBuffer<int32_t>(file.id(), "x", nullptr), -3);
  EXPECT_EQ(H5Lite::readDatasetToBuffer(file.id(), "missing", &value), -1);
  const std::string out = capture.stdoutText();
  EXPECT_NE(out.find("dataType was not supported.\n"), std::string::npos);
  EXPECT_NE(out.find("loc_id was Negative: This is not allowed.\n"), std::string::npos);
  EXPECT_NE(out.find("The Pointer to hold the data is NULL. This is NOT allowed.\n"),
            std::string::npos);
  EXPECT_NE(out.find(" Error opening Dataset: -"), std::string::npos) << out;
}

TEST(H5LiteReadDatasetToBuffer, BoolBytesBecomeZeroOrOne) {
  H5TestFile file;
  // Written as uint8_t because a bool array cannot hold 2 or 255.
  const uint8_t stored[4] = {0, 1, 2, 255};
  const hsize_t dims[1] = {4};
  ASSERT_EQ(H5Lite::writeDatasetFromBuffer(file.id(), "flags", 1, dims, stored), 0);
  // Every element starts as the opposite of its expected result, so each byte has to be changed by
  // the read.
  bool flags[4] = {true, false, false, false};
  ASSERT_EQ(H5Lite::readDatasetToBuffer(file.id(), "flags", flags), 0);
  // The raw bytes are examined because a compiler may assume that a bool holds 0 or 1, so testing
  // the bool itself could hide another value.
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(flags);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 1);
  EXPECT_EQ(bytes[2], 1);
  EXPECT_EQ(bytes[3], 1);
}

TEST(H5LiteWriteDataset, ExistingNameFails) {
  H5TestFile file;
  const int32_t values[2] = {1, 2};
  const hsize_t dims[1] = {2};
  ASSERT_EQ(H5Lite::writeDatasetFromBuffer(file.id(), "d", 1, dims, values), 0);
  OutputCapture capture;
  // HDF5 does not create a dataset over an existing link, so writing the same name twice is an
  // error and not a replacement. Attributes behave differently: their writers replace.
  EXPECT_LT(H5Lite::writeDatasetFromBuffer(file.id(), "d", 1, dims, values), 0);
}

TEST(H5LiteWriteDataset, FromVectors) {
  H5TestFile file;
  const std::vector<int32_t> lengths = {3, 0, 5};
  ASSERT_EQ(H5Lite::writeDatasetFromVectors(file.id(), "NumNeighbors", {3}, lengths), 0);
  std::vector<int32_t> back;
  ASSERT_EQ(H5Lite::readDatasetToVector(file.id(), "NumNeighbors", back), 0);
  EXPECT_EQ(back, lengths);

  // Data that do not fill the shape would be read past their end.
  OutputCapture capture;
  // The shape asks for 4 elements and the vector has 3, so the write is refused and leaves no
  // dataset behind. A shape without dimensions is refused too, while a dimension of 0 makes a
  // valid empty dataset.
  EXPECT_EQ(H5Lite::writeDatasetFromVectors(file.id(), "short", {4}, lengths), -1);
  EXPECT_EQ(H5Lite::writeDatasetFromVectors(file.id(), "none", {}, lengths), -1);
  EXPECT_FALSE(H5Lite::objectExists(file.id(), "short"));
  EXPECT_EQ(H5Lite::writeDatasetFromVectors(file.id(), "empty", {0}, std::vector<int32_t>()), 0);
  // One leftover element shows that reading an empty dataset clears the vector.
  back = {9};
  EXPECT_EQ(H5Lite::readDatasetToVector(file.id(), "empty", back), 0);
  EXPECT_TRUE(back.empty());

  // More data than the shape holds: the shape is written from the start of the vector.
  ASSERT_EQ(H5Lite::writeDatasetFromVectors(file.id(), "prefix", {2}, lengths), 0);
  ASSERT_EQ(H5Lite::readDatasetToVector(file.id(), "prefix", back), 0);
  EXPECT_EQ(back, (std::vector<int32_t>{3, 0}));
}

// Stored data whose type cannot be converted to T: each read reports on standard output and
// passes the library's negative status on, after closing what it opened.
TEST(H5LiteTypedReads, UnconvertibleDataReportAndFail) {
  H5TestFile file;
  // HDF5 has no conversion between strings and numbers. The dataset and attribute below therefore
  // open normally and fail only at the read itself, the step this test is after.
  const hid_t text = H5Tcopy(H5T_C_S1);
  H5Tset_size(text, 4);
  const hsize_t one[1] = {1};
  const hid_t space = H5Screate_simple(1, one, nullptr);
  makeRawDataset(file.id(), "word", text, space, "abc");
  const hid_t attr = H5Acreate2(file.id(), "Word", text, space, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(attr, 0);
  ASSERT_GE(H5Awrite(attr, text, "xyz"), 0);
  H5Aclose(attr);
  H5Sclose(space);
  H5Tclose(text);

  int32_t value = 5;
  float single = 5.0f;
  std::vector<int32_t> vec;
  // Pairs a call with the exact text it must print. The lambdas capture by reference and run
  // later, inside the loop, each under its own capture.
  struct Case {
    const char* expected;
    std::function<herr_t()> read;
  };
  const Case cases[] = {
      {"Error Reading Data.\n",
       [&] { return H5Lite::readDatasetToBuffer(file.id(), "word", &value); }},
      {"Error Reading Data.'word'\n",
       [&] { return H5Lite::readDatasetToVector(file.id(), "word", vec); }},
      {"Error Reading Data.\n",
       [&] { return H5Lite::readSingleValueDataset(file.id(), "word", single); }},
      {"Error Reading Attribute.\n",
       [&] { return H5Lite::readValueAttr(file.id(), "/", "Word", value); }},
  };
  for (const Case& c : cases) {
    OutputCapture capture;
    EXPECT_LT(c.read(), 0) << c.expected;
    EXPECT_EQ(capture.stdoutText(), c.expected);
  }
  // Counts all ids still open in the file except the file id itself. Zero means that the four
  // failed reads closed their datasets, spaces, types and attributes.
  EXPECT_EQ(H5Fget_obj_count(file.id(), H5F_OBJ_ALL & ~H5F_OBJ_FILE), 0);
}

// An object found but of a kind the attribute helpers do not open (a named datatype), and an
// attribute whose creation fails: fixed -1, or the failed close of the never-made attribute.
TEST(H5LiteAttributes, UnopenableObjectAndFailedCreation) {
  H5TestFile file;
  const hid_t type = H5Tcopy(H5T_NATIVE_INT32);
  // Committing links the type into the file as "t", an object that a lookup finds but that is
  // neither a group nor a dataset.
  ASSERT_GE(H5Tcommit2(file.id(), "t", type, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT), 0);
  H5Tclose(type);
  {
    OutputCapture capture;
    EXPECT_EQ(H5Lite::writeValueAttr(file.id(), "t", "A", int32_t{1}), -1);
    EXPECT_EQ(capture.stdoutText(), "Error opening Object for Attribute operations.\n");
  }
  {
    OutputCapture capture;
    int32_t value = 4;
    std::string text = "keep";
    // Unlike writeValueAttr above, these three calls fail without printing anything.
    EXPECT_EQ(H5Lite::readValueAttr(file.id(), "t", "A", value), -1);
    EXPECT_EQ(H5Lite::writeTextAttr(file.id(), "t", "A", "x"), -1);
    EXPECT_EQ(H5Lite::readTextAttr(file.id(), "t", "A", text), -1);
    EXPECT_EQ(capture.stdoutText(), "");
    EXPECT_EQ(value, 4);
    EXPECT_EQ(text, "keep");
  }
  {
    OutputCapture capture;
    EXPECT_LT(H5Lite::writeValueAttr(file.id(), "/", "", int32_t{1}), 0);
    EXPECT_EQ(capture.stdoutText(), "Error Closing Attribute\n");
  }
  {
    OutputCapture capture;
    EXPECT_LT(H5Lite::writeTextAttr(file.id(), "/", "", "x"), 0);
    // The path and line number in the message depend on the build, so only its start, its end and
    // the file name are compared.
    const std::string out = capture.stdoutText();
    // "File: <path of H5Lite.cpp>(<line>): Error Closing Attribute."
    const std::string tail = "): Error Closing Attribute.\n";
    EXPECT_EQ(out.rfind("File: ", 0), 0u) << out;
    // This guards the substr below: with shorter output the unsigned subtraction would wrap to a
    // huge position and substr would throw.
    ASSERT_GT(out.size(), tail.size()) << out;
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail) << out;
    EXPECT_NE(out.find("H5Lite.cpp("), std::string::npos) << out;
  }
  EXPECT_EQ(H5Fget_obj_count(file.id(), H5F_OBJ_ALL & ~H5F_OBJ_FILE), 0);
}

TEST(H5LiteScalar, ScalarDatasetsReadNothing) {
  H5TestFile file;
  const hid_t space = H5Screate(H5S_SCALAR);
  const int32_t stored = 42;
  makeRawDataset(file.id(), "scalarInt", H5T_NATIVE_INT32, space, &stored);
  const float storedFloat = 2.5f;
  makeRawDataset(file.id(), "scalarFloat", H5T_NATIVE_FLOAT, space, &storedFloat);
  H5Sclose(space);

  std::vector<int32_t> vec = {7, 8};
  // A scalar dataspace has rank 0 and so no dimensions. Both reads return 0 yet leave the vector
  // and the value as they were.
  EXPECT_EQ(H5Lite::readDatasetToVector(file.id(), "scalarInt", vec), 0);
  EXPECT_EQ(vec, (std::vector<int32_t>{7, 8}));
  float value = -1.0f;
  EXPECT_EQ(H5Lite::readSingleValueDataset(file.id(), "scalarFloat", value), 0);
  EXPECT_EQ(value, -1.0f);

  std::vector<hsize_t> dims = {9};
  H5T_class_t typeClass = H5T_NO_CLASS;
  size_t typeSize = 0;
  EXPECT_EQ(H5Lite::describeDataset(file.id(), "scalarInt", dims, typeClass, typeSize), 0);
  // The dimensions also stay as passed in, though the class and size are filled. A scalar string
  // dataset differs: its byte length is reported as one dimension.
  EXPECT_EQ(dims, (std::vector<hsize_t>{9}));
  EXPECT_EQ(typeClass, H5T_INTEGER);
  EXPECT_EQ(typeSize, 4u);
}

TEST(H5LiteSingleValue, RoundTripAndOversizedDataset) {
  H5TestFile file;
  ASSERT_EQ(H5Lite::writeSingleValueDataset(file.id(), "f", 1.25f), 0);
  // Above 2147483647, the largest int32_t, so a signed mapping could not carry this value.
  ASSERT_EQ(H5Lite::writeSingleValueDataset(file.id(), "u", uint32_t{4000000000u}), 0);
  float f = 0;
  uint32_t u = 0;
  EXPECT_EQ(H5Lite::readSingleValueDataset(file.id(), "f", f), 0);
  EXPECT_EQ(H5Lite::readSingleValueDataset(file.id(), "u", u), 0);
  EXPECT_EQ(f, 1.25f);
  EXPECT_EQ(u, 4000000000u);

  // A larger dataset must not overrun the caller's one value.
  const std::vector<float> many(64, 9.0f);
  ASSERT_EQ(H5Lite::writeDatasetFromVectors(file.id(), "many", {64}, many), 0);
  OutputCapture capture;
  // Only the first element is passed to the read. The second lies right behind it in memory and
  // would be overwritten if all 64 stored floats were copied.
  float guarded[2] = {-3.0f, -4.0f};
  EXPECT_LT(H5Lite::readSingleValueDataset(file.id(), "many", guarded[0]), 0);
  EXPECT_EQ(guarded[0], -3.0f);
  EXPECT_EQ(guarded[1], -4.0f);
  EXPECT_LT(H5Lite::readSingleValueDataset(file.id(), "missing", f), 0);
  const std::string out = capture.stdoutText();
  EXPECT_NE(out.find("Error opening Dataset.\n"), std::string::npos) << out;
}

TEST(H5LiteReadDatasetToVector, DeclaredExtentTooLargeIsRefused) {
  H5TestFile file;
  // Chunked and never written, so the file stays tiny whatever extent it declares.
  makeUnwrittenDataset(file.id(), "overflowing", {hsize_t{1} << 40, hsize_t{1} << 40});
  // Here the element count fits, but 2^62 elements of 4 bytes are 2^64 bytes, which again wraps to
  // 0. The count and the byte size both need a check.
  makeUnwrittenDataset(file.id(), "huge", {hsize_t{1} << 62});
  std::vector<int32_t> vec = {1};
  OutputCapture capture;
  EXPECT_LT(H5Lite::readDatasetToVector(file.id(), "overflowing", vec), 0);
  EXPECT_LT(H5Lite::readDatasetToVector(file.id(), "huge", vec), 0);
  EXPECT_LT(H5Lite::readDatasetToVector(file.id(), "missing", vec), 0);
  EXPECT_EQ(vec, (std::vector<int32_t>{1}));
  const std::string out = capture.stdoutText();
  EXPECT_NE(out.find(" Error opening Dataset: missing\n"), std::string::npos) << out;
}

TEST(H5LiteValueAttr, WriteReplaceAndRead) {
  H5TestFile file;
  const hsize_t dims[1] = {2};
  const float data[2] = {1, 2};
  ASSERT_EQ(H5Lite::writeDatasetFromBuffer(file.id(), "d", 1, dims, data), 0);
  const hid_t group = H5Gcreate2(file.id(), "g", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(group, 0);
  H5Gclose(group);

  // Attributes must work the same on a dataset and on a group, so each step runs on both.
  for (const char* object : {"d", "g"}) {
    ASSERT_EQ(H5Lite::writeValueAttr(file.id(), object, "NumComponents", int32_t{-5}), 0);
    int32_t value = 0;
    ASSERT_EQ(H5Lite::readValueAttr(file.id(), object, "NumComponents", value), 0);
    EXPECT_EQ(value, -5);
    // Replaced by deletion and re-creation: the stored type changes with it.
    ASSERT_EQ(H5Lite::writeValueAttr(file.id(), object, "NumComponents", uint32_t{3}), 0);
    const hid_t attr =
        H5Aopen_by_name(file.id(), object, "NumComponents", H5P_DEFAULT, H5P_DEFAULT);
    ASSERT_GE(attr, 0);
    const hid_t type = H5Aget_type(attr);
    // No sign means that the stored type came from the second, unsigned write and not from the
    // first.
    EXPECT_EQ(H5Tget_sign(type), H5T_SGN_NONE);
    H5Tclose(type);
    H5Aclose(attr);
    // The variable is int32_t while the stored type is now unsigned; HDF5 converts during the
    // read, and 3 fits both.
    ASSERT_EQ(H5Lite::readValueAttr(file.id(), object, "NumComponents", value), 0);
    EXPECT_EQ(value, 3);
  }

  // A missing attribute: the open's status, the value untouched, nothing from this layer.
  int32_t value = 77;
  OutputCapture capture;
  EXPECT_LT(H5Lite::readValueAttr(file.id(), "d", "Absent", value), 0);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(capture.stdoutText(), "");

  OutputCapture capture2;
  EXPECT_EQ(H5Lite::writeValueAttr(file.id(), "nothing", "A", int32_t{1}), -1);
  // The write reports a missing object on standard output, whereas the read above stays quiet
  // about a missing attribute.
  EXPECT_EQ(capture2.stdoutText(), "Error getting object info.\n");
}

TEST(H5LiteValueAttr, MultiValueAttributeIsRefused) {
  H5TestFile file;
  const hsize_t dims[1] = {4};
  const hid_t space = H5Screate_simple(1, dims, nullptr);
  const int32_t stored[4] = {1, 2, 3, 4};
  const hid_t attr =
      H5Acreate2(file.id(), "Wide", H5T_NATIVE_INT32, space, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(attr, 0);
  ASSERT_GE(H5Awrite(attr, H5T_NATIVE_INT32, stored), 0);
  H5Aclose(attr);
  H5Sclose(space);

  int32_t guarded[2] = {-1, -2};
  OutputCapture capture;
  // H5Aread transfers the whole attribute, here 16 bytes, into whatever it is given. Reading it
  // into a single 4-byte value would overrun, so the helper has to refuse, and the second guard
  // element shows that nothing spilled.
  EXPECT_LT(H5Lite::readValueAttr(file.id(), "/", "Wide", guarded[0]), 0);
  EXPECT_EQ(guarded[0], -1);
  EXPECT_EQ(guarded[1], -2);
}
