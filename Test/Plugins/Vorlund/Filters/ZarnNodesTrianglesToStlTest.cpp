#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FilterShellChecks.h"
#include "MeshFixtures.h"
#include "Plugins/Vorlund/Filters/ZarnNodesTrianglesToStl.h"
#include "RecordingObserver.h"
#include "RecordingParameterWriter.h"
#include "StlReadBack.h"
#include "TestSupport.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

using testsupport::readStl;
using testsupport::StlFacet;
using testsupport::StlFile;
using testsupport::TemporaryDirectory;
using Velmora::DataContainer;
using Velmora::PipelineMessage;
using Velmora::ZarnNodesTrianglesToStl;

namespace {

// Nodes listed out of id order; two triangles with the grains 5 | -1 and 5 | 7.
const char* const kNodes =
    "4\n"
    "3 2 0.0 0.0 1.0\n"
    "0 2 0.0 0.0 0.0\n"
    "2 2 0.0 2.0 0.0\n"
    "1 2 1.0 0.0 0.0\n";
// A record holds the triangle id, three node ids, three edge ids, then the left and the right
// grain. The second record is thus triangle 1 on nodes 0, 2, 3 with grain 5 on its left and grain
// 7 on its right.
const char* const kTriangles =
    "2\n"
    "0 0 1 2 0 1 2 5 -1\n"
    "1 0 2 3 3 4 5 5 7\n";

// Builds the fixed 80-byte header field as readStl should return it. The replaced range and the
// inserted text have the same length, so the size stays 80: the 32 characters of "Velmora
// Generated For Grain ID 5" are followed by 48 zero bytes, and a text over 80 characters is cut.
std::string headerText(const std::string& text) {
  std::string header(80, '\0');
  header.replace(0, std::min<size_t>(80, text.size()), text.substr(0, 80));
  return header;
}

// Keeps the container and the observer alive beside the filter, which is handed plain pointers to
// both. Tests go on reading the filter and the observer after the run.
struct Conversion {
  DataContainer::Pointer container = DataContainer::make();
  ZarnNodesTrianglesToStl::Pointer filter = ZarnNodesTrianglesToStl::make();
  testsupport::RecordingObserver observer;
};

// Sets the container and all four parameters before execute, since a filter without a container
// stops at once with -999. The outcome is left unchecked here, so that tests expecting a failure
// can use it too.
void convert(Conversion& run, const std::string& nodes, const std::string& triangles,
             const std::string& folder, const std::string& prefix) {
  run.filter->setDataContainer(run.container.get());
  run.filter->setNodesFile(nodes);
  run.filter->setTrianglesFile(triangles);
  run.filter->setOutputStlDirectory(folder);
  run.filter->setOutputStlPrefix(prefix);
  run.filter->attachObserver(&run.observer);
  run.filter->execute();
}

TEST(ZarnNodesTrianglesToStl, TagsParametersAndTheirOrder) {
  ZarnNodesTrianglesToStl::Pointer filter = ZarnNodesTrianglesToStl::make();
  testsupport::expectFilterIdentity(*filter, "ZarnNodesTrianglesToStl", "ZarnNodesTrianglesToVtk",
                                    "Surface_Meshing", "Zarn Nodes&Triangles To STL");
  // A fatal failure inside a helper ends only the helper, so the macro is needed to stop this test
  // as well.
  ASSERT_NO_FATAL_FAILURE(testsupport::expectDeclaredParameters(
      *filter, {{"Nodes File", "NodesFile", 3, "string"},
                {"Triangles File", "TrianglesFile", 3, "string"},
                {"Output STL Directory", "OutputStlDirectory", 6, "string"},
                {"Stl File Prefix", "OutputStlPrefix", 0, "string"}}));
  const char* const keys[] = {"NodesFile", "TrianglesFile", "OutputStlDirectory",
                              "OutputStlPrefix"};
  filter->setOutputStlPrefix("g");
  testsupport::RecordingParameterWriter writer;
  filter->writeFilterParameters(&writer);
  EXPECT_EQ(writer.keys(), std::vector<std::string>(std::begin(keys), std::end(keys)));
  // Entry 3 is OutputStlPrefix, by the key order compared just above.
  EXPECT_EQ(writer.entries()[3].textValue, "g");
}

// An unset path and a path to a file that is not there both fail the check, but with different
// message codes: -1001 against -1004 for the triangles, -1002 against -1005 for the nodes.
TEST(ZarnNodesTrianglesToStl, ChecksTellUnsetFromMissing) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("nodes.txt"), kNodes);
  struct Case {
    std::string triangles, nodes, folder;
    int32_t condition;
    std::vector<int32_t> codes;
  };
  // The error condition does not repeat the message code for a file that is not there. In the
  // third case the codes are -1004 and -1005 while the condition is -1002, the value left by the
  // nodes check, which runs last of the two. The first case passes with a nodes file given as
  // triangles, because the checks don't look at the contents.
  const Case cases[] = {
      {dir.file("nodes.txt"), dir.file("nodes.txt"), dir.path(), 0, {}},
      {"", "", "", -1003, {-1001, -1002, -1003}},
      {dir.file("none.txt"), dir.file("none.txt"), dir.path(), -1002, {-1004, -1005}},
      {dir.file("none.txt"), dir.file("nodes.txt"), dir.path(), -1001, {-1004}},
  };
  for (const Case& c : cases) {
    ZarnNodesTrianglesToStl::Pointer filter = ZarnNodesTrianglesToStl::make();
    filter->setTrianglesFile(c.triangles);
    filter->setNodesFile(c.nodes);
    filter->setOutputStlDirectory(c.folder);
    filter->Preflight();
    EXPECT_EQ(filter->errorCondition(), c.condition);
    EXPECT_EQ(testsupport::messageCodes(*filter), c.codes);
  }
  // Mixes one path to an absent file with two unset ones, so that both wordings turn up in one
  // list, in the order triangles, nodes, folder.
  ZarnNodesTrianglesToStl::Pointer texts = ZarnNodesTrianglesToStl::make();
  texts->setTrianglesFile(dir.file("none.txt"));
  texts->checkInputs();
  ASSERT_EQ(texts->pipelineMessages().size(), 3u);
  EXPECT_EQ(texts->pipelineMessages()[0].text(), "Triangles file does not exist");
  EXPECT_EQ(texts->pipelineMessages()[1].text(), "Nodes file is not set correctly");
  EXPECT_EQ(texts->pipelineMessages()[2].text(), "Stl Output Directory is Not set correctly");
}

// The paths are unset here too, yet a single message arrives: the container is tested first, and
// its failure ends the run before the paths are checked.
TEST(ZarnNodesTrianglesToStl, NoContainerIsAnError) {
  ZarnNodesTrianglesToStl::Pointer filter = ZarnNodesTrianglesToStl::make();
  testsupport::RecordingObserver observer;
  filter->attachObserver(&observer);
  filter->execute();
  EXPECT_EQ(filter->errorCondition(), -999);
  ASSERT_EQ(observer.messages().size(), 1u);
  EXPECT_EQ(observer.messages()[0].text(), "The DataContainer Object was NULL");
  EXPECT_EQ(observer.messages()[0].code(), -999);
}

// The node records are out of id order, so the vertices below come out right only if the filter
// looks nodes up by id and not by their place in the file.
TEST(ZarnNodesTrianglesToStl, OneFilePerGrainFacingTheGrain) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("nodes.txt"), kNodes);
  testsupport::writeFile(dir.file("triangles.txt"), kTriangles);
  Conversion run;
  // Neither out nor out/stl exists yet, so the filter has to create both levels.
  convert(run, dir.file("nodes.txt"), dir.file("triangles.txt"), dir.file("out/stl"), "g");
  EXPECT_EQ(run.filter->errorCondition(), 0);
  // Grains are handled in ascending id order, with the negative id first, and the two counts are
  // reported before the first grain is written.
  EXPECT_EQ(
      run.observer.texts(),
      (std::vector<std::string>{"Node Count from " + dir.file("nodes.txt") + " File: 4",
                                "Triangle Count from " + dir.file("triangles.txt") + " File: 2",
                                "Writing STL for Grain Id -1", "Writing STL for Grain Id 5",
                                "Writing STL for Grain Id 7", "Complete"}));
  // The file name is the prefix followed directly by the id, so the minus sign of -1 becomes part
  // of it.
  const StlFile wrapper = readStl(dir.file("out/stl/g-1.stl"));
  const StlFile five = readStl(dir.file("out/stl/g5.stl"));
  const StlFile seven = readStl(dir.file("out/stl/g7.stl"));
  EXPECT_EQ(five.header, headerText("Velmora Generated For Grain ID 5"));
  EXPECT_EQ(wrapper.header, headerText("Velmora Generated For Grain ID -1"));
  EXPECT_EQ(five.count, 2u);
  // The 84 bytes are the 80-byte header and a 4-byte facet count. A facet takes 50 bytes: twelve
  // 4-byte floats and a 2-byte attribute. Two facets therefore make 184 bytes.
  EXPECT_EQ(five.size, 84u + 2 * 50u);
  ASSERT_EQ(five.facets.size(), 2u);
  ASSERT_EQ(wrapper.count, 1u);
  ASSERT_EQ(seven.count, 1u);
  // Grain 5 is left of both: nodes 0, 1, 2 (as wound), then 0, 2, 3.
  const float n0[3] = {0, 0, 0}, n1[3] = {1, 0, 0}, n2[3] = {0, 2, 0}, n3[3] = {0, 0, 1};
  // Exact comparison works because these coordinates and unit normals are representable as floats.
  // A negative zero from a cross product still compares equal to 0.
  auto expectFacet = [](const StlFacet& f, const float* a, const float* b, const float* c,
                        const float* normal) {
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(f.vertex[0][k], a[k]);
      EXPECT_EQ(f.vertex[1][k], b[k]);
      EXPECT_EQ(f.vertex[2][k], c[k]);
      EXPECT_EQ(f.normal[k], normal[k]);
    }
  };
  const float up[3] = {0, 0, 1}, down[3] = {0, 0, -1}, plusX[3] = {1, 0, 0}, minusX[3] = {-1, 0, 0};
  // The normal is the cross product of the edges leaving the first vertex, scaled to length 1. For
  // nodes 0, 1, 2 that is (1,0,0) x (0,2,0) = (0,0,2), which becomes (0,0,1).
  expectFacet(five.facets[0], n0, n1, n2, up);
  expectFacet(five.facets[1], n0, n2, n3, plusX);
  // The other grain of each triangle gets it turned: vertices 1, 3, 2.
  expectFacet(wrapper.facets[0], n0, n2, n1, down);
  // Turning the winding flips the normal: (0,0,1) x (0,2,0) = (-2,0,0), which becomes (-1,0,0).
  expectFacet(seven.facets[0], n0, n3, n2, minusX);
}

// The three nodes lie on one line, so the cross product has length 0 and dividing by it would give
// NaN. NaN compares unequal to 0, so the loop at the end would catch it.
TEST(ZarnNodesTrianglesToStl, DegenerateFacetGetsAZeroNormal) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("nodes.txt"), "3\n0 2 0 0 0\n1 2 1 1 1\n2 2 2 2 2\n");
  testsupport::writeFile(dir.file("triangles.txt"), "1\n0 0 1 2 0 0 0 1 2\n");
  Conversion run;
  convert(run, dir.file("nodes.txt"), dir.file("triangles.txt"), dir.path(), "");
  EXPECT_EQ(run.filter->errorCondition(), 0);
  const StlFile stl = readStl(dir.file("1.stl"));
  ASSERT_EQ(stl.facets.size(), 1u);
  for (float component : stl.facets[0].normal) {
    EXPECT_EQ(component, 0.0f);
  }
}

struct FailureCase {
  const char* name;
  std::string nodes;
  std::string triangles;
  std::string message;  // "NODES" and "TRIANGLES" stand for the paths
};

// gtest calls this when it prints a parameter and would otherwise dump the bytes of the struct. It
// is found by argument-dependent lookup, so it has to stay in the namespace of FailureCase.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class ZarnNodesTrianglesToStlFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(ZarnNodesTrianglesToStlFailureTest, BadInputWritesNoFile) {
  const FailureCase& c = GetParam();
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("nodes.txt"), c.nodes);
  testsupport::writeFile(dir.file("triangles.txt"), c.triangles);
  Conversion run;
  convert(run, dir.file("nodes.txt"), dir.file("triangles.txt"), dir.file("out"), "g");
  // The condition of a failed read is -1, while the message that explains it carries -666.
  EXPECT_EQ(run.filter->errorCondition(), -1);
  ASSERT_EQ(run.filter->pipelineMessages().size(), 1u);
  std::string message = c.message;
  for (const auto& [key, path] : {std::pair{std::string("NODES"), dir.file("nodes.txt")},
                                  std::pair{std::string("TRIANGLES"), dir.file("triangles.txt")}}) {
    // Replaces the first occurrence only, which is enough because no expected message names the
    // same path twice. The search is case-sensitive, so the word "nodes" in the running text is
    // left alone.
    const size_t at = message.find(key);
    if (at != std::string::npos) {
      message.replace(at, key.size(), path);
    }
  }
  EXPECT_EQ(run.filter->pipelineMessages()[0].text(), message);
  EXPECT_EQ(run.filter->pipelineMessages()[0].code(), -666);
  EXPECT_EQ(run.filter->pipelineMessages()[0].kind(), PipelineMessage::InputError);
  // Grain 5 borders both triangles of kTriangles, so this file would exist if the run had gone
  // through to writing it.
  EXPECT_FALSE(testsupport::fileExists(dir.file("out/g5.stl")));
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ZarnNodesTrianglesToStlFailureTest,
    testing::Values(
        FailureCase{"NodeIdWithoutRecord", "3\n0 2 0 0 0\n1 2 1 0 0\n3 2 0 1 0\n", kTriangles,
                    "Triangle record 0 of 'TRIANGLES' names node id 2, which no record of 'NODES' "
                    "has"},
        FailureCase{"ShortTriangles", kNodes, "3\n0 0 1 2 0 1 2 5 -1\n",
                    "TRIANGLES line 2: the file ends after 1 of its 3 records"},
        FailureCase{"GarbledNode", "4\n3 2 0.0 0.0 1.0\n0 2 0.0 zero 0.0\n", kTriangles,
                    "NODES line 3: y 'zero' is not a number"},
        FailureCase{"EmptyTriangles", kNodes, "",
                    "TRIANGLES: the file is empty; its first line must hold the triangle count"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(ZarnNodesTrianglesToStl, GrainFileThatCannotBeMadeEndsTheRun) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("nodes.txt"), kNodes);
  testsupport::writeFile(dir.file("triangles.txt"), kTriangles);
  // The file of grain 5 is a link into a folder that does not exist; grain -1's file is there
  // from an earlier run.
  ASSERT_EQ(testsupport::runProgram("/bin/mkdir", {"-p", dir.file("out")}).exitStatus, 0);
  ASSERT_EQ(::symlink("../missing/g5.stl", dir.file("out/g5.stl").c_str()), 0);
  testsupport::writeFile(dir.file("out/g-1.stl"), "earlier");
  Conversion run;
  convert(run, dir.file("nodes.txt"), dir.file("triangles.txt"), dir.file("out"), "g");
  EXPECT_EQ(run.filter->errorCondition(), -1);
  const std::vector<PipelineMessage> errors = run.observer.messagesOfKind(PipelineMessage::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].text(), "Error creating STL file '" + dir.file("out/g5.stl") +
                                  "' for grain id 5: No such file or directory");
  EXPECT_EQ(errors[0].code(), -1202);
  EXPECT_NE(run.observer.texts().back(), "Complete");
  // The grain before it, already written, does not appear; the one after is not begun.
  EXPECT_EQ(testsupport::readFile(dir.file("out/g-1.stl")), "earlier");
  EXPECT_EQ(testsupport::folderEntries(dir.file("out")),
            (std::vector<std::string>{"g-1.stl", "g5.stl"}));
}

TEST(ZarnNodesTrianglesToStl, FailedWriteEndsTheRunAndRemovesTheFile) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("nodes.txt"), kNodes);
  std::string triangles = "100\n";
  for (int t = 0; t < 100; ++t) {
    triangles += std::to_string(t) + " 0 1 2 0 1 2 5 7\n";
  }
  testsupport::writeFile(dir.file("triangles.txt"), triangles);
  // Files may not grow past 1000 bytes while the filter runs, so the 5084 bytes of each grain's
  // file cannot all be written.
  Conversion run;
  {
    const testsupport::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.active());
    convert(run, dir.file("nodes.txt"), dir.file("triangles.txt"), dir.file("out"), "g");
  }
  EXPECT_EQ(run.filter->errorCondition(), -1);
  const std::vector<PipelineMessage> errors = run.observer.messagesOfKind(PipelineMessage::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].code(), -1201);
  // Where stdio's buffering lets the failure show (a facet, the count or the close) decides
  // the text; each names the file or its grain.
  const std::string& text = errors[0].text();
  EXPECT_TRUE(text.find("grain id 5 Wrote ") != std::string::npos ||
              text.find(dir.file("out/g5.stl")) != std::string::npos)
      << text;
  // The folder the run made for its files goes with them.
  EXPECT_FALSE(testsupport::fileExists(dir.file("out")));
}

TEST(ZarnNodesTrianglesToStl, FolderThatCannotBeMadeEndsTheRun) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("nodes.txt"), kNodes);
  testsupport::writeFile(dir.file("triangles.txt"), kTriangles);
  // An ordinary file sits where a parent folder is needed, so plain/out cannot be created.
  testsupport::writeFile(dir.file("plain"), "x");
  Conversion run;
  convert(run, dir.file("nodes.txt"), dir.file("triangles.txt"), dir.file("plain/out"), "g");
  EXPECT_EQ(run.filter->errorCondition(), -1);
  // The inputs are valid, but no node or triangle count was reported: the folder is made before
  // either file is read.
  ASSERT_EQ(run.observer.messages().size(), 1u);
  EXPECT_EQ(run.observer.messages()[0].text(),
            "Error creating parent path '" + dir.file("plain/out") + "'");
}

// Every grain's file is written whole and closed before the next is begun, so a set of far more
// files than the process may hold open is written: the run happens in a child allowed 24
// descriptors.
TEST(ZarnNodesTrianglesToStl, ManyGrainsNeedNoDescriptorEach) {
  TemporaryDirectory dir;
  testing::internal::CaptureStdout();
  const meshtest::MeshRun mesh =
      meshtest::meshVolume(meshtest::voronoiVolume(16, 120, 3, true), dir.path());
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(mesh.result.status, 0);
  std::set<int32_t> grains;
  for (const meshtest::Triangle& t : mesh.mesh.triangles) {
    grains.insert(t.left);
    grains.insert(t.right);
  }
  ASSERT_GT(grains.size(), 100u);
  const int status = testsupport::runInChild(
      [&]() {
        const struct rlimit few = {24, 24};
        if (::setrlimit(RLIMIT_NOFILE, &few) != 0) {
          return 2;
        }
        Conversion run;
        convert(run, mesh.nodesFile, mesh.trianglesFile, dir.file("stl"), "g");
        return run.filter->errorCondition() == 0 ? 0 : 1;
      },
      60);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(testsupport::folderEntries(dir.file("stl")).size(), grains.size());
}

// The per-grain files of a meshed polycrystal, read with VTK's STL reader and as plain bytes:
// sizes and counts agree, every normal is the unit normal of its vertices, and each grain's
// facets close around its voxels with the normals pointing into the grain.
TEST(ZarnNodesTrianglesToStl, IndependentReadersAgreeOnEveryGrainFile) {
  if (!testsupport::vtkPythonAvailable()) {
    GTEST_SKIP() << "VTK's Python module is not installed";
  }
  TemporaryDirectory dir;
  const meshtest::Volume volume = meshtest::voronoiVolume(14, 10, 6, true);
  const meshtest::MeshRun mesh = meshtest::meshVolume(volume, dir.path());
  ASSERT_EQ(mesh.result.status, 0);
  Conversion run;
  // The output gets a folder of its own because the script takes every entry there for a grain
  // file and would fail on the names of the mesher's files.
  convert(run, mesh.nodesFile, mesh.trianglesFile, dir.file("stl"), "grain_");
  ASSERT_EQ(run.filter->errorCondition(), 0);
  // The slice n[6:-4] drops "grain_" and ".stl", so it depends on a prefix of six characters. Each
  // facet is read as a normal and three vertices, and the signed volumes a.(b x c)/6 of the
  // tetrahedra to the origin are summed. Normals pointing into a grain make that sum negative, so
  // it is printed with its sign changed. A facet without area would stop the script with a
  // division by zero.
  const char* const script =
      "import sys, os, struct, math, vtk\n"
      "for name in sorted(os.listdir(sys.argv[1]), key=lambda n: int(n[6:-4])):\n"
      "    path = os.path.join(sys.argv[1], name); data = open(path, 'rb').read()\n"
      "    count = struct.unpack_from('<I', data, 80)[0]\n"
      "    worst = 0.0; volume = 0.0\n"
      "    for f in range(count):\n"
      "        v = struct.unpack_from('<12f', data, 84 + 50 * f)\n"
      "        a, b, c = v[3:6], v[6:9], v[9:12]\n"
      "        u = [b[i] - a[i] for i in range(3)]; w = [c[i] - a[i] for i in range(3)]\n"
      "        n = [u[1]*w[2]-u[2]*w[1], u[2]*w[0]-u[0]*w[2], u[0]*w[1]-u[1]*w[0]]\n"
      "        l = math.sqrt(sum(x * x for x in n))\n"
      "        worst = max(worst, max(abs(n[i] / l - v[i]) for i in range(3)))\n"
      "        volume += (a[0]*(b[1]*c[2]-b[2]*c[1]) - a[1]*(b[0]*c[2]-b[2]*c[0]) + "
      "a[2]*(b[0]*c[1]-b[1]*c[0])) / 6\n"
      "    r = vtk.vtkSTLReader(); r.SetFileName(path); r.ScalarTagsOff(); r.MergingOff(); "
      "r.Update()\n"
      "    print(name[6:-4], len(data), count, r.GetOutput().GetNumberOfCells(), "
      "'%.0e' % worst, '%.6f' % -volume)\n";
  std::string output;
  ASSERT_TRUE(meshtest::runPython(script, {dir.file("stl")}, &output)) << output;
  // A triangle is written once for each of its two grains, so it counts towards both.
  std::map<int32_t, int64_t> facets;
  for (const meshtest::Triangle& t : mesh.mesh.triangles) {
    ++facets[t.left];
    ++facets[t.right];
  }
  const std::map<int32_t, double> volumes = meshtest::enclosedVolumes(mesh.mesh);
  std::istringstream lines(output);
  size_t files = 0;
  int32_t grain = 0;
  int64_t bytes = 0, count = 0, cells = 0;
  double worstNormal = 0.0, enclosed = 0.0;
  while (lines >> grain >> bytes >> count >> cells >> worstNormal >> enclosed) {
    SCOPED_TRACE("grain " + std::to_string(grain));
    ++files;
    // For a grain the mesh does not have, the map yields 0, so a file with facets for it fails
    // here.
    EXPECT_EQ(count, facets[grain]);
    EXPECT_EQ(cells, count);
    EXPECT_EQ(bytes, 84 + 50 * count);
    EXPECT_LT(worstNormal, 1e-5);
    // The tolerance is relative for large grains and never below 0.001: a volume of 40 may differ
    // by 0.04, one of 0.2 by 0.001.
    EXPECT_NEAR(enclosed, volumes.at(grain), 1e-3 * std::max(1.0, std::abs(enclosed)));
    // The sign is demanded of positive ids only; other ids are held just to the volume computed
    // from the mesh.
    if (grain > 0) {
      EXPECT_GT(enclosed, 0.0);
    }
  }
  // Catches a grain that got no file, which the loop over the printed lines cannot notice.
  EXPECT_EQ(files, facets.size()) << output;
}

}  // namespace
