#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FileCases.h"
#include "Plugins/Shared/Meshing/MeshTextReader.h"
#include "TestSupport.h"

namespace Velmora {
namespace meshing {
namespace {

using testsupport::TemporaryDirectory;
using testsupport::writeFile;

// Reads a nodes file of five-field records whole: "" when the rule accepts it, else the error
// without the path.
std::string readNodes(const std::string& text) {
  TemporaryDirectory dir;
  const std::string path = dir.file("nodes.txt");
  writeFile(path, text);
  MeshTextReader reader;
  EXPECT_TRUE(reader.open(path));
  int64_t count = 0;
  bool ok = reader.readCount(kNodeRecord, count);
  for (int64_t i = 0; ok && i < count; ++i) {
    ok = reader.nextRecord(kNodeRecord);
  }
  ok = ok && reader.finish();
  std::string error = reader.error();
  EXPECT_EQ(ok, error.empty()) << error;
  if (error.rfind(path, 0) == 0) {
    error.erase(0, path.size());
  }
  return error;
}

TEST(MeshTextReader, ARecordIsOneLineWithExactlyItsFields) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"plain", "2\n0 2 0 0 0\n1 2 1 1 1\n", ""},
      {"blank lines and carriage returns", "\n2\r\n\n0 2 0 0 0\r\n \t\n1 2 1 1 1\r\n\n\n", ""},
      {"no final line feed", "2\n0 2 0 0 0\n1 2 1 1 1", ""},
      {"no records", "0\n", ""},
      {"extra fields", "2\n0 2 0 0 0 9 9\n1 2 1 1 1\n",
       " line 2: expected a node as id, type, x, y, z: 5 fields, not 7"},
      {"many extra fields", "1\n0 2 0 0 0 1 2 3 4 5 6 7 8 9\n",
       " line 2: expected a node as id, type, x, y, z: 5 fields, not more than 12"},
      {"missing field", "2\n0 2 0 0\n1 2 1 1 1\n",
       " line 2: expected a node as id, type, x, y, z: 5 fields, not 4"},
      {"record over two lines", "1\n0 2 0\n0 0\n",
       " line 2: expected a node as id, type, x, y, z: 5 fields, not 3"},
      {"text after the records", "1\n0 2 0 0 0\n1 2 1 1 1\n",
       " line 3: text after the 1 records the first line announces"},
      {"fewer records than counted", "3\n0 2 0 0 0\n\n1 2 1 1 1\n\n",
       " line 5: the file ends after 2 of its 3 records"},
      {"count with a second field", "2 5\n",
       " line 1: expected the node count alone on the first line"},
      {"count beyond the file", "700000000\n0 2 0 0 0\n",
       " line 2: the file ends after 1 of its 700000000 records"},
      {"negative count", "-1\n", " line 1: the node count -1 is outside 0 to 2147483647"},
      {"count beyond 32 bits", "2147483648\n", " line 1: node count '2147483648' is out of range"},
      {"count that is no integer", "2.0\n",
       " line 1: node count '2.0' is not written as an integer"},
      {"empty file", "", ": the file is empty; its first line must hold the node count"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(readNodes(c.text), c.error) << c.name;
  }
}

TEST(MeshTextReader, AFieldThatDoesNotConvertIsNamedWithTheReason) {
  TemporaryDirectory dir;
  const std::string path = dir.file("edges.txt");
  writeFile(path, "1\n1.5 3e9 7.0 1e39 nan 1e400 abc +2\n");
  MeshTextReader reader;
  ASSERT_TRUE(reader.open(path));
  int64_t count = 0;
  ASSERT_TRUE(reader.readCount(kEdgeRecord, count));
  ASSERT_TRUE(reader.nextRecord(kEdgeRecord));
  int32_t whole = 0;
  float single = 0;
  double real = 0;
  const std::string line = path + " line 2: ";
  EXPECT_FALSE(reader.integerAt(0, whole));
  EXPECT_EQ(reader.error(), line + "edge id '1.5' is not a whole number");
  EXPECT_FALSE(reader.integerAt(1, whole));
  EXPECT_EQ(reader.error(), line + "first node '3e9' is out of range");
  EXPECT_FALSE(reader.integerAt(2, whole));
  EXPECT_EQ(reader.error(), line + "second node '7.0' is not written as an integer");
  EXPECT_FALSE(reader.floatAt(3, single));
  EXPECT_EQ(reader.error(), line + "edge kind '1e39' is out of range");
  EXPECT_FALSE(reader.realAt(4, real));
  EXPECT_EQ(reader.error(), line + "grain 1 'nan' is not a finite number");
  EXPECT_FALSE(reader.realAt(5, real));
  EXPECT_EQ(reader.error(), line + "grain 2 '1e400' is out of range");
  EXPECT_FALSE(reader.floatAt(6, single));
  EXPECT_EQ(reader.error(), line + "grain 3 'abc' is not a number");
  EXPECT_TRUE(reader.integerAt(7, whole));
  EXPECT_EQ(whole, 2);
  EXPECT_TRUE(reader.finish());
}

TEST(MeshTextReader, AHugeCountReservesNoMoreThanTheFileCanHold) {
  TemporaryDirectory dir;
  const std::string path = dir.file("nodes.txt");
  writeFile(path, "2147483647\n0 2 0 0 0\n1 2 1 1 1\n");
  MeshTextReader reader;
  ASSERT_TRUE(reader.open(path));
  int64_t count = 0;
  ASSERT_TRUE(reader.readCount(kNodeRecord, count));
  EXPECT_EQ(count, 2147483647);
  EXPECT_EQ(reader.recordsToReserve(kNodeRecord), 2u);
  ASSERT_TRUE(reader.nextRecord(kNodeRecord));
  EXPECT_EQ(reader.recordsToReserve(kNodeRecord), 1u);
}

TEST(MeshTextReader, NegativeZeroKeepsItsSign) {
  TemporaryDirectory dir;
  const std::string path = dir.file("nodes.txt");
  writeFile(path, "1\n0 2 -0 -0.0 +1\n");
  MeshTextReader reader;
  ASSERT_TRUE(reader.open(path));
  int64_t count = 0;
  ASSERT_TRUE(reader.readCount(kNodeRecord, count));
  ASSERT_TRUE(reader.nextRecord(kNodeRecord));
  float x = 1, z = 0;
  double y = 1;
  ASSERT_TRUE(reader.floatAt(2, x));
  ASSERT_TRUE(reader.realAt(3, y));
  ASSERT_TRUE(reader.floatAt(4, z));
  EXPECT_TRUE(std::signbit(x));
  EXPECT_TRUE(std::signbit(y));
  EXPECT_EQ(z, 1.0f);
}

TEST(MeshTextReader, WhatIsNoRegularFileIsRefusedAtOnce) {
  TemporaryDirectory dir;
  MeshTextReader reader;
  for (testsupport::NotAFile kind : testsupport::allNotAFiles()) {
    const std::string path = dir.file(testsupport::notAFileName(kind));
    ASSERT_TRUE(testsupport::makeNotAFile(kind, path));
    EXPECT_FALSE(reader.open(path));
    EXPECT_EQ(reader.error(),
              path + ": it is " + testsupport::notAFileText(kind) + ", not a regular file");
  }
  EXPECT_FALSE(reader.open(dir.file("missing")));
  EXPECT_EQ(reader.error(), dir.file("missing") + ": No such file or directory");
}

}  // namespace
}  // namespace meshing
}  // namespace Velmora
