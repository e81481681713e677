/*
 * Checks H5Utilities: opening and closing files, groups and other objects, listing group members
 * and printing type classes. It also covers two rules shared with H5Lite: external links are never
 * followed, and probing helpers silence HDF5's error printer and then restore it. Tests build
 * their files with the helpers below, call the utility, and compare the returned ids, the printed
 * text and the state left in the library. ExternalTarget supplies a second file, which is reopened
 * afterwards to see whether anything reached it.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "D5Izezude/H5Lite.h"
#include "D5Izezude/H5Utilities.h"
#include "H5TestFile.h"

namespace {

void writeInts(hid_t loc, const char* name) {
  const int32_t values[3] = {1, 2, 3};
  const hsize_t dims[1] = {3};
  ASSERT_EQ(H5Lite::writeDatasetFromBuffer(loc, name, 1, dims, values), 0) << name;
}

void makeGroup(hid_t loc, const char* name) {
  const hid_t group = H5Gcreate2(loc, name, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  ASSERT_GE(group, 0) << name;
  H5Gclose(group);
}

void commitNamedType(hid_t loc, const char* name) {
  // A predefined type is immutable and cannot be committed, so a copy is committed and then
  // closed; the named type stays in the file.
  const hid_t type = H5Tcopy(H5T_NATIVE_INT32);
  ASSERT_GE(H5Tcommit2(loc, name, type, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT), 0);
  H5Tclose(type);
}

// Another file holding a group "inside" with a dataset "d", and a link "ext" to its root from
// the test file.
struct ExternalTarget {
  explicit ExternalTarget(const H5TestFile& file) : path(file.directory().file("other.h5")) {
    const hid_t other = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT);
    EXPECT_GE(other, 0);
    makeGroup(other, "inside");
    writeInts(other, "inside/d");
    // Closed before the links are made. An external link stores just a file name and an object
    // path, so creating one does not need the target open.
    H5Fclose(other);
    EXPECT_GE(H5Lcreate_external(path.c_str(), "/", file.id(), "ext", H5P_DEFAULT, H5P_DEFAULT), 0);
    EXPECT_GE(H5Lcreate_external(path.c_str(), "/inside/d", file.id(), "extData", H5P_DEFAULT,
                                 H5P_DEFAULT),
              0);
  }
  // Objects of the other file, looked up directly.
  bool holds(const char* name) const {
    const hid_t other = H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
    // H5Lexists is negative when an intermediate group is missing, and > 0 treats that as not
    // found.
    const bool found = H5Lexists(other, name, H5P_DEFAULT) > 0;
    H5Fclose(other);
    return found;
  }
  std::string path;
};

}  // namespace

TEST(H5UtilitiesOpenHdf5File, OpensReadOnlyOrReadWriteAndIsSilentOnMissingFiles) {
  H5TestFile file;
  writeInts(file.id(), "d");
  // The fixture's handle is closed first, so the calls below really open the file from disk
  // instead of sharing one that is already open.
  file.close();

  OutputCapture capture;
  hid_t missing = H5Utilities::openHdf5File(file.directory().file("absent.h5"), true);
  EXPECT_LT(missing, 0);
  EXPECT_EQ(capture.stdoutText(), "");
  EXPECT_EQ(capture.stderrText(), "");

  hid_t readOnly = H5Utilities::openHdf5File(file.path(), true);
  ASSERT_GE(readOnly, 0);
  EXPECT_TRUE(H5Lite::objectExists(readOnly, "d"));
  {
    // A new capture is possible because stdoutText() already ended the outer one. It keeps the
    // errors of the refused write out of the test log.
    OutputCapture quiet;
    EXPECT_LT(H5Lite::writeSingleValueDataset(readOnly, "new", 1.0f), 0);
  }
  EXPECT_EQ(H5Utilities::closeHdf5File(readOnly), 0);

  hid_t readWrite = H5Utilities::openHdf5File(file.path(), false);
  ASSERT_GE(readWrite, 0);
  // The same name as in the read-only attempt, so success also shows that the attempt left nothing
  // behind.
  EXPECT_EQ(H5Lite::writeSingleValueDataset(readWrite, "new", 1.0f), 0);
  EXPECT_EQ(H5Utilities::closeHdf5File(readWrite), 0);
}

TEST(H5UtilitiesCloseHdf5File, ReportsAndClosesObjectsLeftOpen) {
  H5TestFile file;
  writeInts(file.id(), "a");
  writeInts(file.id(), "b");
  file.close();

  hid_t fileId = H5Utilities::openHdf5File(file.path(), true);
  ASSERT_GE(fileId, 0);
  // Both datasets are left open on purpose. Under HDF5's default rules an open object keeps its
  // file open even after H5Fclose, so closeHdf5File has to find and close them.
  const hid_t a = H5Dopen2(fileId, "a", H5P_DEFAULT);
  const hid_t b = H5Dopen2(fileId, "b", H5P_DEFAULT);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0);

  OutputCapture capture;
  EXPECT_EQ(H5Utilities::closeHdf5File(fileId), 0);
  const std::string out = capture.stdoutText();
  // The id is passed by reference and reset to -1, so a repeated close can be recognised: below it
  // returns 1 and prints nothing.
  EXPECT_EQ(fileId, -1);
  // Built from the actual ids, because HDF5 assigns their numbers at run time.
  const std::string expected =
      "WARNING: Some IDs weren't closed. Closing them.\n"
      "H5 Object left open. Id=" +
      std::to_string(a) + " Name='/a'\nH5 Object left open. Id=" + std::to_string(b) +
      " Name='/b'\n";
  EXPECT_EQ(out, expected);
  EXPECT_LE(H5Iis_valid(a), 0);
  EXPECT_LE(H5Iis_valid(b), 0);

  OutputCapture second;
  EXPECT_EQ(H5Utilities::closeHdf5File(fileId), 1);
  EXPECT_EQ(second.stdoutText(), "");
}

TEST(H5UtilitiesCreateOrOpenGroup, CreatesOpensAndRefusesDatasets) {
  H5TestFile file;
  writeInts(file.id(), "data");
  OutputCapture capture;
  const hid_t created = H5Utilities::createOrOpenGroup(file.id(), "DataContainer");
  ASSERT_GE(created, 0);
  EXPECT_EQ(H5Iget_type(created), H5I_GROUP);
  // A marker: when the second call finds it, that call has opened the existing group and not made
  // a new one.
  writeInts(created, "inner");
  EXPECT_EQ(H5Utilities::closeObject(created), 0);

  const hid_t opened = H5Utilities::createOrOpenGroup(file.id(), "DataContainer");
  ASSERT_GE(opened, 0);
  EXPECT_TRUE(H5Lite::objectExists(opened, "inner"));
  EXPECT_EQ(H5Utilities::closeObject(opened), 0);

  // The name exists but belongs to a dataset, so it can be neither opened as a group nor created.
  // The next call shows that missing parent groups are not created either.
  EXPECT_LT(H5Utilities::createOrOpenGroup(file.id(), "data"), 0);
  EXPECT_LT(H5Utilities::createOrOpenGroup(file.id(), "missing/child"), 0);
  EXPECT_EQ(capture.stdoutText(), "");
  EXPECT_EQ(capture.stderrText(), "");
}

TEST(H5UtilitiesOpenObject, GroupsDatasetsAndOtherKinds) {
  H5TestFile file;
  makeGroup(file.id(), "g");
  writeInts(file.id(), "g/d");
  commitNamedType(file.id(), "t");

  const hid_t group = H5Utilities::openObject(file.id(), "g");
  EXPECT_EQ(H5Iget_type(group), H5I_GROUP);
  const hid_t dataset = H5Utilities::openObject(file.id(), "g/d");
  EXPECT_EQ(H5Iget_type(dataset), H5I_DATASET);
  EXPECT_EQ(H5Utilities::closeObject(group), 0);
  EXPECT_EQ(H5Utilities::closeObject(dataset), 0);

  OutputCapture capture;
  // "t" exists but is neither a group nor a dataset, so its object type is printed; 2 is
  // H5O_TYPE_NAMED_DATATYPE. The missing name is silent, which leaves exactly one line of output.
  EXPECT_EQ(H5Utilities::openObject(file.id(), "t"), -1);
  EXPECT_EQ(H5Utilities::openObject(file.id(), "nothing"), -1);
  EXPECT_EQ(capture.stdoutText(), "Unknonwn HDF Type: 2\n");
  EXPECT_EQ(capture.stderrText(), "");
}

TEST(H5UtilitiesCloseObject, ClosesEveryKind) {
  H5TestFile file;
  writeInts(file.id(), "d");
  const hid_t dataset = H5Dopen2(file.id(), "d", H5P_DEFAULT);
  const hid_t space = H5Dget_space(dataset);
  const hid_t type = H5Dget_type(dataset);
  ASSERT_EQ(H5Lite::writeValueAttr(file.id(), "d", "A", int32_t{1}), 0);
  const hid_t attribute = H5Aopen(dataset, "A", H5P_DEFAULT);
  const hid_t group = H5Gopen2(file.id(), "/", H5P_DEFAULT);
  // HDF5 has a separate close function for each of these five kinds, so closeObject must pick the
  // right one from the id alone.
  for (const hid_t id : {attribute, space, type, dataset, group}) {
    ASSERT_GE(id, 0);
    EXPECT_GE(H5Utilities::closeObject(id), 0) << H5Iget_type(id);
    EXPECT_LE(H5Iis_valid(id), 0);
  }
  // A negative id counts as nothing to close and returns 0, while a stale id, as below, is an
  // error.
  EXPECT_EQ(H5Utilities::closeObject(-1), 0);

  // An identifier that no longer names anything has no name to read.
  OutputCapture capture;
  EXPECT_EQ(H5Utilities::closeObject(dataset), -1);
  const std::string out = capture.stdoutText();
  const std::string head =
      "Error Trying to get the name of an hdf object that was not closed. This is probably "
      "pretty bad. ";
  // Searching backwards from position 0 matches only at the start. The source path and line number
  // that follow depend on the build, so just the file name and the ending are checked.
  EXPECT_EQ(out.rfind(head, 0), 0u) << out;
  EXPECT_NE(out.find("H5Utilities.cpp(", head.size()), std::string::npos) << out;
  EXPECT_EQ(out.substr(out.size() - 2), ")\n") << out;
}

TEST(H5UtilitiesListGroupMembers, FiltersInNameOrder) {
  H5TestFile file;
  writeInts(file.id(), "b");
  writeInts(file.id(), "a");
  makeGroup(file.id(), "c");

  struct Case {
    int32_t filter;
    std::list<std::string> expected;
  };
  // The filter works as bits: 1 selects groups, 2 datasets, 3 both, and 15 everything. "b" was
  // created before "a" but comes after it, so the order is by name, and "keep" shows that names
  // are appended to the list.
  for (const Case& c : {Case{1, {"keep", "c"}}, Case{2, {"keep", "a", "b"}},
                        Case{3, {"keep", "a", "b", "c"}}, Case{15, {"keep", "a", "b", "c"}}}) {
    std::list<std::string> names = {"keep"};
    EXPECT_EQ(H5Utilities::listGroupMembers(file.id(), c.filter, names), 0) << c.filter;
    EXPECT_EQ(names, c.expected) << c.filter;
  }

  const hid_t empty = H5Gcreate2(file.id(), "empty", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  std::list<std::string> none;
  EXPECT_EQ(H5Utilities::listGroupMembers(empty, 3, none), 0);
  EXPECT_TRUE(none.empty());
  H5Gclose(empty);

  OutputCapture capture;
  EXPECT_LT(H5Utilities::listGroupMembers(-1, 15, none), 0);
  EXPECT_EQ(capture.stdoutText(), "Error getting number of objects for group: -1\n");
}

TEST(H5UtilitiesListGroupMembers, ExternalLinksAreNoMembersOfEitherKind) {
  H5TestFile file;
  writeInts(file.id(), "a");
  ExternalTarget target(file);
  std::list<std::string> kinds;
  OutputCapture capture;
  // Filter 3 asks for the kind of each member, and an external link counts as neither kind. With
  // 15 the two links are listed by name next to "a".
  EXPECT_EQ(H5Utilities::listGroupMembers(file.id(), 3, kinds), 0);
  EXPECT_EQ(kinds, (std::list<std::string>{"a"}));
  std::list<std::string> links;
  EXPECT_EQ(H5Utilities::listGroupMembers(file.id(), 15, links), 0);
  EXPECT_EQ(links, (std::list<std::string>{"a", "ext", "extData"}));
  EXPECT_EQ(capture.stdoutText(), "");
}

TEST(H5UtilitiesPrintTypeClassName, NamesEveryClass) {
  OutputCapture capture;
  // Classes are passed by number, 0 for H5T_INTEGER up to 10 for H5T_ARRAY. Both 11 and
  // H5T_NO_CLASS are expected to print OTHER.
  for (int c = 0; c <= 11; ++c) {
    H5Utilities::printTypeClassName(static_cast<H5T_class_t>(c));
  }
  H5Utilities::printTypeClassName(H5T_NO_CLASS);
  EXPECT_EQ(capture.stdoutText(),
            "H5T_INTEGER\nH5T_FLOAT\nH5T_TIME\nH5T_STRING\nH5T_BITFIELD\nH5T_OPAQUE\n"
            "H5T_COMPOUND\nH5T_REFERENCE\nH5T_ENUM\nH5T_VLEN\nH5T_ARRAY\nOTHER\nOTHER\n");
}

// No helper follows a link out of the file: such names count as absent.
TEST(H5ExternalLinks, AreNeverFollowed) {
  H5TestFile file;
  ExternalTarget target(file);
  // The target has to exist: otherwise every refusal below would pass merely because there was
  // nothing to find.
  ASSERT_TRUE(target.holds("inside/d"));

  OutputCapture capture;
  EXPECT_FALSE(H5Lite::objectExists(file.id(), "ext"));
  EXPECT_FALSE(H5Lite::objectExists(file.id(), "ext/inside/d"));
  EXPECT_FALSE(H5Lite::objectExists(file.id(), "extData"));
  EXPECT_EQ(H5Utilities::openObject(file.id(), "ext/inside"), -1);
  std::string text;
  EXPECT_LT(H5Lite::readTextAttr(file.id(), "extData", "ObjectType", text), 0);
  EXPECT_EQ(capture.stdoutText(), "");
  EXPECT_EQ(capture.stderrText(), "");

  // Neither reads nor writes reach the other file.
  OutputCapture noisy;
  EXPECT_EQ(H5Lite::openObjectOfType(file.id(), "extData", H5O_TYPE_DATASET), -1);
  EXPECT_EQ(H5Lite::openObjectOfType(file.id(), "ext", H5O_TYPE_GROUP), -1);
  int32_t values[3] = {0, 0, 0};
  EXPECT_LT(H5Lite::readDatasetToBuffer(file.id(), "extData", values), 0);
  std::vector<int32_t> vec;
  EXPECT_LT(H5Lite::readDatasetToVector(file.id(), "extData", vec), 0);
  EXPECT_LT(H5Lite::datasetTypeId(file.id(), "extData"), 0);
  EXPECT_LT(H5Lite::readTextDataset(file.id(), "extData", text), 0);
  int32_t value = 0;
  EXPECT_LT(H5Lite::readValueAttr(file.id(), "extData", "A", value), 0);
  EXPECT_LT(H5Lite::writeValueAttr(file.id(), "extData", "A", int32_t{1}), 0);
  EXPECT_LT(H5Lite::writeTextAttr(file.id(), "extData", "A", "x"), 0);
  EXPECT_LT(H5Lite::writeSingleValueDataset(file.id(), "ext/inside/made", 1.0f), 0);
  EXPECT_LT(H5Utilities::createOrOpenGroup(file.id(), "ext/inside"), 0);
  EXPECT_LT(H5Utilities::createOrOpenGroup(file.id(), "ext/madeGroup"), 0);
  noisy.stdoutText();
  EXPECT_EQ(text, "");

  // Closed before the other file is inspected, so that nothing written during the test is still
  // held back by this handle.
  file.close();
  EXPECT_FALSE(target.holds("inside/made"));
  EXPECT_FALSE(target.holds("madeGroup"));
  const hid_t other = H5Fopen(target.path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  // Zero means that the lookup worked and found no attribute. An error would be negative, so a
  // missing "inside/d" cannot pass for success.
  EXPECT_EQ(H5Aexists_by_name(other, "inside/d", "A", H5P_DEFAULT), 0);
  H5Fclose(other);
}

namespace {
int g_printed = 0;
// Stands in for HDF5's own printer and counts its calls. H5Eset_auto2 takes a plain function
// pointer, so the counter lives at namespace scope and the test resets it before use.
herr_t countingPrinter(hid_t /*stack*/, void* /*data*/) {
  ++g_printed;
  return 0;
}
}  // namespace

// The probing helpers silence the library's printer while they look and give back the one they
// found; the other helpers leave it on.
TEST(H5ErrorPrinter, SilencedByProbesAndRestored) {
  H5TestFile file;
  H5E_auto2_t savedFunction = nullptr;
  void* savedData = nullptr;
  // The setting belongs to the whole library, not to this file, so it is saved here and put back
  // at the end for the tests that follow.
  ASSERT_GE(H5Eget_auto2(H5E_DEFAULT, &savedFunction, &savedData), 0);
  // Its address serves as recognisable client data, so the check below can tell that the data
  // pointer was restored along with the function.
  int marker = 0;
  ASSERT_GE(H5Eset_auto2(H5E_DEFAULT, countingPrinter, &marker), 0);
  g_printed = 0;

  std::string text;
  EXPECT_FALSE(H5Lite::objectExists(file.id(), "absent"));
  EXPECT_LT(H5Lite::readTextAttr(file.id(), "absent", "A", text), 0);
  EXPECT_EQ(H5Utilities::openObject(file.id(), "absent"), -1);
  EXPECT_LT(H5Utilities::openHdf5File(file.directory().file("absent.h5"), true), 0);
  const hid_t group = H5Utilities::createOrOpenGroup(file.id(), "made");
  EXPECT_GE(group, 0);
  H5Gclose(group);
  EXPECT_EQ(g_printed, 0);

  H5E_auto2_t function = nullptr;
  void* data = nullptr;
  ASSERT_GE(H5Eget_auto2(H5E_DEFAULT, &function, &data), 0);
  EXPECT_EQ(function, &countingPrinter);
  EXPECT_EQ(data, &marker);

  OutputCapture capture;
  EXPECT_EQ(H5Lite::openObjectOfType(file.id(), "absent", H5O_TYPE_GROUP), -1);
  // Here the failed open reaches the printer once. This also shows that the counter works, without
  // which the zero above would prove nothing.
  EXPECT_EQ(g_printed, 1);
  H5Eset_auto2(H5E_DEFAULT, savedFunction, savedData);
}
