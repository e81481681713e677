/*
 * Exercises the text side of H5Lite on real HDF5 files: opening and probing objects, string
 * attributes, string datasets and dataset descriptions. Each test gets a fresh H5TestFile, fills
 * it through the small helpers below or H5Lite's own writers, and reads it back through H5Lite or,
 * to check the stored layout, through HDF5 directly. The text readers append to the caller's
 * string, so many tests start with a non-empty one to show both the appending and that a failure
 * leaves it alone. Calls that may print run under an OutputCapture, and one capture has to end
 * before the next begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "D5Izezude/H5Lite.h"
#include "H5TestFile.h"

namespace {

// The tests need this dataset just as something to find by name or hang attributes on, so two
// values are enough. A failed ASSERT leaves this helper but not the calling test, which then
// carries on without the dataset.
void writeFloats(hid_t loc, const char* name) {
  const float values[2] = {1.5f, 2.5f};
  const hsize_t dims[1] = {2};
  ASSERT_EQ(H5Lite::writeDatasetFromBuffer(loc, name, 1, dims, values), 0) << name;
}

// Predefined types such as H5T_C_S1 are immutable, so the size can be set only on a copy. The
// caller owns the returned id and has to pass it to H5Tclose.
hid_t fixedString(size_t size) {
  const hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, size);
  return type;
}

// With H5T_VARIABLE each element is a char pointer instead of inline bytes. Data for this type is
// therefore passed as the address of a pointer, or as an array of pointers.
hid_t variableString() {
  const hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, H5T_VARIABLE);
  return type;
}

// An attribute of the given type and space on the file's root, written from `data` if given.
void makeRootAttr(hid_t file, const char* name, hid_t type, hid_t space, const void* data) {
  const hid_t attr = H5Acreate2(file, name, type, space, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(attr, 0) << name;
  // A null pointer skips the write, as the attribute with a null dataspace needs: it has no
  // element to write.
  if (data != nullptr) {
    ASSERT_GE(H5Awrite(attr, type, data), 0) << name;
  }
  H5Aclose(attr);
}

void makeDataset(hid_t loc, const char* name, hid_t type, hid_t space, const void* data,
                 hid_t createList = H5P_DEFAULT) {
  const hid_t dataset = H5Dcreate2(loc, name, type, space, H5P_DEFAULT, createList, H5P_DEFAULT);
  ASSERT_GE(dataset, 0) << name;
  if (data != nullptr) {
    ASSERT_GE(H5Dwrite(dataset, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, data), 0) << name;
  }
  H5Dclose(dataset);
}

}  // namespace

TEST(H5LiteObjects, OpenCloseExistsAndHasAttr) {
  H5TestFile file;
  writeFloats(file.id(), "d");
  const hid_t group = H5Gcreate2(file.id(), "g", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Gclose(group);
  // A soft link may name a target that does not exist, so this succeeds and leaves a name that
  // resolves to nothing. Further down, objectExists must report it as absent.
  ASSERT_GE(H5Lcreate_soft("/nowhere", file.id(), "dangling", H5P_DEFAULT, H5P_DEFAULT), 0);

  const hid_t g = H5Lite::openObjectOfType(file.id(), "g", H5O_TYPE_GROUP);
  const hid_t d = H5Lite::openObjectOfType(file.id(), "d", H5O_TYPE_DATASET);
  ASSERT_GE(g, 0);
  ASSERT_GE(d, 0);
  // The same open id is asked before and after the writes, so attributes added by name through the
  // file must show up on a handle opened earlier.
  EXPECT_EQ(H5Lite::hasAttr(d, "NumComponents"), 0);
  ASSERT_EQ(H5Lite::writeValueAttr(file.id(), "d", "NumComponents", int32_t{1}), 0);
  ASSERT_EQ(H5Lite::writeTextAttr(file.id(), "d", "ObjectType", "DataArray<float>"), 0);
  EXPECT_EQ(H5Lite::hasAttr(d, "NumComponents"), 1);
  EXPECT_EQ(H5Lite::hasAttr(d, "ObjectType"), 1);
  // One letter short of a stored name: the match has to be on the whole name, not on a prefix.
  EXPECT_EQ(H5Lite::hasAttr(d, "ObjectTyp"), 0);
  // Success is 1 here, unlike the 0 that the read and write helpers return.
  EXPECT_EQ(H5Lite::closeObjectOfType(g, H5O_TYPE_GROUP), 1);
  EXPECT_EQ(H5Lite::closeObjectOfType(d, H5O_TYPE_DATASET), 1);

  OutputCapture capture;
  EXPECT_EQ(H5Lite::openObjectOfType(file.id(), "g", H5O_TYPE_DATASET), -1);
  EXPECT_EQ(H5Lite::openObjectOfType(file.id(), "g", H5O_TYPE_NAMED_DATATYPE), -1);
  EXPECT_EQ(H5Lite::closeObjectOfType(-1, H5O_TYPE_GROUP), -1);
  EXPECT_EQ(H5Lite::closeObjectOfType(file.id(), H5O_TYPE_NAMED_DATATYPE), -1);
  // The text is dropped; the call is there to end this capture, because gtest allows one stdout
  // capture at a time and the next one starts below.
  capture.stdoutText();

  OutputCapture probe;
  EXPECT_TRUE(H5Lite::objectExists(file.id(), "d"));
  EXPECT_TRUE(H5Lite::objectExists(file.id(), "/g"));
  EXPECT_FALSE(H5Lite::objectExists(file.id(), "absent"));
  // H5Lexists fails and prints an error stack when a group in the middle of a path is missing.
  // With the empty stderr expected below, the helper has to deal with that quietly.
  EXPECT_FALSE(H5Lite::objectExists(file.id(), "absent/deeper"));
  EXPECT_FALSE(H5Lite::objectExists(file.id(), "dangling"));
  // stdoutText() has to come first: it ends the capture and fills the string that stderrText()
  // merely returns.
  EXPECT_EQ(probe.stdoutText(), "");
  EXPECT_EQ(probe.stderrText(), "");
}

TEST(H5LiteTextAttr, StoredWithTerminatorAndReplaced) {
  H5TestFile file;
  writeFloats(file.id(), "d");
  ASSERT_EQ(H5Lite::writeTextAttr(file.id(), "d", "ObjectType", "abc"), 0);

  // Going through HDF5 itself checks the stored form, which a matching write and read in H5Lite
  // could not show.
  const hid_t attr = H5Aopen_by_name(file.id(), "d", "ObjectType", H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(attr, 0);
  const hid_t type = H5Aget_type(attr);
  const hid_t space = H5Aget_space(attr);
  EXPECT_EQ(H5Tget_class(type), H5T_STRING);
  // Three characters plus the terminating NUL make a 4-byte string type.
  EXPECT_EQ(H5Tget_size(type), 4u);
  EXPECT_EQ(H5Tget_strpad(type), H5T_STR_NULLTERM);
  EXPECT_EQ(H5Sget_simple_extent_type(space), H5S_SCALAR);
  H5Sclose(space);
  H5Tclose(type);
  H5Aclose(attr);

  // The reader appends without the stored NUL: "type=" and "abc" give "type=abc".
  std::string text = "type=";
  EXPECT_EQ(H5Lite::readTextAttr(file.id(), "d", "ObjectType", text), 0);
  EXPECT_EQ(text, "type=abc");

  // An attribute's type is fixed when it is created. The new text needs 18 characters plus a NUL,
  // 19 bytes against the old 4, so the attribute must be replaced and cannot be written in place.
  ASSERT_EQ(H5Lite::writeTextAttr(file.id(), "d", "ObjectType", "DataArray<int32_t>"), 0);
  text.clear();
  EXPECT_EQ(H5Lite::readTextAttr(file.id(), "d", "ObjectType", text), 0);
  EXPECT_EQ(text, "DataArray<int32_t>");

  // Without a terminating NUL in its last byte the text is taken whole.
  ASSERT_EQ(H5Lite::writeTextAttr(file.id(), "/", "Raw", 3, "xyz"), 0);
  text.clear();
  EXPECT_EQ(H5Lite::readTextAttr(file.id(), "/", "Raw", text), 0);
  EXPECT_EQ(text, "xyz");

  ASSERT_EQ(H5Lite::writeTextAttr(file.id(), "d", "Empty", ""), 0);
  text = "keep";
  EXPECT_EQ(H5Lite::readTextAttr(file.id(), "d", "Empty", text), 0);
  EXPECT_EQ(text, "keep");
}

TEST(H5LiteTextAttr, FailuresAreSilentAndLeaveTheText) {
  H5TestFile file;
  writeFloats(file.id(), "d");
  std::string text = "start";
  OutputCapture capture;
  // Two distinct failures, a missing attribute on an existing object and a missing object. Both
  // must be silent on both streams.
  EXPECT_LT(H5Lite::readTextAttr(file.id(), "d", "Absent", text), 0);
  EXPECT_LT(H5Lite::readTextAttr(file.id(), "absent", "ObjectType", text), 0);
  EXPECT_EQ(capture.stdoutText(), "");
  EXPECT_EQ(capture.stderrText(), "");
  EXPECT_EQ(text, "start");

  OutputCapture writes;
  EXPECT_LT(H5Lite::writeTextAttr(file.id(), "absent", "A", "x"), 0);
  EXPECT_LT(H5Lite::writeTextAttr(file.id(), "d", "A", 0, ""), 0);
  EXPECT_NE(writes.stdoutText().find("Error Setting H5T Size\n"), std::string::npos);
}

TEST(H5LiteTextAttr, AttributeWithoutBytes) {
  H5TestFile file;
  const hid_t type = fixedString(4);
  // A null dataspace has no elements, so the attribute exists and has a 4-byte type but no value.
  // Reading it must count as a failure, not as an empty text.
  const hid_t nullSpace = H5Screate(H5S_NULL);
  makeRootAttr(file.id(), "Nothing", type, nullSpace, nullptr);
  H5Sclose(nullSpace);
  H5Tclose(type);

  std::string text = "start";
  OutputCapture capture;
  EXPECT_LT(H5Lite::readTextAttr(file.id(), "/", "Nothing", text), 0);
  EXPECT_EQ(text, "start");
}

TEST(H5LiteTextAttr, VariableLengthStrings) {
  H5TestFile file;
  const hid_t type = variableString();
  const hid_t scalar = H5Screate(H5S_SCALAR);
  const char* value = "NeighborList<T>";
  makeRootAttr(file.id(), "Single", type, scalar, &value);
  const hsize_t two[1] = {2};
  const hid_t pair = H5Screate_simple(1, two, nullptr);
  const char* values[2] = {"a", "b"};
  makeRootAttr(file.id(), "Pair", type, pair, values);
  H5Sclose(pair);
  H5Sclose(scalar);
  H5Tclose(type);

  std::string text;
  EXPECT_EQ(H5Lite::readTextAttr(file.id(), "/", "Single", text), 0);
  EXPECT_EQ(text, "NeighborList<T>");
  OutputCapture capture;
  text = "start";
  // Two strings are not one text, so the read fails and appends neither of them.
  EXPECT_LT(H5Lite::readTextAttr(file.id(), "/", "Pair", text), 0);
  EXPECT_EQ(text, "start");
}

TEST(H5LiteTextDataset, SizedFromTheElementCount) {
  H5TestFile file;
  const std::string stored = "header text!";  // 12 bytes, without a NUL of its own
  const hid_t type12 = fixedString(12);
  const hid_t scalar = H5Screate(H5S_SCALAR);
  // One scalar element of 12 bytes: the text length comes from the type size here, and from the
  // element count in the next dataset.
  makeDataset(file.id(), "scalar", type12, scalar, stored.data());

  // Compressed: the storage is far smaller than the text.
  const std::string longText(20000, 'q');
  // The long text is stored as 20000 one-byte strings. With chunks of 4096 it spans five of them,
  // as four hold only 16384.
  const hid_t one = fixedString(1);
  const hsize_t dims[1] = {longText.size()};
  const hid_t line = H5Screate_simple(1, dims, nullptr);
  const hid_t create = H5Pcreate(H5P_DATASET_CREATE);
  const hsize_t chunk[1] = {4096};
  // HDF5 applies filters to chunked datasets only, so the chunk shape is needed for deflate to
  // work.
  H5Pset_chunk(create, 1, chunk);
  H5Pset_deflate(create, 9);
  makeDataset(file.id(), "compressed", one, line, longText.data(), create);
  // Never written: no storage at all.
  makeDataset(file.id(), "unwritten", one, line, nullptr, create);
  H5Pclose(create);

  const hid_t variable = variableString();
  const char* value = "variable text";
  makeDataset(file.id(), "variable", variable, scalar, &value);
  const hsize_t two[1] = {2};
  const hid_t pair = H5Screate_simple(1, two, nullptr);
  const char* values[2] = {"a", "b"};
  makeDataset(file.id(), "variablePair", variable, pair, values);
  // A dataset keeps its own type and dataspace, so these ids can be closed before the reads.
  for (hid_t id : {pair, line, scalar}) {
    H5Sclose(id);
  }
  for (hid_t id : {variable, one, type12}) {
    H5Tclose(id);
  }

  std::string text = ">";
  EXPECT_EQ(H5Lite::readTextDataset(file.id(), "scalar", text), 0);
  EXPECT_EQ(text, ">header text!");
  text.clear();
  EXPECT_EQ(H5Lite::readTextDataset(file.id(), "compressed", text), 0);
  EXPECT_EQ(text, longText);
  text = "same";
  // The dataset declares 20000 elements but holds no storage. The read succeeds and appends
  // nothing, rather than 20000 fill bytes.
  EXPECT_EQ(H5Lite::readTextDataset(file.id(), "unwritten", text), 0);
  EXPECT_EQ(text, "same");
  text.clear();
  EXPECT_EQ(H5Lite::readTextDataset(file.id(), "variable", text), 0);
  EXPECT_EQ(text, "variable text");

  OutputCapture capture;
  text = "same";
  EXPECT_LT(H5Lite::readTextDataset(file.id(), "variablePair", text), 0);
  EXPECT_EQ(H5Lite::readTextDataset(file.id(), "absent", text), -1);
  EXPECT_EQ(text, "same");
  EXPECT_NE(capture.stdoutText().find("Error Opening Dataset\n"), std::string::npos);
}

TEST(H5LiteDescribeDataset, ShapesClassesAndSizes) {
  H5TestFile file;
  const hid_t type12 = fixedString(12);
  const hid_t scalar = H5Screate(H5S_SCALAR);
  makeDataset(file.id(), "text", type12, scalar, "twelve bytes");
  H5Sclose(scalar);
  H5Tclose(type12);
  const double values[6] = {0, 1, 2, 3, 4, 5};
  const hsize_t dims[2] = {2, 3};
  ASSERT_EQ(H5Lite::writeDatasetFromBuffer(file.id(), "grid", 2, dims, values), 0);

  // Starts with stale dimensions, so the call must replace the contents and not append to them.
  std::vector<hsize_t> shape = {1, 2, 3, 4};
  H5T_class_t typeClass = H5T_NO_CLASS;
  size_t typeSize = 0;
  EXPECT_EQ(H5Lite::describeDataset(file.id(), "text", shape, typeClass, typeSize), 0);
  EXPECT_EQ(typeClass, H5T_STRING);
  EXPECT_EQ(typeSize, 12u);
  // For a string dataset the shape is its length in bytes, even though its dataspace is scalar and
  // has no dimensions.
  EXPECT_EQ(shape, (std::vector<hsize_t>{12}));
  EXPECT_EQ(H5Lite::describeDataset(file.id(), "grid", shape, typeClass, typeSize), 0);
  EXPECT_EQ(typeClass, H5T_FLOAT);
  EXPECT_EQ(typeSize, 8u);
  EXPECT_EQ(shape, (std::vector<hsize_t>{2, 3}));

  OutputCapture capture;
  EXPECT_EQ(H5Lite::describeDataset(file.id(), "absent", shape, typeClass, typeSize), -1);
  EXPECT_EQ(capture.stdoutText(), "");
  EXPECT_EQ(shape, (std::vector<hsize_t>{2, 3}));

  // The returned type id is open and belongs to the caller, who has to close it.
  const hid_t type = H5Lite::datasetTypeId(file.id(), "grid");
  ASSERT_GE(type, 0);
  EXPECT_GT(H5Tequal(type, H5T_NATIVE_DOUBLE), 0);
  EXPECT_GE(H5Tclose(type), 0);
  OutputCapture quiet;
  EXPECT_EQ(H5Lite::datasetTypeId(file.id(), "absent"), -1);
}
