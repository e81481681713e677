#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Plugins/Vorlund/Filters/MeshTextFiles.h"
#include "TestSupport.h"

using namespace Velmora::MeshTextFiles;
using testsupport::TemporaryDirectory;
using Velmora::meshing::MeshTextReader;

namespace {

// Reads text as a nodes file (nodes) or a triangles file, returning the error of a refusal with
// the path left out.
struct ReadResult {
  bool counted = false;
  bool read = false;
  std::string error;
  std::vector<NodeRecord> nodes;
  std::vector<TriangleRecord> triangles;
};

ReadResult readText(const std::string& text, bool nodes) {
  TemporaryDirectory dir;
  const std::string path = dir.file("in.txt");
  testsupport::writeFile(path, text);
  MeshTextReader reader;
  ReadResult result;
  EXPECT_TRUE(reader.open(path));
  int64_t count = 0;
  result.counted = reader.readCount(
      nodes ? Velmora::meshing::kNodeRecord : Velmora::meshing::kTriangleRecord, count);
  if (result.counted) {
    result.read = nodes ? readNodes(reader, count, result.nodes, result.error)
                        : readTriangles(reader, count, result.triangles, result.error);
  } else {
    result.error = reader.error();
  }
  if (result.error.rfind(path, 0) == 0) {
    result.error.erase(0, path.size());
  }
  return result;
}

TEST(MeshTextFiles, EachRecordIsReadFromItsOwnLine) {
  // Fields wider than their columns, tabs, carriage returns, blank lines, signs and exponents,
  // and a last line without its line feed.
  const ReadResult r = readText(
      "\n3\r\n"
      "         0     12   1234567.5000   -0.2500   1.0000\n"
      "\n"
      "1\t2 +1.5e1\t 2 3\r\n"
      "2 13 .5 -0 1E-3",
      true);
  ASSERT_TRUE(r.read) << r.error;
  ASSERT_EQ(r.nodes.size(), 3u);
  EXPECT_EQ(r.nodes[0].kind, 12);
  EXPECT_EQ(r.nodes[0].x, 1234567.5f);
  EXPECT_EQ(r.nodes[0].y, -0.25f);
  EXPECT_EQ(r.nodes[1].id, 1);
  EXPECT_EQ(r.nodes[1].x, 15.0f);
  EXPECT_EQ(r.nodes[1].z, 3.0f);
  EXPECT_EQ(r.nodes[2].x, 0.5f);
  EXPECT_EQ(r.nodes[2].z, 0.001f);

  const ReadResult t = readText("1\n 4 1 2 3 10 11 12 -1 +7\n\n\n", false);
  ASSERT_TRUE(t.read) << t.error;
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
  std::string error;  // without the path
  size_t kept;        // records read before the refusal
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class MeshTextFilesRefusalTest : public testing::TestWithParam<RefusalCase> {};

TEST_P(MeshTextFilesRefusalTest, RefusesWithTheLineAndTheReason) {
  const RefusalCase& c = GetParam();
  const ReadResult r = readText(c.text, c.nodes);
  EXPECT_FALSE(r.read);
  EXPECT_EQ(r.error, c.error);
  EXPECT_EQ(r.nodes.size() + r.triangles.size(), c.kept);
}

const char* const kNodeFields = "expected a node as id, type, x, y, z: 5 fields, not ";
const char* const kTriangleFields =
    "expected a triangle as id, three node ids, three edge ids and two grain labels: 9 fields, "
    "not ";

INSTANTIATE_TEST_SUITE_P(
    Files, MeshTextFilesRefusalTest,
    testing::Values(RefusalCase{"Empty", "", true,
                                ": the file is empty; its first line must hold the node count", 0},
                    RefusalCase{"NoCount", "nodes\n", true,
                                " line 1: node count 'nodes' is not a number", 0},
                    RefusalCase{"NegativeCount", "-4\n", true,
                                " line 1: the node count -4 is outside 0 to 2147483647", 0},
                    RefusalCase{"CountAboveRecords", "10\n0 2 0 0 0\n1 2 1 1 1\n", true,
                                " line 3: the file ends after 2 of its 10 records", 2},
                    RefusalCase{"ExtraFieldsOnANode", "2\n0 2 0 0 0 9 9\n1 2 1 1 1\n", true,
                                std::string(" line 2: ") + kNodeFields + "7", 0},
                    RefusalCase{"MissingCoordinate", "2\n0 2 0 0 0\n1 2 1 1\n", true,
                                std::string(" line 3: ") + kNodeFields + "4", 1},
                    RefusalCase{"NodeOverTwoLines", "1\n0 2 0\n0 0\n", true,
                                std::string(" line 2: ") + kNodeFields + "3", 0},
                    RefusalCase{"TextAfterTheNodes", "1\n0 2 0 0 0\n\n1 2 1 1 1\n", true,
                                " line 4: text after the 1 records the first line announces", 1},
                    RefusalCase{"GarbledCoordinate", "2\n0 2 0 0 0\n1 2 1,5 1 1\n", true,
                                " line 3: x '1,5' is not a number", 1},
                    RefusalCase{"IdBeyondInt32", "1\n2147483648 2 0 0 0\n", true,
                                " line 2: node id '2147483648' is out of range", 0},
                    RefusalCase{"ExtraFieldsOnATriangle", "1\n0 1 2 3 0 1 2 5 -1 4\n", false,
                                std::string(" line 2: ") + kTriangleFields + "10", 0},
                    RefusalCase{"ShortTriangles", "2\n0 1 2 3 0 1 2 5 -1\n", false,
                                " line 2: the file ends after 1 of its 2 records", 1},
                    RefusalCase{"FractionInTriangle", "1\n0 1 2 3.5 0 1 2 5 -1\n", false,
                                " line 2: node 3 '3.5' is not a whole number", 0},
                    RefusalCase{"TextAfterTheTriangles", "0\nend\n", false,
                                " line 2: text after the 0 records the first line announces", 0}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST(MeshTextFiles, RecordsAcrossBufferLoadsReadWhole) {
  // More than one read buffer of records, so that lines straddle the loads.
  std::string text = "200000\n";
  for (int i = 0; i < 200000; ++i) {
    text += std::to_string(i) + " 2 " + std::to_string(i) + ".25 -1.5 3\n";
  }
  const ReadResult r = readText(text, true);
  ASSERT_TRUE(r.read) << r.error;
  ASSERT_EQ(r.nodes.size(), 200000u);
  for (int i = 0; i < 200000; ++i) {
    ASSERT_EQ(r.nodes[size_t(i)].id, i);
    ASSERT_EQ(r.nodes[size_t(i)].x, float(i) + 0.25f);
  }
}

}  // namespace
