#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "FileCases.h"
#include "FilterShellChecks.h"
#include "MeshTestSupport.h"
#include "Plugins/Tessaro/Filters/SMTempFile.h"
#include "Plugins/Tessaro/Filters/SMVtkPolyDataWriter.h"
#include "RecordingObserver.h"
#include "RecordingParameterWriter.h"
#include "TestSupport.h"

using Velmora::PipelineMessage;
using Velmora::SMTempFile;
using Velmora::SMVtkPolyDataWriter;

using testsupport::Alias;
using testsupport::bigEndian32;
using testsupport::floatBits;
using testsupport::NotAFile;

namespace {

// Packs the nodes one after another with no header or separator, so the writer can find their
// number from the file size alone.
std::string nodeRecords(const std::vector<meshtest::TempNode>& nodes) {
  std::string bytes;
  for (const meshtest::TempNode& n : nodes) {
    uint8_t record[SMTempFile::NodeRecordSize];
    const float position[3] = {n.x, n.y, n.z};
    SMTempFile::encodeNode(record, n.id, n.kind, position);
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  return bytes;
}

std::string triangleRecords(const std::vector<meshtest::TempTriangle>& triangles) {
  std::string bytes;
  for (const meshtest::TempTriangle& t : triangles) {
    uint8_t record[SMTempFile::TriangleRecordSize];
    SMTempFile::encodeTriangle(record, t.id, t.node, t.grain[0], t.grain[1]);
    bytes.append(reinterpret_cast<const char*>(record), sizeof record);
  }
  return bytes;
}

struct Written {
  int32_t condition = 0;
  std::string file;
  std::vector<std::string> statuses;
};

// Each run needs its own directory or overwrites the files of the one before, since the names are
// fixed. The observer is attached before execute so that it sees the first status, and it outlives
// the run because both end with this function.
Written writePolyData(const testsupport::TemporaryDirectory& dir, const std::string& nodes,
                      const std::string& triangles, bool binary, bool conformal) {
  testsupport::writeFile(dir.file("nodes.bin"), nodes);
  testsupport::writeFile(dir.file("triangles.bin"), triangles);
  SMVtkPolyDataWriter::Pointer writer = SMVtkPolyDataWriter::make();
  testsupport::RecordingObserver observer;
  writer->attachObserver(&observer);
  writer->setNodesFile(dir.file("nodes.bin"));
  writer->setTrianglesFile(dir.file("triangles.bin"));
  writer->setOutputVtkFile(dir.file("out.vtk"));
  writer->setWriteBinaryFile(binary);
  writer->setWriteConformalMesh(conformal);
  writer->execute();
  return {writer->errorCondition(), testsupport::readFile(dir.file("out.vtk")), observer.texts()};
}

// The coordinates are exact in binary, so the expected text depends only on the formatting.
// 0.0078125 lies halfway between two six-digit values, and the kind -1 shows that kinds are
// written as signed numbers.
const std::vector<meshtest::TempNode> kSevenNodes = {
    {0, 2, 0.0f, 0.0f, 0.0f}, {1, 2, 1.0f, 0.0f, 0.0f},  {2, 2, 0.0f, 1.0f, 0.0f},
    {3, 3, 0.0f, 0.0f, 1.0f}, {4, 2, 0.5f, 0.25f, 1.0f}, {5, -1, 1.5f, 2.0f, 0.0078125f},
    {6, 4, 3.0f, 0.0f, 2.5f}};
// The nodes 4, 5, 6 differ from one another, so the reversed copy of the triangle can be told from
// the first.
const std::vector<meshtest::TempTriangle> kOneTriangle = {{0, {4, 5, 6}, {7, 9}}};

const char* const kHeader =
    "# vtk DataFile Version 2.0\nData set from Velmora Surface Meshing Module\n";

TEST(SMVtkPolyDataWriter, AsciiNonConformal) {
  testsupport::TemporaryDirectory dir;
  const Written w =
      writePolyData(dir, nodeRecords(kSevenNodes), triangleRecords(kOneTriangle), false, false);
  ASSERT_EQ(w.condition, 0);
  // Without the conformal switch the triangle is written twice, once for each grain: 4 5 6 with
  // grain 7 and the reversed 6 5 4 with grain 9. "POLYGONS 2 8" counts two polygons and eight
  // integers, as each polygon is stored as its node count 3 and three indices. 0.0078125 is
  // rounded to the even digit, 0.007812.
  EXPECT_EQ(w.file, std::string(kHeader) +
                        "ASCII\nDATASET POLYDATA\nPOINTS 7 float\n"
                        "0.000000 0.000000 0.000000\n1.000000 0.000000 0.000000\n"
                        "0.000000 1.000000 0.000000\n0.000000 0.000000 1.000000\n"
                        "0.500000 0.250000 1.000000\n1.500000 2.000000 0.007812\n"
                        "3.000000 0.000000 2.500000\n"
                        "POLYGONS 2 8\n3 4 5 6\n3 6 5 4\n"
                        "\nCELL_DATA 2\nSCALARS GrainID int 1\nLOOKUP_TABLE default\n7\n9\n"
                        "\nPOINT_DATA 7\nSCALARS Node_Type int 1\nLOOKUP_TABLE default\n"
                        "2\n2\n2\n3\n2\n-1\n4\n\n");
  // The counts come from the file sizes: 7 nodes of 20 bytes are 140 bytes, one triangle is 24.
  const std::vector<std::string> statuses = {"Calc Node Count from Nodes.bin File: 7",
                                             "Calc Triangle Count from Triangles.bin File: 1",
                                             "Vtk PolyData File Writing Complete"};
  EXPECT_EQ(w.statuses, statuses);
}

TEST(SMVtkPolyDataWriter, BinaryLayouts) {
  const std::vector<meshtest::TempNode> nodes(kSevenNodes.begin(), kSevenNodes.begin() + 2);
  // The id 12 differs from the triangle's position 0, so the TriangleID section must come from the
  // record. The nodes 1, 0, 1 read the same backwards, so both copies have equal cells here; the
  // reversal itself is checked by the ASCII test.
  const std::vector<meshtest::TempTriangle> triangles = {{12, {1, 0, 1}, {-3, 5}}};
  std::string points;
  for (const meshtest::TempNode& n : nodes) {
    points += bigEndian32({floatBits(n.x), floatBits(n.y), floatBits(n.z)});
  }
  for (bool conformal : {true, false}) {
    SCOPED_TRACE(conformal ? "conformal" : "both sides");
    testsupport::TemporaryDirectory dir;
    const Written w =
        writePolyData(dir, nodeRecords(nodes), triangleRecords(triangles), true, conformal);
    ASSERT_EQ(w.condition, 0);
    // One side takes four integers, both sides eight, and these are the sizes in the POLYGONS line
    // below.
    const std::string cells =
        conformal ? bigEndian32({3, 1, 0, 1}) : bigEndian32({3, 1, 0, 1, 3, 1, 0, 1});
    // The conformal file keeps only the first grain of the pair. The cast turns -3 into its two's
    // complement pattern, 0xFFFFFFFD.
    const std::string grains =
        conformal ? bigEndian32({uint32_t(-3)}) : bigEndian32({uint32_t(-3), 5});
    const std::string ids = conformal ? bigEndian32({12}) : bigEndian32({12, 12});
    const std::string c = conformal ? "1" : "2";
    // The section TriangleID is part of the binary file only; the ASCII file expected above has
    // none. Each binary block is followed by a newline before the next keyword.
    EXPECT_EQ(w.file, std::string(kHeader) + "BINARY\nDATASET POLYDATA\nPOINTS 2 float\n" + points +
                          "POLYGONS " + c + " " + (conformal ? "4" : "8") + "\n" + cells +
                          "\nCELL_DATA " + c + "\nSCALARS GrainID int 1\nLOOKUP_TABLE default\n" +
                          grains + "\nSCALARS TriangleID int 1\nLOOKUP_TABLE default\n" + ids +
                          "\nPOINT_DATA 2\nSCALARS Node_Type int 1\nLOOKUP_TABLE default\n" +
                          bigEndian32({2, 2}) + "\n");
  }
}

// Empty files give the section headers with counts of 0; a partial last record is ignored.
TEST(SMVtkPolyDataWriter, EmptyAndPartialFiles) {
  testsupport::TemporaryDirectory dir;
  const Written empty = writePolyData(dir, "", "", false, true);
  ASSERT_EQ(empty.condition, 0);
  EXPECT_EQ(empty.file, std::string(kHeader) +
                            "ASCII\nDATASET POLYDATA\nPOINTS 0 float\nPOLYGONS 0 0\n"
                            "\nCELL_DATA 0\nSCALARS GrainID int 1\nLOOKUP_TABLE default\n"
                            "\nPOINT_DATA 0\nSCALARS Node_Type int 1\nLOOKUP_TABLE default\n\n");
  const std::vector<meshtest::TempNode> one(kSevenNodes.begin(), kSevenNodes.begin() + 1);
  // 20 bytes and the five of "extra" still make one node, and 23 bytes are one short of a triangle
  // record, so the triangle count is 0.
  const Written partial =
      writePolyData(dir, nodeRecords(one) + "extra", std::string(23, '\0'), false, true);
  ASSERT_EQ(partial.condition, 0);
  EXPECT_NE(partial.file.find("POINTS 1 float\n0.000000 0.000000 0.000000\nPOLYGONS 0 0\n"),
            std::string::npos);
}

// "%f" text without the process locale: to_chars against snprintf in the C locale, ties at the
// sixth decimal included.
TEST(SMVtkPolyDataWriter, FixedTextMatchesPrintf) {
  // Covers the sign of negative zero, a value that rounds to zero, a tie with a large whole part
  // (123456.789f is stored as 123456.7890625) and one close to the largest float.
  std::vector<float> values = {0.0f,        -0.0f,   0.0078125f, 0.5f,       1e-7f,
                               123456.789f, 3.4e38f, -2.5e-6f,   1.0f / 3.0f};
  // A fixed start value gives the same sequence in each run, so a failure can be repeated. The
  // unsigned arithmetic wraps at 32 bits by definition.
  uint32_t state = 12345;
  for (int i = 0; i < 2000; ++i) {
    state = state * 1664525u + 1013904223u;
    // Multiples of 1/128 = 0.0078125 have at most seven decimals, and an odd multiple ends in 5 at
    // the seventh, which is a tie. Numbers below 2000000 fit a float exactly and dividing by 128
    // keeps them exact, so no earlier rounding hides the tie.
    values.push_back(float(state % 2000000) / 128.0f);
  }
  std::vector<meshtest::TempNode> nodes;
  for (size_t i = 0; i < values.size(); ++i) {
    nodes.push_back({int32_t(i), 0, values[i], values[i], values[i]});
  }
  testsupport::TemporaryDirectory dir;
  const Written w = writePolyData(dir, nodeRecords(nodes), "", false, true);
  std::string expected;
  for (float v : values) {
    // The longest value, 3.4e38f, takes 39 digits, a point and six decimals, 46 characters, so
    // three of them with separators stay well below 400.
    char text[400];
    std::snprintf(text, sizeof text, "%f %f %f\n", v, v, v);
    expected += text;
  }
  // The first " float\n" ends the POINTS line, and 7 is its length, so begin is the first
  // character of the coordinates.
  const size_t begin = w.file.find(" float\n") + 7;
  EXPECT_EQ(w.file.substr(begin, expected.size()), expected);
}

struct ErrorCase {
  const char* name;
  bool nodes, triangles;  // whether each file exists
  const char* output;     // relative to the folder
  const char* text;       // message text before the quoted path
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

class SMVtkPolyDataWriterErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(SMVtkPolyDataWriterErrorTest, KeptAndBroadcast) {
  const ErrorCase& c = GetParam();
  testsupport::TemporaryDirectory dir;
  // Empty files are enough: they are valid input, so the only fault in a case is the file or
  // folder that it leaves out.
  if (c.nodes) testsupport::writeFile(dir.file("nodes.bin"), "");
  if (c.triangles) testsupport::writeFile(dir.file("triangles.bin"), "");
  SMVtkPolyDataWriter::Pointer writer = SMVtkPolyDataWriter::make();
  testsupport::RecordingObserver observer;
  writer->attachObserver(&observer);
  writer->setNodesFile(dir.file("nodes.bin"));
  writer->setTrianglesFile(dir.file("triangles.bin"));
  writer->setOutputVtkFile(dir.file(c.output));
  writer->execute();
  EXPECT_EQ(writer->errorCondition(), -1);
  // A failure must be reported once, not again by each function it passes on the way out. The
  // assertion also guards the index 0 below.
  ASSERT_EQ(writer->pipelineMessages().size(), 1u);
  const PipelineMessage& m = writer->pipelineMessages()[0];
  EXPECT_EQ(m.origin(), "Write VTK PolyData File");
  EXPECT_EQ(m.code(), -1);
  EXPECT_EQ(m.kind(), PipelineMessage::InputError);
  // rfind with position 0 matches only at the start. The rest of the message is the path in the
  // temporary folder, which changes between runs.
  EXPECT_EQ(m.text().rfind(c.text, 0), 0u) << m.text();
  ASSERT_EQ(observer.messagesOfKind(PipelineMessage::InputError).size(), 1u);
  EXPECT_EQ(observer.messagesOfKind(PipelineMessage::InputError)[0].text(), m.text());
}

// The last argument makes the case name part of the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SMVtkPolyDataWriterErrorTest,
    testing::Values(ErrorCase{"NoNodes", false, true, "out.vtk", "Error opening nodes file '"},
                    ErrorCase{"NoTriangles", true, false, "out.vtk",
                              "SMVtkPolyDataWriter: Error opening Triangles file '"},
                    ErrorCase{"NoOutputFolder", true, true, "missing/out.vtk",
                              "SMVtkPolyDataWriter: Error creating Triangles VTK Visualization '"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// An output that is one of the inputs, by its name, through "..", a hard link or a symbolic link,
// is refused by Preflight and execute before anything is written, naming both parameters; the
// inputs keep their bytes.
TEST(SMVtkPolyDataWriter, OutputOverAnInputIsRefused) {
  for (const char* input : {"nodes.bin", "triangles.bin"}) {
    for (Alias alias : testsupport::allAliases()) {
      SCOPED_TRACE(std::string(input) + " by " + testsupport::aliasName(alias));
      testsupport::TemporaryDirectory dir;
      const std::string nodes = nodeRecords(kSevenNodes);
      const std::string triangles = triangleRecords(kOneTriangle);
      testsupport::writeFile(dir.file("nodes.bin"), nodes);
      testsupport::writeFile(dir.file("triangles.bin"), triangles);
      const bool linked = alias == Alias::HardLink || alias == Alias::SymbolicLink;
      const std::string output =
          testsupport::makeAlias(alias, dir.file(input), linked ? dir.file("out.vtk") : "");
      ASSERT_FALSE(output.empty());
      const std::vector<std::string> entries = testsupport::folderEntries(dir.path());
      const std::string role = input[0] == 'n' ? "NodesFile" : "TrianglesFile";
      const std::string expected = "OutputVtkFile '" + output + "' is the same file as " + role +
                                   " '" + dir.file(input) + "'; an output may not replace an input";
      for (bool preflight : {true, false}) {
        SMVtkPolyDataWriter::Pointer writer = SMVtkPolyDataWriter::make();
        testsupport::RecordingObserver observer;
        writer->attachObserver(&observer);
        writer->setNodesFile(dir.file("nodes.bin"));
        writer->setTrianglesFile(dir.file("triangles.bin"));
        writer->setOutputVtkFile(output);
        preflight ? writer->Preflight() : writer->execute();
        EXPECT_EQ(writer->errorCondition(), -1);
        ASSERT_EQ(writer->pipelineMessages().size(), 1u);
        EXPECT_EQ(writer->pipelineMessages()[0].text(), expected);
        EXPECT_EQ(observer.texts(),
                  preflight ? std::vector<std::string>{} : std::vector<std::string>{expected});
      }
      EXPECT_EQ(testsupport::readFile(dir.file("nodes.bin")), nodes);
      EXPECT_EQ(testsupport::readFile(dir.file("triangles.bin")), triangles);
      EXPECT_EQ(testsupport::folderEntries(dir.path()), entries);
    }
  }
}

// An input or output that is a FIFO or a folder is refused by Preflight and by execute, which
// ends within the time limit instead of waiting on the FIFO.
TEST(SMVtkPolyDataWriter, PathsThatAreNoFilesAreRefusedAtOnce) {
  struct Case {
    const char* path;
    NotAFile kind;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"nodes.bin", NotAFile::Fifo, "NodesFile '@/nodes.bin' is a FIFO, not a regular file"},
      {"triangles.bin", NotAFile::Directory,
       "TrianglesFile '@/triangles.bin' is a directory, not a regular file"},
      {"out.vtk", NotAFile::Fifo, "OutputVtkFile '@/out.vtk' is a FIFO; an output must be a file"},
      {"out.vtk", NotAFile::Directory,
       "OutputVtkFile '@/out.vtk' is a directory; an output must be a file"}};
  for (const Case& c : cases) {
    testsupport::TemporaryDirectory dir;
    std::string expected = c.message;
    expected.replace(expected.find('@'), 1, dir.path());
    SCOPED_TRACE(expected);
    testsupport::writeFile(dir.file("nodes.bin"), nodeRecords(kSevenNodes));
    testsupport::writeFile(dir.file("triangles.bin"), triangleRecords(kOneTriangle));
    std::remove(dir.file(c.path).c_str());
    ASSERT_TRUE(testsupport::makeNotAFile(c.kind, dir.file(c.path)));
    SMVtkPolyDataWriter::Pointer writer = SMVtkPolyDataWriter::make();
    writer->setNodesFile(dir.file("nodes.bin"));
    writer->setTrianglesFile(dir.file("triangles.bin"));
    writer->setOutputVtkFile(dir.file("out.vtk"));
    writer->Preflight();
    EXPECT_EQ(writer->errorCondition(), -1);
    ASSERT_EQ(writer->pipelineMessages().size(), 1u);
    EXPECT_EQ(writer->pipelineMessages()[0].text(), expected);
    const std::vector<std::string> entries = testsupport::folderEntries(dir.path());
    SMVtkPolyDataWriter& w = *writer;
    const int status = testsupport::runInChild(
        [&w, &expected]() {
          w.execute();
          return w.errorCondition() == -1 && w.pipelineMessages().back().text() == expected ? 0 : 1;
        },
        30);
    EXPECT_EQ(status, 0) << "-1: execute blocked or crashed; 1: another outcome";
    EXPECT_EQ(testsupport::folderEntries(dir.path()), entries);
  }
}

// A write that fails (the disk is full: a file-size limit) leaves the earlier output with its
// bytes and no temporary file; a complete write replaces it.
TEST(SMVtkPolyDataWriter, FailedWriteKeepsTheEarlierOutput) {
  testsupport::TemporaryDirectory dir;
  const std::string earlier = "the earlier output\n";
  testsupport::writeFile(dir.file("out.vtk"), earlier);
  const std::vector<std::string> entries = {"nodes.bin", "out.vtk", "triangles.bin"};
  {
    testsupport::FileSizeLimit full(300);
    ASSERT_TRUE(full.active());
    const Written w =
        writePolyData(dir, nodeRecords(kSevenNodes), triangleRecords(kOneTriangle), false, true);
    EXPECT_EQ(w.condition, -1);
  }
  EXPECT_EQ(testsupport::readFile(dir.file("out.vtk")), earlier);
  EXPECT_EQ(testsupport::folderEntries(dir.path()), entries);
  const Written w =
      writePolyData(dir, nodeRecords(kSevenNodes), triangleRecords(kOneTriangle), false, true);
  EXPECT_EQ(w.condition, 0);
  EXPECT_NE(w.file.find("POINTS 7 float"), std::string::npos);
  EXPECT_EQ(testsupport::folderEntries(dir.path()), entries);
}

TEST(SMVtkPolyDataWriter, TagsAndParameters) {
  SMVtkPolyDataWriter::Pointer writer = SMVtkPolyDataWriter::make();
  EXPECT_EQ(writer->classTag(), "SMVtkPolyDataWriter");
  EXPECT_TRUE(writer->isKindOf("SMVtkPolyDataWriter"));
  EXPECT_FALSE(writer->isKindOf("AbstractFilter"));
  EXPECT_EQ(writer->filterGroup(), "Surface_Meshing");
  EXPECT_EQ(writer->filterLabel(), "Write VTK PolyData File");
  // The defaults are read before a setter runs: ASCII output and one polygon for each triangle.
  EXPECT_FALSE(writer->WriteBinaryFile());
  EXPECT_TRUE(writer->WriteConformalMesh());
  testsupport::expectDeclaredParameters(
      *writer, {{"Nodes File", "NodesFile", 3, "string"},
                {"Triangles File", "TrianglesFile", 3, "string"},
                {"Output Vtk File", "OutputVtkFile", 5, "string"},
                {"Write Binary Vtk File", "WriteBinaryFile", 7, "bool"},
                {"Write Conformal Mesh", "WriteConformalMesh", 7, "bool"}});

  // Texts through the writer's text entry, the switches as 0 or 1 through its integer entry.
  using Kind = testsupport::RecordingParameterWriter::ValueKind;
  writer->setNodesFile("n.bin");
  writer->setTrianglesFile("t.bin");
  writer->setOutputVtkFile("o.vtk");
  // Both switches are set to the opposite of their defaults, so a setter without effect would show
  // in the written values.
  writer->setWriteBinaryFile(true);
  writer->setWriteConformalMesh(false);
  testsupport::RecordingParameterWriter parameters;
  writer->writeFilterParameters(&parameters);
  std::vector<std::string> written;
  for (const auto& e : parameters.entries()) {
    // The "#" marks values that came through the integer entry. A switch sent as the text "1"
    // would give "WriteBinaryFile=1" and fail the comparison, which also checks the order of the
    // calls.
    written.push_back(e.key + "=" +
                      (e.kind == Kind::Text ? e.textValue : "#" + std::to_string(e.integerValue)));
  }
  EXPECT_EQ(written, (std::vector<std::string>{"NodesFile=n.bin", "TrianglesFile=t.bin",
                                               "OutputVtkFile=o.vtk", "WriteBinaryFile=#1",
                                               "WriteConformalMesh=#0"}));
}

}  // namespace
