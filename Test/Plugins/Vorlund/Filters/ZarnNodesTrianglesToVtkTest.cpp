#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FilterShellChecks.h"
#include "MeshFixtures.h"
#include "Plugins/Vorlund/Filters/ZarnNodesTrianglesToVtk.h"
#include "RecordingObserver.h"
#include "RecordingParameterWriter.h"
#include "TestSupport.h"

using testsupport::bigEndian32;
using testsupport::floatBits;
using testsupport::TemporaryDirectory;
using Velmora::PipelineMessage;
using Velmora::ZarnNodesTrianglesToVtk;

namespace {

// Seven nodes and one triangle (nodes 4, 5, 6; grains 7 and 9).
const char* const kNodes =
    "7\n"
    "         0      2      0.0000   0.0000   0.0000\n"
    "         1      2      1.0000   0.0000   0.0000\n"
    "         2      3      0.0000   1.0000   0.0000\n"
    "         3      4      0.0000   0.0000   1.0000\n"
    "         4     12      0.5000   0.2500  -1.5000\n"
    "         5     13      2.0000   0.5000   1.0000\n"
    "         6     14      1.0000   3.0000   0.1250\n";
// The 11 is the triangle's id and 0, 1, 2 are its edges. An id that differs from the record's
// position, 0, lets the binary test tell which of the two is written as TriangleID.
const char* const kTriangles =
    "1\n"
    "        11             4          5          6             0          1          2        7 "
    "    9\n";

// The filter pointer stays empty until convert fills it, and output holds the raw bytes of the
// written file.
struct Conversion {
  ZarnNodesTrianglesToVtk::Pointer filter;
  testsupport::RecordingObserver observer;
  std::string output;
};

// Sets every parameter before execute. The output is read back whatever the outcome, so readFile
// also gets paths at which a failed run has left no file.
void convert(Conversion& run, const std::string& nodes, const std::string& triangles,
             const std::string& output, bool binary, bool conformal) {
  run.filter = ZarnNodesTrianglesToVtk::make();
  run.filter->setNodesFile(nodes);
  run.filter->setTrianglesFile(triangles);
  run.filter->setOutputVtkFile(output);
  run.filter->setWriteBinaryFile(binary);
  run.filter->setWriteConformalMesh(conformal);
  run.filter->attachObserver(&run.observer);
  run.filter->execute();
  // A device such as /dev/full is not read back (it never ends).
  if (output.rfind("/dev/", 0) != 0) {
    // Calling rfind with position 0 can match only at the start of the string, so the condition is
    // a plain prefix test.
    run.output = testsupport::readFile(output);
  }
}

TEST(ZarnNodesTrianglesToVtk, TagsParametersAndTheirOrder) {
  ZarnNodesTrianglesToVtk::Pointer filter = ZarnNodesTrianglesToVtk::make();
  testsupport::expectFilterIdentity(*filter, "ZarnNodesTrianglesToVtk", "ZarnNodesTrianglesToStl",
                                    "Surface_Meshing", "Zarn Nodes&Triangles To Vtk");
  // Pins the defaults: ASCII output, with each triangle written once.
  EXPECT_FALSE(filter->WriteBinaryFile());
  EXPECT_TRUE(filter->WriteConformalMesh());
  ASSERT_NO_FATAL_FAILURE(testsupport::expectDeclaredParameters(
      *filter, {{"Nodes File", "NodesFile", 3, "string"},
                {"Triangles File", "TrianglesFile", 3, "string"},
                {"Output Vtk File", "OutputVtkFile", 5, "string"},
                {"Write Binary Vtk File", "WriteBinaryFile", 7, "bool"},
                {"Write Conformal Mesh", "WriteConformalMesh", 7, "bool"}}));
  const char* const keys[] = {"NodesFile", "TrianglesFile", "OutputVtkFile", "WriteBinaryFile",
                              "WriteConformalMesh"};
  // Only the binary switch is changed. The conformal one keeps its default of true, so both
  // entries are expected as 1 below, one from the setter and one from the default.
  filter->setWriteBinaryFile(true);
  testsupport::RecordingParameterWriter writer;
  filter->writeFilterParameters(&writer);
  EXPECT_EQ(writer.keys(), std::vector<std::string>(std::begin(keys), std::end(keys)));
  using Kind = testsupport::RecordingParameterWriter::ValueKind;
  EXPECT_EQ(writer.entries()[0].kind, Kind::Text);
  // The bool parameters reach the writer as integers, not as text.
  EXPECT_EQ(writer.entries()[3].kind, Kind::Integer);
  EXPECT_EQ(writer.entries()[3].integerValue, 1);
  EXPECT_EQ(writer.entries()[4].integerValue, 1);
}

// The paths name files that do not exist, yet the first case passes: the checks reject unset paths
// only, and an absent file shows up later, when it is opened.
TEST(ZarnNodesTrianglesToVtk, ChecksEachPathInOrder) {
  struct Case {
    bool nodes, triangles, output;
    int32_t condition;
    std::vector<int32_t> codes;
  };
  // The messages come in the order triangles, nodes, output, and the condition keeps the code of
  // the last failed check. With all three unset the codes are -1001, -1002, -1003 and the
  // condition is -1003.
  const Case cases[] = {{true, true, true, 0, {}},
                        {true, true, false, -1003, {-1003}},
                        {false, true, true, -1002, {-1002}},
                        {false, false, false, -1003, {-1001, -1002, -1003}}};
  TemporaryDirectory dir;
  for (const Case& c : cases) {
    // Each faulty case runs through Preflight and through execute, which have to report the same
    // codes.
    for (bool preflight : {true, false}) {
      ZarnNodesTrianglesToVtk::Pointer filter = ZarnNodesTrianglesToVtk::make();
      filter->setNodesFile(c.nodes ? dir.file("missing-nodes.txt") : "");
      filter->setTrianglesFile(c.triangles ? dir.file("missing-triangles.txt") : "");
      filter->setOutputVtkFile(c.output ? dir.file("out.vtk") : "");
      if (preflight) {
        filter->Preflight();
      } else if (c.condition < 0) {
        filter->execute();
      } else {
        // With all paths set, execute would go on to open the absent files and fail with another
        // error, so that pairing is left out.
        continue;
      }
      EXPECT_EQ(filter->errorCondition(), c.condition);
      std::vector<int32_t> codes;
      for (const PipelineMessage& m : filter->pipelineMessages()) {
        codes.push_back(m.code());
        EXPECT_EQ(m.origin(), "Zarn Nodes&Triangles To Vtk");
      }
      EXPECT_EQ(codes, c.codes);
    }
  }
  EXPECT_FALSE(testsupport::fileExists(dir.file("out.vtk")));
  ZarnNodesTrianglesToVtk::Pointer texts = ZarnNodesTrianglesToVtk::make();
  texts->checkInputs();
  // An assertion rather than an expectation, as the three lines after it index into the list.
  ASSERT_EQ(texts->pipelineMessages().size(), 3u);
  EXPECT_EQ(texts->pipelineMessages()[0].text(), "Triangles file is not set correctly");
  EXPECT_EQ(texts->pipelineMessages()[1].text(), "Nodes file is not set correctly");
  EXPECT_EQ(texts->pipelineMessages()[2].text(), "Vtk Output file is Not set correctly");
}

// With the conformal switch off, the triangle is written for grain 7 as 4 5 6 and again for grain
// 9 as 6 5 4, so each copy carries one of the two grains.
TEST(ZarnNodesTrianglesToVtk, AsciiWithEveryTriangleTwice) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("nodes.txt"), kNodes);
  testsupport::writeFile(dir.file("triangles.txt"), kTriangles);
  Conversion run;
  convert(run, dir.file("nodes.txt"), dir.file("triangles.txt"), dir.file("out.vtk"), false, false);
  EXPECT_EQ(run.filter->errorCondition(), 0);
  // In "POLYGONS 2 8" the 8 counts all integers that follow: two polygons of one length and three
  // node indices each. CELL_DATA has one value per written polygon, hence 2, while POINT_DATA has
  // one per node. The ASCII form has no TriangleID array.
  EXPECT_EQ(run.output,
            "# vtk DataFile Version 2.0\n"
            "Data set from Velmora Surface Meshing Module\n"
            "ASCII\n"
            "DATASET POLYDATA\n"
            "POINTS 7 float\n"
            "0.000000 0.000000 0.000000\n"
            "1.000000 0.000000 0.000000\n"
            "0.000000 1.000000 0.000000\n"
            "0.000000 0.000000 1.000000\n"
            "0.500000 0.250000 -1.500000\n"
            "2.000000 0.500000 1.000000\n"
            "1.000000 3.000000 0.125000\n"
            "POLYGONS 2 8\n"
            "3 4 5 6\n"
            "3 6 5 4\n"
            "\n"
            "CELL_DATA 2\n"
            "SCALARS GrainID int 1\n"
            "LOOKUP_TABLE default\n"
            "7\n"
            "9\n"
            "\n"
            "POINT_DATA 7\n"
            "SCALARS Node_Type int 1\n"
            "LOOKUP_TABLE default\n"
            "2\n2\n3\n4\n12\n13\n14\n"
            "\n");
  // The whole list is compared, so a further status or a changed order fails as well.
  EXPECT_EQ(run.observer.texts(),
            (std::vector<std::string>{
                "Node Count from " + dir.file("nodes.txt") + " File: 7",
                "Triangle Count from " + dir.file("triangles.txt") + " File: 1", "Complete"}));
}

TEST(ZarnNodesTrianglesToVtk, BinaryIsBigEndianWithTriangleIds) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("nodes.txt"), kNodes);
  testsupport::writeFile(dir.file("triangles.txt"), kTriangles);
  Conversion run;
  convert(run, dir.file("nodes.txt"), dir.file("triangles.txt"), dir.file("out.vtk"), true, true);
  EXPECT_EQ(run.filter->errorCondition(), 0);
  // These values are exact in binary floating point, so the bit patterns compared below do not
  // depend on how the text was rounded.
  const float points[7][3] = {
      {0, 0, 0},    {1, 0, 0},     {0, 1, 0}, {0, 0, 1}, {0.5f, 0.25f, -1.5f},
      {2, 0.5f, 1}, {1, 3, 0.125f}};
  std::string expected =
      "# vtk DataFile Version 2.0\n"
      "Data set from Velmora Surface Meshing Module\n"
      "BINARY\n"
      "DATASET POLYDATA\n"
      "POINTS 7 float\n";
  // The legacy binary format stores its numbers big-endian, whatever the byte order of the
  // machine.
  for (const auto& p : points) {
    expected += bigEndian32({floatBits(p[0]), floatBits(p[1]), floatBits(p[2])});
  }
  // One polygon takes 1 + 3 = 4 integers. In conformal mode just the first grain, 7, is written
  // and grain 9 does not appear. Each binary block is followed by a newline, which puts the next
  // keyword at the start of a line.
  expected += "POLYGONS 1 4\n" + bigEndian32({3, 4, 5, 6}) +
              "\nCELL_DATA 1\nSCALARS GrainID int 1\nLOOKUP_TABLE default\n" + bigEndian32({7}) +
              "\nSCALARS TriangleID int 1\nLOOKUP_TABLE default\n" + bigEndian32({11}) +
              "\nPOINT_DATA 7\nSCALARS Node_Type int 1\nLOOKUP_TABLE default\n" +
              bigEndian32({2, 2, 3, 4, 12, 13, 14}) + "\n";
  EXPECT_EQ(run.output, expected);
}

struct FailureCase {
  const char* name;
  std::string nodes;      // text of the nodes file; "-" for no file
  std::string triangles;  // likewise
  std::string message;    // with NODES and TRIANGLES for the paths
  int statuses;           // count statuses sent before the failure
};

// Gives gtest a readable case name to print in place of the raw bytes of the struct.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

// Works on its own copy of the text, so the parameter shared by both passes of the test keeps its
// placeholders.
std::string withPaths(std::string text, const std::string& nodes, const std::string& triangles) {
  for (const auto& [key, value] :
       {std::pair{std::string("NODES"), nodes}, std::pair{std::string("TRIANGLES"), triangles}}) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      text.replace(at, key.size(), value);
      // Resumes after the inserted path, so a path that itself contains the key is not expanded
      // again without end. In "The nodes file 'NODES' is empty" the key is at 16; with a path of
      // 20 characters the search goes on from 36.
      at += value.size();
    }
  }
  return text;
}

class ZarnNodesTrianglesToVtkFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ZarnNodesTrianglesToVtkFailureTest, BadInputEndsTheRunBeforeAnyOutput) {
  const FailureCase& c = GetParam();
  TemporaryDirectory dir;
  const std::string nodes = dir.file("nodes.txt");
  const std::string triangles = dir.file("triangles.txt");
  // Leaving the file out tests the failure to open it, which has a different message from an empty
  // file.
  if (c.nodes != "-") {
    testsupport::writeFile(nodes, c.nodes);
  }
  if (c.triangles != "-") {
    testsupport::writeFile(triangles, c.triangles);
  }
  // The format matters only once writing begins, so both passes must fail in the same way.
  for (bool binary : {false, true}) {
    Conversion run;
    convert(run, nodes, triangles, dir.file("out.vtk"), binary, false);
    EXPECT_EQ(run.filter->errorCondition(), -1);
    // The count statuses are not kept in this list, so the error is its single entry even when
    // both counts were reported first.
    ASSERT_EQ(run.filter->pipelineMessages().size(), 1u);
    const PipelineMessage& m = run.filter->pipelineMessages()[0];
    EXPECT_EQ(m.text(), withPaths(c.message, nodes, triangles));
    EXPECT_EQ(m.code(), -666);
    EXPECT_EQ(m.kind(), PipelineMessage::InputError);
    EXPECT_EQ(m.origin(), "Zarn Nodes&Triangles To Vtk");
    // The input error itself is not sent to the observer: with 0 statuses expected, the observer
    // must have received nothing at all.
    EXPECT_EQ(run.observer.messages().size(), size_t(c.statuses));
    EXPECT_FALSE(testsupport::fileExists(dir.file("out.vtk")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ZarnNodesTrianglesToVtkFailureTest,
    testing::Values(
        FailureCase{"NoNodesFile", "-", kTriangles,
                    "Error opening nodes file 'NODES': No such file or directory", 0},
        FailureCase{"NoTrianglesFile", kNodes, "-",
                    ": Error opening Triangles file 'TRIANGLES': No such file or directory", 1},
        FailureCase{"EmptyNodes", "", kTriangles,
                    "NODES: the file is empty; its first line must hold the node count", 0},
        FailureCase{"NegativeTriangleCount", kNodes, "-1\n",
                    "TRIANGLES line 1: the triangle count -1 is outside 0 to 2147483647", 1},
        FailureCase{"FewerNodesThanCounted", "10\n0 2 0 0 0\n1 2 1 0 0\n2 2 0 1 0\n", kTriangles,
                    "NODES line 4: the file ends after 3 of its 10 records", 2},
        FailureCase{"GarbledTriangle", kNodes, "1\n0 4 5 6 0 1 2 7 x\n",
                    "TRIANGLES line 2: right grain 'x' is not a number", 2},
        FailureCase{"NodeIdBeyondTheNodes", "3\n0 2 0 0 0\n1 2 1 0 0\n2 2 0 1 0\n", kTriangles,
                    "Triangle record 0 of 'TRIANGLES' names node 4, which is not among the 3 "
                    "node records of 'NODES'",
                    2},
        FailureCase{"NegativeNodeId", kNodes, "1\n0 -1 5 6 0 1 2 7 9\n",
                    "Triangle record 0 of 'TRIANGLES' names node -1, which is not among the 7 "
                    "node records of 'NODES'",
                    2}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(ZarnNodesTrianglesToVtk, OutputThatCannotBeCreatedOrWrittenFails) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("nodes.txt"), kNodes);
  testsupport::writeFile(dir.file("triangles.txt"), kTriangles);
  struct Case {
    std::string output, text;
  };
  std::vector<Case> outputs = {
      {dir.file("no/such/folder/out.vtk"), ": Error creating Triangles VTK Visualization '" +
                                               dir.file("no/such/folder/out.vtk") +
                                               "': No such file or directory"}};
  if (testsupport::fileExists("/dev/full")) {
    outputs.push_back({"/dev/full", ": Error writing Triangles VTK Visualization '/dev/full'"});
  }
  for (const auto& [output, text] : outputs) {
    Conversion run;
    convert(run, dir.file("nodes.txt"), dir.file("triangles.txt"), output, false, true);
    EXPECT_EQ(run.filter->errorCondition(), -1);
    ASSERT_EQ(run.filter->pipelineMessages().size(), 1u);
    EXPECT_EQ(run.filter->pipelineMessages()[0].text(), text);
    EXPECT_EQ(run.observer.texts().back(),
              "Triangle Count from " + dir.file("triangles.txt") + " File: 1");
  }
  if (testsupport::fileExists("/dev/full")) {
    EXPECT_TRUE(testsupport::fileExists("/dev/full"));
  }
}

// VTK's legacy reader reads the converted mesher output in all four modes: the points, cells,
// grain and triangle-id cell data and node kinds are those of the text files.
TEST(ZarnNodesTrianglesToVtk, VtkReaderReadsEveryMode) {
  if (!testsupport::vtkPythonAvailable()) {
    GTEST_SKIP() << "VTK's Python module is not installed";
  }
  TemporaryDirectory dir;
  const meshtest::MeshRun mesh =
      meshtest::meshVolume(meshtest::voronoiVolume(12, 8, 4, true), dir.path(), 0.5f);
  ASSERT_EQ(mesh.result.status, 0);
  // Prints what the reader found in a fixed order: sizes, points, cells, cell arrays, point
  // arrays. The expected text below is built in the same order. ReadAllScalarsOn is needed because
  // the reader otherwise keeps one scalar array per section, and the binary file has both GrainID
  // and TriangleID for its cells.
  const char* const script =
      "import sys, vtk\n"
      "r = vtk.vtkPolyDataReader(); r.SetFileName(sys.argv[1])\n"
      "r.ReadAllScalarsOn(); r.Update(); o = r.GetOutput()\n"
      "print('points', o.GetNumberOfPoints(), 'polys', o.GetNumberOfPolys())\n"
      "for i in range(o.GetNumberOfPoints()): print('p', *('%.6f' % c for c in o.GetPoint(i)))\n"
      "ids = vtk.vtkIdList(); polys = o.GetPolys(); polys.InitTraversal()\n"
      "while polys.GetNextCell(ids): print('c', *(ids.GetId(k) for k in "
      "range(ids.GetNumberOfIds())))\n"
      "for data in (o.GetCellData(), o.GetPointData()):\n"
      "    for a in range(data.GetNumberOfArrays()):\n"
      "        arr = data.GetArray(a)\n"
      "        print('a', arr.GetName(), *(int(arr.GetTuple1(t)) for t in "
      "range(arr.GetNumberOfTuples())))\n";
  for (bool binary : {false, true}) {
    for (bool conformal : {true, false}) {
      SCOPED_TRACE(std::string(binary ? "binary" : "ascii") + (conformal ? " conformal" : ""));
      Conversion run;
      // All four modes write to the same path, so each run also has to replace the file of the run
      // before.
      const std::string output = dir.file("mesh.vtk");
      convert(run, mesh.nodesFile, mesh.trianglesFile, output, binary, conformal);
      ASSERT_EQ(run.filter->errorCondition(), 0);
      std::ostringstream expected;
      const size_t cells = mesh.mesh.triangles.size() * (conformal ? 1 : 2);
      expected << "points " << mesh.mesh.nodes.size() << " polys " << cells << "\n";
      char line[128];
      for (const meshtest::Node& node : mesh.mesh.nodes) {
        // The coordinates pass through float because the file stores floats. The double 100.1
        // prints as 100.100000, but as a float it is about 100.0999985 and prints as 100.099998.
        std::snprintf(line, sizeof(line), "p %.6f %.6f %.6f\n", double(float(node.x)),
                      double(float(node.y)), double(float(node.z)));
        expected << line;
      }
      std::ostringstream grains, triangleIds, kinds;
      for (const meshtest::Triangle& t : mesh.mesh.triangles) {
        expected << "c " << t.nodes[0] << " " << t.nodes[1] << " " << t.nodes[2] << "\n";
        grains << " " << t.left;
        triangleIds << " " << t.id;
        // The reversed copy comes directly after its triangle, not in a second block at the end.
        // It takes the right grain but repeats the triangle id, so the three streams stay in step
        // with the cells.
        if (!conformal) {
          expected << "c " << t.nodes[2] << " " << t.nodes[1] << " " << t.nodes[0] << "\n";
          grains << " " << t.right;
          triangleIds << " " << t.id;
        }
      }
      // Nodes are not doubled along with the triangles, so there is one kind per node in all
      // modes.
      for (const meshtest::Node& node : mesh.mesh.nodes) {
        kinds << " " << node.kind;
      }
      expected << "a GrainID" << grains.str() << "\n";
      // TriangleID is expected from binary files only, and between the two other arrays because
      // the script prints cell data before point data.
      if (binary) {
        expected << "a TriangleID" << triangleIds.str() << "\n";
      }
      expected << "a Node_Type" << kinds.str() << "\n";
      std::string read;
      ASSERT_TRUE(meshtest::runPython(script, {output}, &read)) << read;
      // One comparison of the full text covers counts, order and values together, so an extra
      // array or cell fails too.
      EXPECT_EQ(read, expected.str());
    }
  }
}

}  // namespace
