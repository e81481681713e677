// Files of an independent writer read by the helpers, and the helpers' files read by h5dump.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "D5Izezude/H5Lite.h"
#include "D5Izezude/H5Utilities.h"
#include "H5TestFile.h"

namespace {

// Written by h5py: DataContainer/{DIMENSIONS int64 {2,3,4}, SPACING float {0.25,0.5,1},
// CELL_DATA/GrainIds int32 (i % 7) - 1 for 24 cells, CELL_DATA/EulerAngles float {24,3}
// deflated, ENSEMBLE_DATA/Statistics}; fixed-length NUL-padded "ObjectType" texts without a
// terminator, scalar int32 "NumComponents", a three-value int32 attribute "Wide"; on the root a
// variable-length text attribute "Comment", the text datasets "Text" (fixed) and "VarText"
// (variable), uint64 "Big" {2^64-1, 2^63} and an external link "Outside".
const std::string kFixture = std::string(VELMORA_TEST_DATA_DIR) + "/independent.h5";

// Runs h5dump on the file and returns its output. A non-zero exit status fails the test with that
// output as the message, yet the text is still returned, since EXPECT does not stop the function.
std::string dumpOf(const std::string& path, const std::vector<std::string>& options) {
#ifdef H5DUMP_PATH
  std::vector<std::string> arguments = options;
  arguments.push_back(path);
  const testsupport::ProgramResult result = testsupport::runProgram(H5DUMP_PATH, arguments);
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  return result.output;
#else
  (void)path;
  (void)options;
  return std::string();
#endif
}

// h5dump lays its output out in blanks of its own choosing; compare with runs of blanks folded.
std::string folded(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Line breaks and tabs become blanks first, so a mixed run folds too: a brace, a newline,
    // three blanks and DATA come out as "{ DATA".
    const char d = (c == '\n' || c == '\t') ? ' ' : c;
    if (d == ' ' && !out.empty() && out.back() == ' ') {
      continue;
    }
    out += d;
  }
  return out;
}

}  // namespace

// Opens objects from the file down, checks one storage form after another, and closes in the
// reverse order. The expected values hold only for the fixture described above.
TEST(H5IndependentFile, ReadByTheHelpers) {
  hid_t file = H5Utilities::openHdf5File(kFixture, true);
  ASSERT_GE(file, 0) << kFixture;
  const hid_t container = H5Utilities::openObject(file, "DataContainer");
  ASSERT_GE(container, 0);

  int64_t dims[3] = {0, 0, 0};
  EXPECT_EQ(H5Lite::readDatasetToBuffer(container, "DIMENSIONS", dims), 0);
  // Packs the three sizes into one number, 2 * 100 + 3 * 10 + 4 = 234, so a swapped order fails as
  // well.
  EXPECT_EQ(dims[0] * 100 + dims[1] * 10 + dims[2], 234);
  float spacing[3] = {0, 0, 0};
  EXPECT_EQ(H5Lite::readDatasetToBuffer(container, "SPACING", spacing), 0);
  EXPECT_EQ(spacing[0], 0.25f);
  EXPECT_EQ(spacing[2], 1.0f);

  const hid_t cells = H5Utilities::openObject(container, "CELL_DATA");
  std::list<std::string> names;
  EXPECT_EQ(H5Utilities::listGroupMembers(cells, 15, names), 0);
  EXPECT_EQ(names, (std::list<std::string>{"EulerAngles", "GrainIds"}));

  std::string type;
  EXPECT_EQ(H5Lite::readTextAttr(cells, "GrainIds", "ObjectType", type), 0);
  // The stored text has no terminator, so the helper must end it at the stored length.
  EXPECT_EQ(type, "DataArray<int32_t>");
  int32_t components = 0;
  EXPECT_EQ(H5Lite::readValueAttr(cells, "EulerAngles", "NumComponents", components), 0);
  EXPECT_EQ(components, 3);
  {
    OutputCapture capture;
    // Three values do not fit the single int32_t passed in, so the read must fail and leave the 3
    // from the previous read in place.
    EXPECT_LT(H5Lite::readValueAttr(cells, "EulerAngles", "Wide", components), 0);
    EXPECT_EQ(components, 3);
  }

  std::vector<int32_t> grainIds;
  EXPECT_EQ(H5Lite::readDatasetToVector(cells, "GrainIds", grainIds), 0);
  ASSERT_EQ(grainIds.size(), 24u);
  EXPECT_EQ(grainIds[0], -1);
  EXPECT_EQ(grainIds[23], 23 % 7 - 1);

  std::vector<hsize_t> shape;
  H5T_class_t typeClass = H5T_NO_CLASS;
  size_t typeSize = 0;
  EXPECT_EQ(H5Lite::describeDataset(cells, "EulerAngles", shape, typeClass, typeSize), 0);
  EXPECT_EQ(shape, (std::vector<hsize_t>{24, 3}));
  EXPECT_EQ(typeClass, H5T_FLOAT);
  EXPECT_EQ(typeSize, 4u);
  std::vector<float> euler;
  EXPECT_EQ(H5Lite::readDatasetToVector(cells, "EulerAngles", euler), 0);
  ASSERT_EQ(euler.size(), 72u);
  // Element 71 is row 23, column 2 (23 * 3 + 2) and so the last of the 72; the product is formed
  // in single precision because the comparison is exact.
  EXPECT_EQ(euler[71], 71.0f * 0.01f);

  EXPECT_TRUE(H5Lite::objectExists(container, "ENSEMBLE_DATA/Statistics"));
  // The link named Outside is in the file, yet an external link must not count as an existing
  // object here.
  EXPECT_FALSE(H5Lite::objectExists(file, "Outside"));

  std::string text;
  EXPECT_EQ(H5Lite::readTextAttr(file, "/", "Comment", text), 0);
  EXPECT_EQ(text, "written by an independent tool");
  text.clear();
  EXPECT_EQ(H5Lite::readTextDataset(file, "Text", text), 0);
  EXPECT_EQ(text, "fixed text");
  text.clear();
  EXPECT_EQ(H5Lite::readTextDataset(file, "VarText", text), 0);
  EXPECT_EQ(text, "variable text");
  std::vector<uint64_t> big;
  EXPECT_EQ(H5Lite::readDatasetToVector(file, "Big", big), 0);
  // Both values exceed 2^63 - 1, the largest int64_t, so they show whether the unsigned type is
  // kept.
  EXPECT_EQ(big, (std::vector<uint64_t>{~uint64_t{0}, uint64_t{1} << 63}));

  EXPECT_EQ(H5Utilities::closeObject(cells), 0);
  EXPECT_EQ(H5Utilities::closeObject(container), 0);
  // With both object handles closed first, closing the file must print nothing.
  OutputCapture capture;
  EXPECT_EQ(H5Utilities::closeHdf5File(file), 0);
  EXPECT_EQ(capture.stdoutText(), "");
}

// Writes datasets and attributes with the helpers, then searches h5dump's folded text for the
// types, shapes and values expected on disk.
TEST(H5IndependentReader, ReadsWhatTheHelpersWrite) {
#ifndef H5DUMP_PATH
  // GTEST_SKIP returns from the test, so nothing below runs without the tool.
  GTEST_SKIP() << "h5dump is not installed";
#endif
  H5TestFile file;
  const hid_t group = H5Utilities::createOrOpenGroup(file.id(), "DataContainer");
  ASSERT_GE(group, 0);
  const int32_t grainIds[6] = {1, 2, 3, 4, 5, -6};
  const hsize_t dims[2] = {3, 2};
  ASSERT_EQ(H5Lite::writeDatasetFromBuffer(group, "GrainIds", 2, dims, grainIds), 0);
  ASSERT_EQ(H5Lite::writeValueAttr(group, "GrainIds", "NumComponents", int32_t{2}), 0);
  ASSERT_EQ(H5Lite::writeTextAttr(group, "GrainIds", "ObjectType", "DataArray<int32_t>"), 0);
  const bool flags[3] = {true, false, true};
  const hsize_t three[1] = {3};
  ASSERT_EQ(H5Lite::writeDatasetFromBuffer(group, "Flags", 1, three, flags), 0);
  ASSERT_EQ(H5Lite::writeSingleValueDataset(group, "Weight", 0.5f), 0);
  // 4000000000 is above 2147483647, so it would not survive storage as a signed 32-bit value.
  ASSERT_EQ(H5Lite::writeValueAttr(file.id(), "DataContainer", "Count", uint32_t{4000000000u}), 0);
  EXPECT_EQ(H5Utilities::closeObject(group), 0);
  // The file is closed before another program opens it, so that everything written is in the file
  // by then.
  file.close();

  const std::string dump = folded(dumpOf(file.path(), {}));
  EXPECT_NE(dump.find("DATASET \"GrainIds\" { DATATYPE H5T_STD_I32LE DATASPACE SIMPLE { ( 3, 2 ) "
                      "/ ( 3, 2 ) } DATA { (0,0): 1, 2, (1,0): 3, 4, (2,0): 5, -6 }"),
            std::string::npos)
      << dump;
  // A single number is stored in a one-element simple dataspace, while the text attribute below
  // uses a scalar one.
  EXPECT_NE(dump.find("ATTRIBUTE \"NumComponents\" { DATATYPE H5T_STD_I32LE DATASPACE SIMPLE "
                      "{ ( 1 ) / ( 1 ) } DATA { (0): 2 } }"),
            std::string::npos)
      << dump;
  // STRSIZE 19 is the 18 characters of DataArray<int32_t> plus the terminator.
  EXPECT_NE(dump.find("ATTRIBUTE \"ObjectType\" { DATATYPE H5T_STRING { STRSIZE 19; STRPAD "
                      "H5T_STR_NULLTERM; CSET H5T_CSET_ASCII; CTYPE H5T_C_S1; } DATASPACE "
                      "SCALAR DATA { (0): \"DataArray<int32_t>\" } }"),
            std::string::npos)
      << dump;
  // Each bool is kept as an unsigned byte, so true, false, true reads as 1, 0, 1.
  EXPECT_NE(dump.find("DATASET \"Flags\" { DATATYPE H5T_STD_U8LE DATASPACE SIMPLE { ( 3 ) / ( 3 "
                      ") } DATA { (0): 1, 0, 1 } }"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("DATASET \"Weight\" { DATATYPE H5T_IEEE_F32LE DATASPACE SIMPLE { ( 1 ) / "
                      "( 1 ) } DATA { (0): 0.5 } }"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("ATTRIBUTE \"Count\" { DATATYPE H5T_STD_U32LE DATASPACE SIMPLE { ( 1 ) / "
                      "( 1 ) } DATA { (0): 4000000000 } }"),
            std::string::npos)
      << dump;

  // Readable by the 1.8 library: no superblock newer than version 0 (the default format).
  const std::string header = folded(dumpOf(file.path(), {"-B", "-H"}));
  EXPECT_NE(header.find("SUPERBLOCK_VERSION 0"), std::string::npos) << header;
}
