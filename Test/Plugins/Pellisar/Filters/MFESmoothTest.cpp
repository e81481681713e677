#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <fstream>
#include <locale>
#include <sstream>

#include "FileCases.h"
#include "PellisarFixtures.h"
#include "Plugins/Pellisar/Filters/MFEMesh.h"
#include "Plugins/Pellisar/Filters/MFESmooth.h"
#include "TestSupport.h"

namespace Velmora {
namespace {

using testsupport::fileExists;
using testsupport::readFile;
using testsupport::TemporaryDirectory;
using testsupport::writeFile;

// Two triangles on the unit square at z = 0.5 with a lifted middle node.
const char* const SquareNodes =
    "5\n0 2 0 0 0.5\n1 2 1 0 0.5\n2 2 1 1 0.5\n3 2 0 1 0.5\n4 2 0.5 0.5 0.5\n";
// A count, then id, three node ids and further fields per line. Each of the four triangles joins
// one side of the square to the middle node 4, so together they cover the square once.
const char* const SquareTriangles =
    "4\n0 0 1 4 0 0 0 1 2\n1 1 2 4 0 0 0 1 2\n2 2 3 4 0 0 0 1 2\n3 3 0 4 0 0 0 1 2\n";
// One edge, between nodes 0 and 1. The reader needs the id, both nodes and the kind after them; a
// line that stops there is accepted too, as the layout test shows with "0 0 1 3".
const char* const SquareEdges = "1\n0 0 1 2 1 2 0 0\n";

// Holds copies of what the tests look at, because the engine itself is gone once runOnTexts
// returns.
struct RunResult {
  // 0 after a complete run, -1 after a failed one.
  int status;
  std::string error;
  std::string console;
  // The solver's iteration counts, one entry per step, so step s is at index s - 1.
  std::vector<int> iterations;
};

// Runs the engine on texts written to files in dir (a null text leaves its file absent).
RunResult runOnTexts(const TemporaryDirectory& dir, const char* nodes, const char* triangles,
                     const char* edges, int steps, bool tripleLines,
                     const std::string& output = "") {
  const std::string names[3] = {dir.file("nodes.txt"), dir.file("triangles.txt"),
                                dir.file("edges.txt")};
  const char* texts[3] = {nodes, triangles, edges};
  for (int i = 0; i < 3; ++i) {
    // Null and an empty text are different cases: null leaves no file to open, while an empty text
    // creates a file of zero bytes, which gets its own message.
    if (texts[i] != nullptr) {
      writeFile(names[i], texts[i]);
    }
  }
  // The engine keeps its default verbosity here, since the console tests compare what it prints.
  MFESmooth engine;
  // Google Test allows one capture of stdout at a time, so each start needs its matching
  // GetCapturedStdout before another one begins.
  testing::internal::CaptureStdout();
  const int status = engine.smooth(names[0], names[1], names[2], steps, true, true, true,
                                   tripleLines, output.empty() ? dir.file("out.txt") : output);
  // The members of a braced list are evaluated from left to right. Fetching the captured text also
  // ends the capture, whether the run succeeded or not.
  return RunResult{status, engine.errorMessage(), testing::internal::GetCapturedStdout(),
                   engine.solverIterations()};
}

struct BadInputCase {
  // Becomes the last part of the test's name, so it must be unique among the cases and made of
  // letters, digits or underscores.
  const char* name;
  const char* nodes;
  const char* triangles;
  const char* edges;
  const char* message;  // part of the error message, which is also printed
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.name; }

class MFESmoothBadInput : public ::testing::TestWithParam<BadInputCase> {};

// The error must be a single line without its own line end, and that same line must stand in the
// console. A failed run must also leave no output file behind.
TEST_P(MFESmoothBadInput, EndsWithMinusOneAndOneClearLine) {
  const BadInputCase& c = GetParam();
  TemporaryDirectory dir;
  // Triple lines are on so that an absent edges file counts as an error, and there is at least one
  // step because ForceNotFinite fails only when forces are computed.
  const RunResult run = runOnTexts(dir, c.nodes, c.triangles, c.edges, 3, true);
  EXPECT_EQ(run.status, -1);
  EXPECT_NE(run.error.find(c.message), std::string::npos) << run.error;
  EXPECT_EQ(run.error.find('\n'), std::string::npos);
  EXPECT_NE(run.console.find(run.error + "\n"), std::string::npos) << run.console;
  EXPECT_FALSE(fileExists(dir.file("out.txt")));
}

const std::string LongLine = "1\n0 2 0 0 " + std::string(size_t(1) << 21, '1') + "\n";
// Variables of one source file are initialised in the order of their definitions, so this must
// stay below LongLine. The pointer remains valid because the string is const and lives as long as
// the program.
const char* const LongLineText = LongLine.c_str();

INSTANTIATE_TEST_SUITE_P(
    Cases, MFESmoothBadInput,
    ::testing::Values(
        BadInputCase{"NoNodesFile", nullptr, SquareTriangles, SquareEdges,
                     "Cannot open the nodes file"},
        BadInputCase{"NoTrianglesFile", SquareNodes, nullptr, SquareEdges,
                     "Cannot open the triangles file"},
        BadInputCase{"NoEdgesFile", SquareNodes, SquareTriangles, nullptr,
                     "You have asked to Smooth Triple Lines but have not provided an Edges file."},
        BadInputCase{"EmptyNodesFile", "", SquareTriangles, SquareEdges,
                     "nodes.txt: the file is "
                     "empty"},
        BadInputCase{"CountNotANumber", "five\n", SquareTriangles, SquareEdges,
                     "nodes.txt line 1: node count 'five' is not a number"},
        BadInputCase{"CountBeyond32Bits", "99999999999\n0 2 0 0 0\n", SquareTriangles, SquareEdges,
                     "node count '99999999999' is out of range"},
        BadInputCase{"NegativeCount", "-5\n", SquareTriangles, SquareEdges,
                     "the node count -5 is outside 0 to 2147483647"},
        BadInputCase{"HugeCount", "2000000000\n0 2 0 0 0\n", SquareTriangles, SquareEdges,
                     "the node count 2000000000 is too large"},
        BadInputCase{"HugeTriangleCount", SquareNodes, "1000000\n0 0 1 2 0 0 0 1 2\n", SquareEdges,
                     "the file ends after 1 of its 1000000 records"},
        BadInputCase{"HugeEdgeCount", SquareNodes, SquareTriangles, "99999\n0 0 1 3 0 0 0 0\n",
                     "the file ends after 1 of its 99999 records"},
        BadInputCase{"ShortNodesFile", "2\n0 2 0.0000 1.0000 0.0000\n", SquareTriangles,
                     SquareEdges, "the file ends after 1 of its 2 records"},
        BadInputCase{"NoNodes", "0\n", "0\n", "0\n", "the mesh has no nodes"},
        BadInputCase{"GarbledNode", "2\n0 2 0 1 0\n1 2 0 x 0\n", "0\n", "0\n",
                     "nodes.txt line 3: y 'x' is not a number"},
        BadInputCase{"TwoSigns", "2\n0 2 0 1 0\n1 2 0 +-1 0\n", "0\n", "0\n",
                     "nodes.txt line 3: y '+-1' is not a number"},
        BadInputCase{"MissingCoordinate", "2\n0 2 0 1 0\n1 2 0 1\n      \n", "0\n", "0\n",
                     "line 3: expected a node as id, type, x, y, z: 5 fields, not 4"},
        BadInputCase{"ExtraField", "1\n0 2 0 1 0 7\n", "0\n", "0\n",
                     "line 2: expected a node as id, type, x, y, z: 5 fields, not 6"},
        BadInputCase{"CoordinateNotFinite", "1\n0 2 0 inf 0\n", "0\n", "0\n",
                     "line 2: y 'inf' is not a finite number"},
        BadInputCase{"CoordinateOutOfRange", "1\n0 2 0 1 -1e400\n", "0\n", "0\n",
                     "line 2: z '-1e400' is out of range"},
        BadInputCase{"NodeIdOutOfRange", "1\n99999999999 2 0 1 0\n", "0\n", "0\n",
                     "line 2: node id '99999999999' is out of range"},
        BadInputCase{"NodeTypeNotWhole", "1\n0 2.5 0 1 0\n", "0\n", "0\n",
                     "line 2: node type '2.5' is not a whole number"},
        BadInputCase{"TextAfterTheNodes", "1\n0 2 0 1 0\n\n1 2 1 1 0\n", "0\n", "0\n",
                     "nodes.txt line 4: text after the 1 records the first line announces"},
        BadInputCase{"NodesOutOfOrder", "2\n0 2 0 1 0\n2 2 0 1 0\n", "0\n", "0\n",
                     "line 3: node id 2 where 1 was expected"},
        BadInputCase{"TriangleNodeOutOfRange", SquareNodes, "1\n0 0 1 5 0 0 0 1 2\n", SquareEdges,
                     "triangles.txt line 2: node id 5 is outside 0 to 4"},
        BadInputCase{"NegativeTriangleNode", SquareNodes, "1\n0 0 -1 2 0 0 0 1 2\n", SquareEdges,
                     "node id -1 is outside 0 to 4"},
        BadInputCase{"ShortTriangle", SquareNodes, "1\n0 0 1 2 0 0 0 1      \n", SquareEdges,
                     "line 2: expected a triangle as id, three node ids, three edge ids and two "
                     "grain labels: 9 fields, not 8"},
        BadInputCase{"LongTriangle", SquareNodes, "1\n0 0 1 2 0 0 0 1 2 3\n", SquareEdges,
                     "triangles.txt line 2: expected a triangle"},
        BadInputCase{"TriangleLabelOutOfRange", SquareNodes, "1\n0 0 1 2 0 0 0 1 3000000000\n",
                     SquareEdges, "triangles.txt line 2: right grain '3000000000' is out of range"},
        BadInputCase{"ShortTrianglesFile", SquareNodes, "2\n0 0 1 2 0 0 0 1 2                   \n",
                     SquareEdges, "the file ends after 1 of its 2 records"},
        BadInputCase{"TextAfterTheTriangles", SquareNodes, "1\n0 0 1 2 0 0 0 1 2\n0 0\n",
                     SquareEdges, "triangles.txt line 3: text after the 1 records"},
        BadInputCase{"EdgeNodeOutOfRange", SquareNodes, SquareTriangles, "1\n0 0 9 3 0 0 0 0\n",
                     "edges.txt line 2: node id 9 is outside 0 to 4"},
        BadInputCase{"EdgeWithoutKind", SquareNodes, SquareTriangles, "1\n0 0 1            \n",
                     "edges.txt line 2: expected an edge"},
        // Every edge line holds its four grain values too.
        BadInputCase{"EdgeWithoutGrains", SquareNodes, SquareTriangles, "1\n0 0 1 3        \n",
                     "edges.txt line 2: expected an edge as id, two node ids, kind and four grain "
                     "ids: 8 fields, not 4"},
        BadInputCase{"LongEdge", SquareNodes, SquareTriangles, "1\n0 0 1 3 1 2 3 4 5\n",
                     "edges.txt line 2: expected an edge as id, two node ids, kind and four grain "
                     "ids: 8 fields, not 9"},
        BadInputCase{"EdgeKindNotANumber", SquareNodes, SquareTriangles, "1\n0 0 1 x 1 2 3 4\n",
                     "edges.txt line 2: edge kind 'x' is not a number"},
        BadInputCase{"TextAfterTheEdges", SquareNodes, SquareTriangles,
                     "1\n0 0 1 3 1 2 0 0\n1 1 2 3 1 2 0 0",
                     "edges.txt line 3: text after the 1 records"},
        BadInputCase{"LineTooLong", LongLineText, SquareTriangles, SquareEdges,
                     "line 2: the line is longer than"},
        BadInputCase{"NoPositiveY", "2\n0 2 0 0 0\n1 2 1 -1 0\n", "0\n", "0\n",
                     "The largest y coordinate of the mesh is 0; the time step needs it above 0."},
        // 10 / y overflows below about 5.6e-308.
        BadInputCase{"TimeStepNotFinite", "2\n0 2 0 0 0\n1 2 1 3e-308 0\n", "0\n", "0\n",
                     "The largest y coordinate of the mesh is 3e-308; the time step 10 / 3e-308 * "
                     "0.00004 is not a finite number."},
        // The triangle's area overflows, and with it its quality and forces.
        BadInputCase{"ForceNotFinite", "3\n0 2 0 1e200 0\n1 2 1e200 0 0\n2 2 0 0 1e200\n",
                     "1\n0 0 1 2 0 0 0 1 2\n", "0\n",
                     "Step 1: the force on node 0 is not finite."}),
    [](const ::testing::TestParamInfo<BadInputCase>& info) { return info.param.name; });

// An input that is no file is refused when it is opened, saying what it is, without waiting on
// a FIFO (the run is in a child with a time limit).
TEST(MFESmooth, AnInputThatIsNoFileSaysWhatItIs) {
  using testsupport::NotAFile;
  const struct {
    int input;  // 0 nodes, 1 triangles, 2 edges
    const char* kind;
    const char* file;
  } cases[] = {
      {0, "a directory", "nodes"}, {0, "a character device", "nodes"},
      {1, "a FIFO", "triangles"},  {2, "a directory", "edges"},
      {2, "a FIFO", "edges"},
  };
  for (const auto& c : cases) {
    TemporaryDirectory dir;
    std::string paths[3] = {dir.file("nodes.txt"), dir.file("triangles.txt"),
                            dir.file("edges.txt")};
    const char* texts[3] = {SquareNodes, SquareTriangles, SquareEdges};
    const std::string kind = c.kind;
    for (int i = 0; i < 3; ++i) {
      if (i != c.input) {
        writeFile(paths[i], texts[i]);
      } else if (kind == "a character device") {
        paths[i] = "/dev/null";
      } else {
        ASSERT_TRUE(testsupport::makeNotAFile(
            kind == "a FIFO" ? NotAFile::Fifo : NotAFile::Directory, paths[i]));
      }
    }
    const int status = testsupport::runInChild(
        [&]() {
          MFESmooth engine;
          engine.setVerbose(false);
          const int result = engine.smooth(paths[0], paths[1], paths[2], 1, true, true, true, true,
                                           dir.file("out.txt"));
          writeFile(dir.file("error.txt"), engine.errorMessage());
          return result == -1 && engine.errorConcernsFile() ? 0 : 1;
        },
        30);
    EXPECT_EQ(status, 0) << c.kind << " (-1: the run hung)";
    EXPECT_EQ(readFile(dir.file("error.txt")), std::string("Cannot open the ") + c.file +
                                                   " file: " + paths[c.input] + ": it is " +
                                                   c.kind + ", not a regular file");
    EXPECT_FALSE(fileExists(dir.file("out.txt")));
  }
}

TEST(MFESmooth, ReadsLineEndsBlankLinesAndTheSmoothedLayout) {
  TemporaryDirectory dir;
  const RunResult run = runOnTexts(
      dir,
      "5\r\n\r\n     \t0\t2\t0\t0\t+0.5\r\n1 2 1 0 0.5\n2 2 1 1 0.5\n3 2 0 1 0.5\n4 2 0.5 0.5 0.5",
      SquareTriangles, "1\n0 0 1 3 1 2 3 0\n\n \t\r\n\n", 0, true);
  ASSERT_EQ(run.status, 0) << run.error;
  EXPECT_EQ(readFile(dir.file("out.txt")),
            "5\n     \t0\t2\t0.000000\t0.000000\t0.500000\n"
            "     \t1\t2\t1.000000\t0.000000\t0.500000\n"
            "     \t2\t2\t1.000000\t1.000000\t0.500000\n"
            "     \t3\t2\t0.000000\t1.000000\t0.500000\n"
            "     \t4\t2\t0.500000\t0.500000\t0.500000\n");
}

// With zero steps no "Update loop" block stands between the model dimensions and the closing
// lines. The comparison is exact, so it also fixes the blanks at line ends and the order of
// reading: nodes, edges, then triangles.
TEST(MFESmooth, ConsoleOfARunWithoutSteps) {
  TemporaryDirectory dir;
  const RunResult run = runOnTexts(dir, SquareNodes, SquareTriangles, SquareEdges, 0, true);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.console,
            "Number of nodes: 5\nNumber of triangles: 4\n\n"
            "reading nodes \nend reading nodes\n"
            "reading edges \nNumber of edges = 1\n... completed 1st reading edges\n"
            "reading triangles: \nend reading triangles\n"
            "Model Dimensions as Min, Max: \nX (0): 0 1\nY (1): 0 1\nZ (2): 0.5 0.5\n"
            "Finished the smoothing \n"
            "You can combine the nodes and triangles to do further analysis or smoothing\n"
            "Look for " +
                dir.file("out.txt") + "\n");
}

// The four right isosceles triangles of the square (quality 1 + sqrt 2, smallest angle 45
// degrees), all of whose nodes lie on the box and so stay: every step measures the same.
TEST(MFESmooth, ConsoleOfEachStep) {
  // The @ marks the place of the rolling average, the one figure in the block that changes with
  // the step; the loop below fills it in.
  const std::string squareStep =
      "Maximum circularity quality ... 2.41421   - high is bad, low is good\n"
      "Rolling Average circularity quality ... @\n"
      "Average circularity quality ... 2.41421\n"
      "Smallest min. dihedral angle ... 45   - low is bad, high is good\n"
      "Average min. dihedral angle ... 45\n"
      "Largest min. dihedral angle ... 45\n\n";
  // A fifth triangle on three points of a line: an infinite quality, an angle of 0 and no force.
  const std::string collinearStep =
      "Maximum circularity quality ... inf   - high is bad, low is good\n"
      "Rolling Average circularity quality ... @\n"
      "Average circularity quality ... inf\n"
      "Smallest min. dihedral angle ... 0   - low is bad, high is good\n"
      "Average min. dihedral angle ... 36\n"
      "Largest min. dihedral angle ... 45\n\n";
  // strchr finds the end of the count line, so the result is a new count, the old node lines and
  // one more node. Node 5 at (0.5, 0, 0.5) lies halfway along the side from node 0 to node 1.
  const std::string withCollinear =
      std::string("6") + std::strchr(SquareNodes, '\n') + "5 2 0.5 0 0.5\n";
  // Built in the same way. Triangle 4 uses nodes 0, 5 and 1, all on the line y = 0, so its area is
  // zero. Its angle of 0 brings the average down to (4 * 45 + 0) / 5 = 36, and its infinite
  // quality makes the average quality infinite.
  const std::string collinearTriangles =
      std::string("5") + std::strchr(SquareTriangles, '\n') + "4 0 5 1 0 0 0 1 2\n";
  const struct {
    const char* name;
    std::string nodes, triangles;
    // Eleven steps for the square reach one step past the ten at which the rolling average still
    // prints 10.
    int steps;
    // The warning is printed anew in each step, between the "Update loop" line and the iteration
    // count; it is empty when none is expected.
    std::string warning, step;
  } cases[] = {
      {"square", SquareNodes, SquareTriangles, 11, "", squareStep},
      {"collinear", withCollinear, collinearTriangles, 1, "Warning, tri no. 4 has Q= inf\n",
       collinearStep},
  };
  for (const auto& c : cases) {
    TemporaryDirectory dir;
    const RunResult run =
        runOnTexts(dir, c.nodes.c_str(), c.triangles.c_str(), SquareEdges, c.steps, true);
    ASSERT_EQ(run.status, 0) << run.error;
    // This must stop the test on a mismatch, because the loop below indexes the vector by step.
    ASSERT_EQ(run.iterations.size(), size_t(c.steps));
    std::string steps;
    for (int s = 1; s <= c.steps; ++s) {
      // A copy, so the marker is still in the template for the next step.
      std::string block = c.step;
      // The rolling average stays 10 until ten steps are in its window.
      block.replace(block.find('@'), 1, s <= 10 ? "10" : "2.41421");
      // The iteration count is taken from the engine's own record. The test thus checks that the
      // printed and the recorded counts agree, without fixing how fast the solver converges.
      steps += "Update loop: " + std::to_string(s) + "\n" + c.warning +
               std::to_string(run.iterations[size_t(s - 1)]) + " iterations ... \n" + block;
    }
    const size_t first = run.console.find("Update loop: 1\n");
    const size_t last = run.console.find("Finished the smoothing \n");
    // substr throws when its start is npos, so both positions must be known to exist before the
    // cut.
    ASSERT_NE(first, std::string::npos) << c.name;
    ASSERT_NE(last, std::string::npos) << c.name;
    EXPECT_EQ(run.console.substr(first, last - first), steps) << c.name;
  }
}

// A child process whose address space may grow by 24 MiB only, too little for the system of
// 400,000 nodes: the run ends with -1 and a message instead of an exception out of the engine.
TEST(MFESmooth, AMeshTooLargeForMemoryEndsTheRun) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer takes its memory outside the limit";
#else
  TemporaryDirectory dir;
  const size_t nodes = 400000;
  std::string text = std::to_string(nodes) + "\n";
  // The nodes all share the point (0, 1, 0); a y above 0 is needed to get past the time step
  // check. With no triangles in the mesh, its size comes from the nodes alone.
  for (size_t n = 0; n < nodes; ++n) {
    text += std::to_string(n) + " 2 0 1 0\n";
  }
  writeFile(dir.file("nodes.txt"), text);
  writeFile(dir.file("triangles.txt"), "0\n");
  text = std::string();
  const std::string output = dir.file("out.txt");
  // Runs only in the child that EXPECT_EXIT starts. In the test program itself the lowered limit
  // would stay in force for the tests that follow.
  auto child = [&]() {
    std::ifstream statm("/proc/self/statm");
    // The first field of statm is the size of the whole address space in pages, which is the
    // quantity RLIMIT_AS bounds.
    uint64_t pages = 0;
    statm >> pages;
    // Measured from the present size, because the child starts with the test program's own
    // mappings. The 24 MiB are 25,165,824 bytes, of which the coordinates alone need 400,000 * 3 *
    // 8 = 9,600,000.
    const rlim_t limit = rlim_t(pages * uint64_t(sysconf(_SC_PAGESIZE)) + (uint64_t(24) << 20));
    const struct rlimit address = {limit, limit};
    setrlimit(RLIMIT_AS, &address);
    MFESmooth engine;
    engine.setVerbose(false);
    const int status = engine.smooth(dir.file("nodes.txt"), dir.file("triangles.txt"), "", 1, true,
                                     true, true, false, output);
    // Running out of memory is not counted as a file error, although the message names the nodes
    // file. The failures in UnwritableOutputsEndTheRun are the opposite case.
    const bool reported =
        status == -1 && !engine.errorConcernsFile() &&
        engine.errorMessage() == "Not enough memory to smooth the mesh of " + dir.file("nodes.txt");
    // Failed expectations in the child would not reach the parent, so the exit code carries the
    // verdict. _exit ends the process without running destructors or exit handlers, which leaves
    // the temporary folder to the parent.
    _exit(reported && !fileExists(output) ? 0 : 1);
  };
  EXPECT_EXIT(child(), ::testing::ExitedWithCode(0), "");
#endif
}

// The coordinates are compared exactly although the output has only six decimals, so the fixture's
// coordinates must be numbers that six decimals can hold.
TEST(MFESmooth, ZeroStepsGiveTheInputBackAndAreStableOnTheirOutput) {
  TemporaryDirectory dir;
  const VoxelFaceMesh mesh = PellisarFixtures::threeGrainMesh(6, 0.25, 0.05);
  const PellisarFixtures::MeshPaths paths = PellisarFixtures::writeMesh(mesh, dir.path());
  MFESmooth engine;
  engine.setVerbose(false);
  ASSERT_EQ(engine.smooth(paths.nodes, paths.triangles, paths.edges, 0, true, true, true, true,
                          dir.file("once.txt")),
            0);
  const auto input = PellisarFixtures::readNodeRecords(paths.nodes);
  const auto output = PellisarFixtures::readNodeRecords(dir.file("once.txt"));
  ASSERT_EQ(input.size(), mesh.nodeCount());
  ASSERT_EQ(output.size(), input.size());
  for (size_t n = 0; n < input.size(); ++n) {
    EXPECT_EQ(output[n].id, input[n].id);
    EXPECT_EQ(output[n].type, input[n].type);
    EXPECT_EQ(output[n].x, input[n].x);
    EXPECT_EQ(output[n].y, input[n].y);
    EXPECT_EQ(output[n].z, input[n].z);
  }
  // The same engine object runs again, now on its own output. Equal bytes show that reading and
  // writing back changes neither values nor layout, and that nothing from the first run leaks into
  // the second.
  ASSERT_EQ(engine.smooth(dir.file("once.txt"), paths.triangles, paths.edges, 0, true, true, true,
                          true, dir.file("twice.txt")),
            0);
  EXPECT_EQ(readFile(dir.file("twice.txt")), readFile(dir.file("once.txt")));
}

// Checks the effect of the smoothing rather than exact positions: nodes on the outer surface stay,
// enough others move, and the total area goes down.
TEST(MFESmooth, SmoothingShrinksTheSurfaceAndKeepsFixedNodes) {
  TemporaryDirectory dir;
  const VoxelFaceMesh mesh = PellisarFixtures::threeGrainMesh(10, 1.0, 0.2, 40.0);
  const PellisarFixtures::MeshPaths paths = PellisarFixtures::writeMesh(mesh, dir.path());
  MFESmooth engine;
  engine.setVerbose(false);
  ASSERT_EQ(engine.smooth(paths.nodes, paths.triangles, paths.edges, 20, true, true, true, true,
                          dir.file("smoothed.txt")),
            0)
      << engine.errorMessage();
  ASSERT_EQ(engine.solverIterations().size(), 20u);
  for (int iterations : engine.solverIterations()) {
    EXPECT_GT(iterations, 0);
  }
  const auto input = PellisarFixtures::readNodeRecords(paths.nodes);
  const auto output = PellisarFixtures::readNodeRecords(dir.file("smoothed.txt"));
  ASSERT_EQ(output.size(), input.size());
  // Both meshes get their coordinates from the text files, so the areas differ through the
  // smoothing and not through rounding in one of them. The triangles are the same in both.
  MFEMesh before = PellisarFixtures::toEngineMesh(mesh);
  MFEMesh after = before;
  size_t moved = 0;
  for (size_t n = 0; n < input.size(); ++n) {
    const double in[3] = {input[n].x, input[n].y, input[n].z};
    const double out[3] = {output[n].x, output[n].y, output[n].z};
    // A type above the offset marks a node of the outer surface. Surface nodes are held in this
    // run, so their three coordinates must come back unchanged.
    const bool onBox = input[n].type > MFEMesh::SurfaceKindOffset;
    for (int k = 0; k < 3; ++k) {
      // The coordinates are stored as x, y, z of one node after another, so axis k of node n is at
      // 3n + k.
      before.coordinates[3 * n + size_t(k)] = in[k];
      after.coordinates[3 * n + size_t(k)] = out[k];
      if (onBox) {
        EXPECT_EQ(out[k], in[k]) << "surface node " << n;
      }
    }
    moved += (out[0] != in[0] || out[1] != in[1] || out[2] != in[2]) ? 1 : 0;
  }
  EXPECT_GT(moved, 20u);
  EXPECT_LT(PellisarFixtures::surfaceArea(after), PellisarFixtures::surfaceArea(before));
}

TEST(MFESmooth, SnapshotNamesFromTheOutputPath) {
  const struct {
    const char* path;
    // For a path that names no file the other two results are not checked.
    bool valid;
    const char* base;
    // True only when the name has a further part between base and extension, as in "nodes.v2.txt".
    // Dots in folder names, a leading dot, doubled dots and a dot at the end do not count.
    bool multipleDots;
  } cases[] = {
      {"/out/smoothed.txt", true, "/out/smoothed", false},
      {"./out/n.txt", true, "./out/n", false},
      {"/home/u/.cache/n.txt", true, "/home/u/.cache/n", false},
      {"/run.2/nodes.txt", true, "/run.2/nodes", false},
      {"nodes", true, "nodes", false},
      {"dir/nodes.v2.txt", true, "dir/nodes", true},
      {"dir/nodes..txt.", true, "dir/nodes", false},
      {"dir/.hidden.txt", true, "dir/.hidden", false},
      {"dir/", false, "", false},
      {"dir/..", false, "", false},
      {"...", false, "", false},
      {"", false, "", false},
  };
  for (const auto& c : cases) {
    std::string base;
    // Starts as true so that a call which leaves the flag untouched fails on the rows that expect
    // false.
    bool multipleDots = true;
    // The base keeps the folder and is cut within the file name only: "/run.2/nodes.txt" gives
    // "/run.2/nodes", and "dir/nodes.v2.txt" gives "dir/nodes".
    EXPECT_EQ(MFESmooth::snapshotBaseName(c.path, base, multipleDots), c.valid) << c.path;
    if (c.valid) {
      EXPECT_EQ(base, c.base) << c.path;
      EXPECT_EQ(multipleDots, c.multipleDots) << c.path;
    }
  }
}

// Nine steps write no snapshot, 25 write those of steps 10 and 20, and 10 write one at the last
// step. The cases share a folder, so their output names must differ or one case could pass on
// another's files.
TEST(MFESmooth, SnapshotsEveryTenthStep) {
  TemporaryDirectory dir;
  const VoxelFaceMesh mesh = PellisarFixtures::threeGrainMesh(5, 1.0, 0.1);
  const PellisarFixtures::MeshPaths paths = PellisarFixtures::writeMesh(mesh, dir.path());
  const struct {
    int steps;
    const char* output;
    std::vector<const char*> snapshots;
    bool warning;
  } cases[] = {
      {9, "few.txt", {}, false},
      {25, "smoothed.txt", {"smoothed_10.inp", "smoothed_20.inp"}, false},
      {10, "run.v2.txt", {"run_10.inp"}, true},
  };
  for (const auto& c : cases) {
    MFESmooth engine;
    testing::internal::CaptureStdout();
    const int status = engine.smooth(paths.nodes, paths.triangles, paths.edges, c.steps, true, true,
                                     true, true, dir.file(c.output));
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << engine.errorMessage();
    EXPECT_TRUE(fileExists(dir.file(c.output)));
    for (const char* snapshot : c.snapshots) {
      EXPECT_TRUE(fileExists(dir.file(snapshot))) << snapshot;
    }
    EXPECT_FALSE(fileExists(dir.file("smoothed_30.inp")));
    EXPECT_FALSE(fileExists(dir.file("few_0.inp")));
    // The odd dot and the missing blank around the base name are part of the expected text, which
    // is matched exactly.
    const std::string warning = "WARNING: multiple \".\" in file name: " + dir.file(c.output) +
                                "\n\t Using: ." + dir.file("run") + "As basename\n";
    size_t warnings = 0;
    // Searching on from at + 1 steps past the match just counted; from the same position the loop
    // would not end.
    for (size_t at = console.find(warning); at != std::string::npos;
         at = console.find(warning, at + 1)) {
      ++warnings;
    }
    // The warning comes once per step, not once per snapshot: the ten steps of run.v2.txt write
    // one snapshot but print it ten times.
    EXPECT_EQ(warnings, c.warning ? size_t(c.steps) : 0u) << c.output;
  }
}

// The number of steps picks the write that fails. Twelve steps reach the snapshot of step 10
// before the final nodes file, while three steps have no snapshot and fail at the nodes file
// itself. /dev/full can be opened but refuses the data, which gives "Failed to write" in place of
// "Failed to open".
TEST(MFESmooth, UnwritableOutputsEndTheRun) {
  TemporaryDirectory dir;
  const VoxelFaceMesh mesh = PellisarFixtures::threeGrainMesh(5, 1.0, 0.1);
  const PellisarFixtures::MeshPaths paths = PellisarFixtures::writeMesh(mesh, dir.path());
  const struct {
    int steps;
    std::string output;
    std::string message;
  } cases[] = {
      {12, dir.file("missing/out.txt"), "Failed to open: " + dir.file("missing/out_10.inp")},
      {3, dir.file("missing/out.txt"),
       "Failed to open nodes output: " + dir.file("missing/out.txt")},
      {0, "/dev/full", "Failed to write nodes output: /dev/full"},
      {0, dir.file("out/.."), "The output nodes file '" + dir.file("out/..") + "' names no file."},
      // The folder exists, but a folder stands where the first snapshot goes.
      {12, dir.file("out.txt"), "Failed to open: " + dir.file("out_10.inp")},
  };
  // A folder cannot be opened as a file for writing, whatever the rights of the user, so this also
  // works when the tests run as root.
  ASSERT_EQ(mkdir(dir.file("out_10.inp").c_str(), 0755), 0);
  for (const auto& c : cases) {
    MFESmooth engine;
    engine.setVerbose(false);
    EXPECT_EQ(engine.smooth(paths.nodes, paths.triangles, paths.edges, c.steps, true, true, true,
                            true, c.output),
              -1);
    EXPECT_EQ(engine.errorMessage(), c.message);
    EXPECT_TRUE(engine.errorConcernsFile());
    // The device exists whatever the engine does, so the check for a leftover file makes no sense
    // for it.
    if (c.output != "/dev/full") {
      EXPECT_FALSE(fileExists(c.output)) << c.output;
    }
  }
}

TEST(MFESmooth, ACancelRequestStopsOneRunOnly) {
  TemporaryDirectory dir;
  MFESmooth engine;
  engine.setVerbose(false);
  engine.requestCancel();
  EXPECT_TRUE(engine.cancelRequested());
  // A request made before the run is cleared when it starts.
  writeFile(dir.file("n.txt"), SquareNodes);
  writeFile(dir.file("t.txt"), SquareTriangles);
  // Status 0 means that both steps ran to the end in spite of the earlier request, and the flag
  // must read false afterwards.
  EXPECT_EQ(engine.smooth(dir.file("n.txt"), dir.file("t.txt"), "", 2, true, true, true, false,
                          dir.file("out.txt")),
            0);
  EXPECT_FALSE(engine.cancelRequested());
}

TEST(MFESmooth, MeshesBeyondTheOldBoxStartGetTheirConstraints) {
  // Shifted by a power of two, so the shifted coordinates are exact.
  MFEMesh mesh = PellisarFixtures::toEngineMesh(PellisarFixtures::threeGrainMesh(6, 1.0, 0.2));
  MFEMesh shifted = mesh;
  for (double& value : shifted.coordinates) {
    // 262144 is 2^18.
    value += 262144.0;
  }
  std::ostringstream console;
  double low[3], high[3];
  MFESmooth::boundingBox(mesh, low, high);
  MFESmooth::assignConstraintCodes(mesh, low, high, true, false, false, console);
  // Overwrites the box of the unshifted mesh, so that mesh must have its codes by now.
  MFESmooth::boundingBox(shifted, low, high);
  // The unshifted mesh begins at x = 1 and ends at z = 5, and both bounds must move by exactly the
  // shift.
  EXPECT_EQ(low[0], 262145.0);
  EXPECT_EQ(high[2], 262149.0);
  MFESmooth::assignConstraintCodes(shifted, low, high, true, false, false, console);
  // Only the distance to the box decides these codes, as the options for surface nodes and
  // quadruple points are off, so moving the mesh must not change them.
  EXPECT_EQ(shifted.constraints, mesh.constraints);
  size_t constrained = 0;
  for (uint8_t code : mesh.constraints) {
    constrained += code != 0 ? 1 : 0;
  }
  // Without this, two meshes with no constrained node at all would pass the comparison above.
  EXPECT_GT(constrained, 50u);
}

TEST(MFESmooth, ConstraintCodes) {
  // Box [0, 2]^3. Node 0 at the x and y minima (z inside), 1 on the z maximum, 2 inside, 3 a
  // quadruple point inside, 4 a surface node off the box, 5 a quadruple point on a corner.
  MFEMesh mesh;
  mesh.coordinates = {0, 0, 1, 1, 1, 2, 1, 1, 1, 0.5, 0.5, 0.5, 1, 1.5, 1, 2, 2, 0};
  mesh.types = {12, 2, 2, 4, 13, 4};
  // 99 is no possible code, as three bits reach only 7, so an entry that the first case fails to
  // write shows up.
  mesh.constraints.assign(6, 99);
  const struct {
    bool nodeConstraints, surfaceNodes, quadPoints;
    // Bit 0 fixes x, bit 1 y and bit 2 z. Node 0 on two minima gets 1 + 2 = 3, node 1 on the z
    // maximum gets 4, and the corner node 5 gets 7. Holding surface nodes raises any code from the
    // box to 7, and holding quadruple points gives node 3 a 7 as well. With node constraints off,
    // the surface option has no effect and only the two nodes of type 4 are held.
    std::vector<uint8_t> codes;
  } cases[] = {
      {true, false, false, {3, 4, 0, 0, 0, 7}},  {true, true, false, {7, 7, 0, 0, 0, 7}},
      {true, true, true, {7, 7, 0, 7, 0, 7}},    {false, true, true, {0, 0, 0, 7, 0, 7}},
      {false, false, false, {0, 0, 0, 0, 0, 0}},
  };
  double low[3], high[3];
  MFESmooth::boundingBox(mesh, low, high);
  for (const auto& c : cases) {
    // A new stream for each case, so the report of one does not run into the next. In the report
    // each axis shows the distance to the maximum first: for node 4, y = 1.5 gives 2 - 1.5 = 0.5
    // and 1.5 - 0 = 1.5.
    std::ostringstream console;
    MFESmooth::assignConstraintCodes(mesh, low, high, c.nodeConstraints, c.surfaceNodes,
                                     c.quadPoints, console);
    EXPECT_EQ(mesh.constraints, c.codes);
    // Only node 4, a surface node that no face of the box holds, is reported.
    EXPECT_EQ(console.str(),
              c.nodeConstraints
                  ? "ID 4 Coords: 1 1.5 1\n Coord. Diffs. for X: 1 1\n"
                    " Coord. Diffs. for Y: 0.5 1.5\n Coord. Diffs. for Z: 1 1\n"
                    "Type, Constraint: 13 0\n"
                    "Check whether there is a problem with applying constraints ... \n"
                  : "");
  }
}

// VTK's own AVS UCD reader, where its Python module is installed, as an independent check of
// the snapshots.
const char* const UcdDump =
    "import sys, vtk\n"
    "r = vtk.vtkAVSucdReader()\n"
    "r.SetFileName(sys.argv[1]); r.Update()\n"
    "o = r.GetOutput()\n"
    "print('points', o.GetNumberOfPoints(), 'cells', o.GetNumberOfCells(),\n"
    "      'triangles', sum(o.GetCellType(i) == vtk.VTK_TRIANGLE for i in "
    "range(o.GetNumberOfCells())))\n"
    "for data in (o.GetPointData(), o.GetCellData()):\n"
    "    print(' '.join(data.GetArrayName(i) for i in range(data.GetNumberOfArrays())))\n"
    "t = o.GetPointData().GetArray('Node_Type'); c = o.GetCellData().GetArray('maxID')\n"
    "print(int(t.GetTuple1(0)), int(c.GetTuple1(0)))\n"
    "for i in range(o.GetNumberOfPoints()):\n"
    "    print('%.17g %.17g %.17g' % o.GetPoint(i))\n";

TEST(MFESmooth, SnapshotsLoadInVtksUcdReader) {
  if (!testsupport::vtkPythonAvailable()) {
    GTEST_SKIP() << "VTK's Python module is not installed";
  }
  TemporaryDirectory dir;
  const VoxelFaceMesh mesh = PellisarFixtures::threeGrainMesh(7, 1.0, 0.2, 40.0);
  const PellisarFixtures::MeshPaths paths = PellisarFixtures::writeMesh(mesh, dir.path());
  MFESmooth engine;
  engine.setVerbose(false);
  ASSERT_EQ(engine.smooth(paths.nodes, paths.triangles, paths.edges, 20, true, true, true, true,
                          dir.file("smoothed.txt")),
            0);
  const auto nodes = PellisarFixtures::readNodeRecords(dir.file("smoothed.txt"));
  ASSERT_EQ(nodes.size(), mesh.nodeCount());
  for (const char* name : {"smoothed_10.inp", "smoothed_20.inp"}) {
    // With -c, Python passes the file name to the script as sys.argv[1]. The lines below are read
    // in the order in which the script prints them.
    const testsupport::ProgramResult dump =
        testsupport::runProgram(testsupport::kSystemPython, {"-c", UcdDump, dir.file(name)});
    ASSERT_EQ(dump.exitStatus, 0) << dump.output;
    std::istringstream lines(dump.output);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "points " + std::to_string(mesh.nodeCount()) + " cells " +
                        std::to_string(mesh.triangleCount()) + " triangles " +
                        std::to_string(mesh.triangleCount()));
    std::getline(lines, line);
    EXPECT_EQ(line, "Node_Type Node_Constraint");
    std::getline(lines, line);
    // The reader adds the cells' material number (0) as "Material Id".
    EXPECT_EQ(line, "Material Id minID maxID");
    std::getline(lines, line);
    // triangleRegions holds two entries per triangle, so entry 1 is the second region of the first
    // triangle, which the snapshot stores as maxID.
    EXPECT_EQ(line, std::to_string(mesh.types[0]) + " " + std::to_string(mesh.triangleRegions[1]));
    // The nodes file holds the state after step 20, so only that step's snapshot can be compared
    // with it.
    if (std::string(name) != "smoothed_20.inp") {
      continue;
    }
    // The last snapshot holds the final coordinates to six significant digits.
    for (const auto& node : nodes) {
      double p[3];
      ASSERT_TRUE(lines >> p[0] >> p[1] >> p[2]);
      const double expected[3] = {node.x, node.y, node.z};
      for (int k = 0; k < 3; ++k) {
        // Rounding to six significant digits shifts a value by at most 5e-6 of its size, and the
        // six decimals of the nodes file add up to 5e-7.
        EXPECT_NEAR(p[k], expected[k], 5e-6 * std::fabs(expected[k]) + 5e-7) << node.id;
      }
    }
  }
}

// What Qt does at start-up: the process locale becomes the user's, here one with a decimal comma.
TEST(MFESmooth, NumbersStayInTheCLocale) {
  TemporaryDirectory dir;
  const PellisarFixtures::MeshPaths paths =
      PellisarFixtures::writeMesh(PellisarFixtures::threeGrainMesh(5, 1.0, 0.1, 40.0), dir.path());
  // Runs ten steps, enough for one snapshot, and returns the console text with the output path
  // replaced, since the two runs differ in that path.
  auto run = [&](const std::string& output) {
    MFESmooth engine;
    testing::internal::CaptureStdout();
    // An ASSERT would not compile here, because it returns without a value and this lambda returns
    // a string.
    EXPECT_EQ(engine.smooth(paths.nodes, paths.triangles, paths.edges, 10, true, true, true, true,
                            dir.file(output + ".txt")),
              0);
    std::string console = testing::internal::GetCapturedStdout();
    const std::string path = dir.file(output);
    // The search may start from the beginning each time: the replacement does not contain the
    // path, so each round leaves one match fewer.
    for (size_t at = console.find(path); at != std::string::npos; at = console.find(path)) {
      console.replace(at, path.size(), "OUT");
    }
    return console;
  };
  // Must come before the locale changes, as it is the reference for the second run.
  const std::string plainConsole = run("plain");
  // A null result means the locale is missing and leaves the current one in force, so the test can
  // be skipped with nothing to undo. It also guards the std::locale constructor below, which
  // throws for an unknown name.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/install-deps.sh --tests)";
  }
  // setlocale governs the C functions, while this governs C++ streams created from now on. Both
  // must be changed for the run to meet a decimal comma on either way.
  const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
  const std::string germanConsole = run("german");
  // Put back before the comparisons, so that later tests start in the C locale whatever they
  // yield.
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(germanConsole, plainConsole);
  // Two runs that both printed a comma would still be equal, so the decimal point is checked on
  // its own.
  EXPECT_NE(plainConsole.find("Average circularity quality ... 2."), std::string::npos);
  EXPECT_EQ(readFile(dir.file("german.txt")), readFile(dir.file("plain.txt")));
  EXPECT_EQ(readFile(dir.file("german_10.inp")), readFile(dir.file("plain_10.inp")));
}

}  // namespace
}  // namespace Velmora
