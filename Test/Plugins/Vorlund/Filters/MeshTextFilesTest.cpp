/*
 * Writes short texts to a temporary file and passes them through MeshTextReader in its order of
 * use: open, readCount, then readNodes or readTriangles with that count. The outcome is gathered
 * in a ReadResult, from which the tests compare either the parsed values or the reason and the
 * number of records kept. A last test uses a file large enough to need several buffer loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Plugins/Vorlund/Filters/MeshTextFiles.h"
#include "TestSupport.h"

using namespace Velmora::MeshTextFiles;
using testsupport::TemporaryDirectory;

namespace {

// Reads text as a nodes file (nodes) or a triangles file, returning the reason of a refusal.
struct ReadResult {
  // False when the count line was refused; the records are then not attempted and read stays false
  // as well.
  bool counted = false;
  bool read = false;
  int64_t count = -1;
  // Filled by whichever step refused, the count or the records.
  std::string reason;
  std::vector<NodeRecord> nodes;
  std::vector<TriangleRecord> triangles;
};

ReadResult readText(const std::string& text, bool nodes) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("in.txt"), text);
  MeshTextReader reader;
  ReadResult result;
  // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not compile
  // in a function that returns one.
  EXPECT_TRUE(reader.open(dir.file("in.txt")));
  result.counted = reader.readCount(result.count, result.reason);
  if (result.counted) {
    result.read = nodes ? reader.readNodes(result.count, result.nodes, result.reason)
                        : reader.readTriangles(result.count, result.triangles, result.reason);
  }
  return result;
}

TEST(MeshTextReader, TakesFieldsByBlanks) {
  // Fields wider than their columns, tabs, a record over two lines, signs and exponents.
  const ReadResult r = readText(
      "3\n"
      "         0     12   1234567.5000   -0.2500   1.0000\n"
      "1\t2 +1.5e1\n 2 3\n"
      "2 13 .5 -0 1E-3",
      true);
  ASSERT_TRUE(r.read) << r.reason;
  ASSERT_EQ(r.nodes.size(), 3u);
  EXPECT_EQ(r.nodes[0].kind, 12);
  // The comparisons are exact. Floats near 1234567 are 0.125 apart, so 1234567.5 is held without
  // rounding.
  EXPECT_EQ(r.nodes[0].x, 1234567.5f);
  EXPECT_EQ(r.nodes[0].y, -0.25f);
  EXPECT_EQ(r.nodes[1].id, 1);
  EXPECT_EQ(r.nodes[1].x, 15.0f);
  EXPECT_EQ(r.nodes[1].z, 3.0f);
  EXPECT_EQ(r.nodes[2].x, 0.5f);
  // The text ends right after this field without a line break, so the end of the file has to close
  // a field as a blank does.
  EXPECT_EQ(r.nodes[2].z, 0.001f);

  const ReadResult t = readText("1\n 4 1 2 3 10 11 12 -1 +7\n", false);
  ASSERT_TRUE(t.read) << t.reason;
  ASSERT_EQ(t.triangles.size(), 1u);
  EXPECT_EQ(t.triangles[0].id, 4);
  EXPECT_EQ(t.triangles[0].nodes[2], 3);
  EXPECT_EQ(t.triangles[0].left, -1);
  EXPECT_EQ(t.triangles[0].right, 7);
}

struct RefusalCase {
  const char* name;
  std::string text;
  bool nodes;
  bool counted;  // the count line passed
  std::string reason;
  size_t kept;  // records read before the refusal
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class MeshTextReaderRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(MeshTextReaderRefusalTest, RefusesWithAReason) {
  const RefusalCase& c = GetParam();
  const ReadResult r = readText(c.text, c.nodes);
  EXPECT_EQ(r.counted, c.counted);
  EXPECT_FALSE(r.read);
  EXPECT_EQ(r.reason, c.reason);
  // A case fills one of the two vectors at most, so the sum is the number of records kept for
  // either kind of file.
  EXPECT_EQ(r.nodes.size() + r.triangles.size(), c.kept);
}

// A file that ends too early is told by how many whole records it holds, a malformed field by the
// zero-based number of its record. 2147483647 is the largest int32 and passes as a count, so that
// case is refused only when the records run out; 99999999999 is already refused at the count. An
// id of 2147483648 is one too large.
INSTANTIATE_TEST_SUITE_P(
    Files, MeshTextReaderRefusalTest,
    testing::Values(
        RefusalCase{"Empty", "", true, false, "is empty", 0},
        RefusalCase{"BlankOnly", " \n\t\n", true, false, "is empty", 0},
        RefusalCase{"NoCount", "nodes\n", true, false, "does not start with a record count", 0},
        RefusalCase{"NegativeCount", "-4\n", true, false, "has a negative record count (-4)", 0},
        RefusalCase{"HugeCount", "99999999999\n0 2 0 0 0\n", true, false,
                    "has a record count out of range (99999999999)", 0},
        RefusalCase{"CountAboveRecords", "10\n0 2 0 0 0\n1 2 1 1 1\n", true, true,
                    "holds 2 of its 10 node records", 2},
        RefusalCase{"LargestCountOfAShortFile", "2147483647\n0 2 0 0 0\n", true, true,
                    "holds 1 of its 2147483647 node records", 1},
        RefusalCase{"MissingCoordinateAtTheEnd", "2\n0 2 0 0 0\n1 2 1 1\n", true, true,
                    "holds 1 of its 2 node records", 1},
        RefusalCase{"GarbledCoordinate", "2\n0 2 0 0 0\n1 2 1,5 1 1\n", true, true,
                    "has a node record 1 that is not 'id kind x y z' in numbers", 1},
        RefusalCase{"IdBeyondInt32", "1\n2147483648 2 0 0 0\n", true, true,
                    "has a node record 0 that is not 'id kind x y z' in numbers", 0},
        RefusalCase{"ShortTriangles", "2\n0 1 2 3 0 1 2 5 -1\n", false, true,
                    "holds 1 of its 2 triangle records", 1},
        RefusalCase{"FloatInTriangle", "1\n0 1 2 3.0 0 1 2 5 -1\n", false, true,
                    "has a triangle record 0 that is not nine integers (id, three nodes, three "
                    "edges, two grains)",
                    0}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(MeshTextReader, FieldsAcrossBufferLoadsReadWhole) {
  // More than one read buffer of records, so that fields straddle the loads.
  std::string text = "200000\n";
  // Comes to about five million characters. The record length grows with the digits of i, so load
  // boundaries do not keep falling at the same place in a record.
  for (int i = 0; i < 200000; ++i) {
    text += std::to_string(i) + " 2 " + std::to_string(i) + ".25 -1.5 3\n";
  }
  const ReadResult r = readText(text, true);
  ASSERT_TRUE(r.read) << r.reason;
  ASSERT_EQ(r.nodes.size(), 200000u);
  for (int i = 0; i < 200000; ++i) {
    ASSERT_EQ(r.nodes[size_t(i)].id, i);
    // Exact as well: below 262144 floats are at most 1/64 apart, so i + 0.25 is not rounded.
    // ASSERT stops at the first mismatch instead of reporting thousands.
    ASSERT_EQ(r.nodes[size_t(i)].x, float(i) + 0.25f);
  }
}

}  // namespace
