// The rules both converters (and, for a full disk, the volume mesher) follow with the user's
// files: one reading rule of the mesh text files with the same message from either converter,
// no output over an input, nothing that is no file taken as input or output, and a failed run
// that leaves every earlier file as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "FileCases.h"
#include "FileRuleFixtures.h"
#include "MeshFixtures.h"
#include "Plugins/Vorlund/Filters/ZarnNodesTrianglesToStl.h"
#include "Plugins/Vorlund/Filters/ZarnNodesTrianglesToVtk.h"
#include "Plugins/Vorlund/Filters/ZarnSurfaceMeshing2Filter.h"
#include "RecordingObserver.h"
#include "TestSupport.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VelmoraLib/DataContainers/DataContainer.h"

using filerules::entries;
using filerules::FullDisk;
using testsupport::Alias;
using testsupport::NotAFile;
using testsupport::readFile;
using testsupport::TemporaryDirectory;
using testsupport::writeFile;
using Velmora::AbstractFilter;
using Velmora::DataContainer;
using Velmora::PipelineMessage;

namespace {

enum class Converter { Vtk, Stl };

const char* converterName(Converter which) { return which == Converter::Vtk ? "Vtk" : "Stl"; }

// Node ids in line order, so that both converters take the same nodes.
const char* const kNodes =
    "4\n"
    "0 2 0.0 0.0 0.0\n"
    "1 2 1.0 0.0 0.0\n"
    "2 2 0.0 2.0 0.0\n"
    "3 2 0.0 0.0 1.0\n";
const char* const kTriangles =
    "2\n"
    "0 0 1 2 0 1 2 5 -1\n"
    "1 0 2 3 3 4 5 5 7\n";

// The converter made and set up on the two inputs; output is the VTK file or the STL folder
// (prefix "g").
AbstractFilter::Pointer makeConverter(Converter which, const std::string& nodes,
                                      const std::string& triangles, const std::string& output) {
  if (which == Converter::Vtk) {
    Velmora::ZarnNodesTrianglesToVtk::Pointer filter = Velmora::ZarnNodesTrianglesToVtk::make();
    filter->setNodesFile(nodes);
    filter->setTrianglesFile(triangles);
    filter->setOutputVtkFile(output);
    return filter;
  }
  Velmora::ZarnNodesTrianglesToStl::Pointer filter = Velmora::ZarnNodesTrianglesToStl::make();
  filter->setNodesFile(nodes);
  filter->setTrianglesFile(triangles);
  filter->setOutputStlDirectory(output);
  filter->setOutputStlPrefix("g");
  return filter;
}

// Runs the filter (execute, or Preflight alone) on a container; what it reported.
std::string runReported(AbstractFilter& filter, bool preflight = false) {
  DataContainer::Pointer container = DataContainer::make();
  testsupport::RecordingObserver observer;
  if (filter.dataContainer() == nullptr) {
    filter.setDataContainer(container.get());
  }
  filter.attachObserver(&observer);
  if (preflight) {
    filter.Preflight();
  } else {
    filter.execute();
  }
  filter.detachObserver(&observer);
  std::vector<std::string> errors;
  for (const PipelineMessage& message : observer.messagesOfKind(PipelineMessage::Error)) {
    errors.push_back(message.text());
  }
  return filerules::reported(filter, errors);
}

std::string convertReported(Converter which, const std::string& nodes, const std::string& triangles,
                            const std::string& output, bool preflight = false) {
  AbstractFilter::Pointer filter = makeConverter(which, nodes, triangles, output);
  return runReported(*filter, preflight);
}

std::string replaced(std::string text, const std::string& key, const std::string& value) {
  for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
    text.replace(at, key.size(), value);
    at += value.size();
  }
  return text;
}

// ---- The line rule and the numbers, through both converters --------------------------------

struct LineCase {
  const char* name;
  std::string nodes;
  std::string triangles;
  std::string error;  // NODES and TRIANGLES stand for the paths
};

const char* const kNodeFields = "expected a node as id, type, x, y, z: 5 fields, not ";
const char* const kTriangleFields =
    "expected a triangle as id, three node ids, three edge ids and two grain labels: 9 fields, "
    "not ";

const LineCase kLineCases[] = {
    // Extra fields once shifted the VTK converter's parse to the points (1,2,1) and (2,2,0).
    {"ExtraFieldsOnANode", "4\n0 2 0 0 0 9 9\n1 2 1 0 0\n2 2 0 2 0\n3 2 0 0 1\n", kTriangles,
     std::string("NODES line 2: ") + kNodeFields + "7"},
    {"MissingFieldOnANode", "4\n0 2 0 0 0\n1 2 1 0\n2 2 0 2 0\n3 2 0 0 1\n", kTriangles,
     std::string("NODES line 3: ") + kNodeFields + "4"},
    {"NodeOverTwoLines", "4\n0 2 0 0\n0\n1 2 1 0 0\n2 2 0 2 0\n3 2 0 0 1\n", kTriangles,
     std::string("NODES line 2: ") + kNodeFields + "4"},
    {"FewerNodesThanCounted", "5\n0 2 0 0 0\n1 2 1 0 0\n2 2 0 2 0\n3 2 0 0 1\n", kTriangles,
     "NODES line 5: the file ends after 4 of its 5 records"},
    {"TextAfterTheNodes", std::string(kNodes) + "\n4 2 1 1 1\n", kTriangles,
     "NODES line 7: text after the 4 records the first line announces"},
    {"ExtraFieldOnATriangle", kNodes, "2\n0 0 1 2 0 1 2 5 -1 3\n1 0 2 3 3 4 5 5 7\n",
     std::string("TRIANGLES line 2: ") + kTriangleFields + "10"},
    {"TriangleWithoutItsRightGrain", kNodes, "2\n0 0 1 2 0 1 2 5 -1\n1 0 2 3 3 4 5 5\n",
     std::string("TRIANGLES line 3: ") + kTriangleFields + "8"},
    {"TextAfterTheTriangles", kNodes, std::string(kTriangles) + "end\n",
     "TRIANGLES line 4: text after the 2 records the first line announces"},
    {"CountWithASecondField", "4 4\n", kTriangles,
     "NODES line 1: expected the node count alone on the first line"},
    {"EmptyTriangles", kNodes, "",
     "TRIANGLES: the file is empty; its first line must hold the "
     "triangle count"},
    // Numbers: a coordinate must be a finite float, and says why it is not.
    {"NanCoordinate", "4\n0 2 0 0 0\n1 2 1 nan 0\n2 2 0 2 0\n3 2 0 0 1\n", kTriangles,
     "NODES line 3: y 'nan' is not a finite number"},
    {"InfiniteCoordinate", "4\n0 2 inf 0 0\n1 2 1 0 0\n2 2 0 2 0\n3 2 0 0 1\n", kTriangles,
     "NODES line 2: x 'inf' is not a finite number"},
    {"NegativeInfiniteCoordinate", "4\n0 2 0 0 0\n1 2 1 0 0\n2 2 0 2 -inf\n3 2 0 0 1\n", kTriangles,
     "NODES line 4: z '-inf' is not a finite number"},
    {"CoordinateBeyondFloat", "4\n0 2 0 0 0\n1 2 1e39 0 0\n2 2 0 2 0\n3 2 0 0 1\n", kTriangles,
     "NODES line 3: x '1e39' is out of range"},
    {"NodeKindBeyondInt32", "4\n0 2 0 0 0\n1 3000000000 1 0 0\n2 2 0 2 0\n3 2 0 0 1\n", kTriangles,
     "NODES line 3: node type '3000000000' is out of range"},
    {"GrainThatIsNoWholeNumber", kNodes, "2\n0 0 1 2 0 1 2 5 -1.5\n1 0 2 3 3 4 5 5 7\n",
     "TRIANGLES line 2: right grain '-1.5' is not a whole number"},
};

class ConverterLineRuleTest : public testing::TestWithParam<std::tuple<LineCase, Converter>> {};

TEST_P(ConverterLineRuleTest, EachConverterRefusesTheFileWithTheSameMessage) {
  const LineCase& c = std::get<0>(GetParam());
  const Converter which = std::get<1>(GetParam());
  TemporaryDirectory dir;
  const std::string nodes = dir.file("nodes.txt");
  const std::string triangles = dir.file("triangles.txt");
  writeFile(nodes, c.nodes);
  writeFile(triangles, c.triangles);
  const std::string output = dir.file(which == Converter::Vtk ? "mesh.vtk" : "stl");
  const std::string text = replaced(replaced(c.error, "NODES", nodes), "TRIANGLES", triangles);
  EXPECT_EQ(convertReported(which, nodes, triangles, output),
            "condition -1\n" + text + " [-666]\n");
  EXPECT_FALSE(testsupport::fileExists(output + (which == Converter::Vtk ? "" : "/g5.stl")));
}

INSTANTIATE_TEST_SUITE_P(Files, ConverterLineRuleTest,
                         testing::Combine(testing::ValuesIn(kLineCases),
                                          testing::Values(Converter::Vtk, Converter::Stl)),
                         [](const testing::TestParamInfo<std::tuple<LineCase, Converter>>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  converterName(std::get<1>(info.param));
                         });

// Blank lines anywhere, carriage returns and a last line without its line feed change nothing:
// each converter writes the bytes it writes for the plain files.
TEST(ConverterLineRule, BlankLinesAndAMissingFinalLineFeedAreAccepted) {
  TemporaryDirectory dir;
  writeFile(dir.file("nodes.txt"), kNodes);
  writeFile(dir.file("triangles.txt"), kTriangles);
  writeFile(dir.file("loose-nodes.txt"),
            "\n4\r\n\n0 2 0.0 0.0 0.0\r\n  \t\n1 2 1.0 0.0 0.0\n2 2 0.0 2.0 0.0\n"
            "3 2 0.0 0.0 1.0\n\n\n");
  writeFile(dir.file("loose-triangles.txt"), "2\n0 0 1 2 0 1 2 5 -1\n\n1 0 2 3 3 4 5 5 7");
  for (Converter which : {Converter::Vtk, Converter::Stl}) {
    SCOPED_TRACE(converterName(which));
    const std::string plain = dir.file(std::string("plain") + converterName(which));
    const std::string loose = dir.file(std::string("loose") + converterName(which));
    EXPECT_EQ(convertReported(which, dir.file("nodes.txt"), dir.file("triangles.txt"), plain),
              "condition 0\n");
    EXPECT_EQ(
        convertReported(which, dir.file("loose-nodes.txt"), dir.file("loose-triangles.txt"), loose),
        "condition 0\n");
    if (which == Converter::Vtk) {
      EXPECT_EQ(readFile(loose), readFile(plain));
    } else {
      EXPECT_EQ(entries(loose), "g-1.stl g5.stl g7.stl");
      for (const char* name : {"/g-1.stl", "/g5.stl", "/g7.stl"}) {
        EXPECT_EQ(readFile(loose + name), readFile(plain + name)) << name;
      }
    }
  }
}

// ---- No output over an input ----------------------------------------------------------------

using SameFileCase = std::tuple<Converter, Alias, bool /*the nodes file*/>;

class ConverterSameFileTest : public testing::TestWithParam<SameFileCase> {};

// The file a converter would write is one of its inputs, spelled four ways: the run is refused
// with both parameters named, and no file changes or appears. The VTK converter refuses in
// Preflight too; the STL converter's files are known once the grain ids are read.
TEST_P(ConverterSameFileTest, AnOutputThatIsAnInputIsRefusedBeforeAnythingIsWritten) {
  const auto [which, alias, nodesIsHit] = GetParam();
  TemporaryDirectory dir;
  ASSERT_EQ(::mkdir(dir.file("in").c_str(), 0777), 0);
  ASSERT_EQ(::mkdir(dir.file("out").c_str(), 0777), 0);
  // The file the run writes (the STL one of grain 5), and the parameter that leads to it.
  const std::string written = dir.file(which == Converter::Vtk ? "out/mesh.vtk" : "out/g5.stl");
  std::string output = which == Converter::Vtk ? written : dir.file("out");
  // The input that is hit lives at the written path, or is linked from there.
  const bool linked = alias == Alias::HardLink || alias == Alias::SymbolicLink;
  const std::string hit = linked ? dir.file("in/hit.txt") : written;
  const std::string nodes = nodesIsHit ? hit : dir.file("in/nodes.txt");
  const std::string triangles = nodesIsHit ? dir.file("in/triangles.txt") : hit;
  writeFile(nodes, kNodes);
  writeFile(triangles, kTriangles);
  if (linked) {
    ASSERT_EQ(testsupport::makeAlias(alias, hit, written), written);
  } else {
    output = testsupport::makeAlias(alias, output);
    ASSERT_FALSE(output.empty());
  }
  const std::string before = entries(dir.file("in")) + " | " + entries(dir.file("out"));

  const std::string role = which == Converter::Vtk
                               ? "OutputVtkFile '" + output + "'"
                               : "OutputStlDirectory's file for grain 5 '" + output + "/g5.stl'";
  const std::string refusal = "condition -1006\n" + role + " is the same file as " +
                              (nodesIsHit ? "NodesFile '" + nodes : "TrianglesFile '" + triangles) +
                              "'; an output may not replace an input [-1006]\n";
  EXPECT_EQ(convertReported(which, nodes, triangles, output), refusal);
  if (which == Converter::Vtk) {
    EXPECT_EQ(convertReported(which, nodes, triangles, output, true), refusal);
  }
  EXPECT_EQ(readFile(nodes), kNodes);
  EXPECT_EQ(readFile(triangles), kTriangles);
  EXPECT_EQ(entries(dir.file("in")) + " | " + entries(dir.file("out")), before);
}

INSTANTIATE_TEST_SUITE_P(Spellings, ConverterSameFileTest,
                         testing::Combine(testing::Values(Converter::Vtk, Converter::Stl),
                                          testing::ValuesIn(testsupport::allAliases()),
                                          testing::Bool()),
                         [](const testing::TestParamInfo<SameFileCase>& info) {
                           return std::string(converterName(std::get<0>(info.param))) +
                                  testsupport::aliasName(std::get<1>(info.param)) +
                                  (std::get<2>(info.param) ? "Nodes" : "Triangles");
                         });

// ---- Nothing that is no file, as input or output ----------------------------------------------

enum class Role { Nodes, Triangles, Output, StlFolder };

struct NotAFileCase {
  Converter converter;
  Role role;
  NotAFile kind;
};

void PrintTo(const NotAFileCase& c, std::ostream* out) {
  *out << converterName(c.converter) << int(c.role) << testsupport::notAFileName(c.kind);
}

std::vector<NotAFileCase> notAFileCases() {
  std::vector<NotAFileCase> cases;
  for (Converter converter : {Converter::Vtk, Converter::Stl}) {
    for (Role role : {Role::Nodes, Role::Triangles, Role::Output, Role::StlFolder}) {
      for (NotAFile kind : testsupport::allNotAFiles()) {
        // A folder is what the STL converter's folder should be.
        if (role != Role::StlFolder ||
            (converter == Converter::Stl && kind != NotAFile::Directory)) {
          cases.push_back({converter, role, kind});
        }
      }
    }
  }
  return cases;
}

class ConverterNotAFileTest : public testing::TestWithParam<NotAFileCase> {};

// A FIFO, socket or folder given as an input, as the VTK file, as a grain's STL file or in the
// STL folder's place is refused at once, saying what it is, before anything is opened: the runs
// happen in a child that is killed after 20 s, so a wait on the FIFO fails the test.
TEST_P(ConverterNotAFileTest, IsRefusedAtOnceSayingWhatItIs) {
  const NotAFileCase& c = GetParam();
  TemporaryDirectory dir;
  ASSERT_EQ(::mkdir(dir.file("out").c_str(), 0777), 0);
  std::string nodes = dir.file("nodes.txt");
  std::string triangles = dir.file("triangles.txt");
  std::string output = dir.file(c.converter == Converter::Vtk ? "out/mesh.vtk" : "out");
  writeFile(nodes, kNodes);
  writeFile(triangles, kTriangles);
  std::string special;
  std::string refusal;
  const std::string what = testsupport::notAFileText(c.kind);
  switch (c.role) {
    case Role::Nodes:
      special = nodes = dir.file("special");
      refusal = "NodesFile '" + special + "' is " + what + ", not a regular file";
      break;
    case Role::Triangles:
      special = triangles = dir.file("special");
      refusal = "TrianglesFile '" + special + "' is " + what + ", not a regular file";
      break;
    case Role::Output:
      special = c.converter == Converter::Vtk ? output : output + "/g5.stl";
      refusal = (c.converter == Converter::Vtk ? "OutputVtkFile '"
                                               : "OutputStlDirectory's file for grain 5 '") +
                special + "' is " + what + "; an output must be a file";
      break;
    case Role::StlFolder:
      special = output = dir.file("special");
      refusal = "OutputStlDirectory '" + special + "' is " + what + ", not a directory";
      break;
  }
  ASSERT_TRUE(testsupport::makeNotAFile(c.kind, special)) << special;
  // Preflight knows no grain's file yet.
  const bool preflightRefuses = !(c.converter == Converter::Stl && c.role == Role::Output);
  const std::string report = dir.file("report.txt");
  const int status = testsupport::runInChild(
      [&]() {
        std::string text = convertReported(c.converter, nodes, triangles, output, true) + "--\n" +
                           convertReported(c.converter, nodes, triangles, output);
        writeFile(report, text);
        return 0;
      },
      20);
  ASSERT_EQ(status, 0) << "the run did not end within 20 s";
  const std::string refused = "condition -1006\n" + refusal + " [-1006]\n";
  EXPECT_EQ(readFile(report), (preflightRefuses ? refused : "condition 0\n") + "--\n" + refused);
  EXPECT_EQ(entries(dir.file("out")), c.converter == Converter::Stl && c.role == Role::Output
                                          ? "g5.stl"
                                          : (c.role == Role::Output ? "mesh.vtk" : ""));
}

std::string notAFileCaseName(const testing::TestParamInfo<NotAFileCase>& info) {
  const char* const roles[] = {"Nodes", "Triangles", "Output", "StlFolder"};
  return std::string(converterName(info.param.converter)) + roles[int(info.param.role)] +
         testsupport::notAFileName(info.param.kind);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ConverterNotAFileTest, testing::ValuesIn(notAFileCases()),
                         notAFileCaseName);

// A device given as an input file is named as one, in Preflight and execute, instead of being read
// as an empty file.
TEST(ConverterNotAFile, ADeviceAsAnInputIsRefusedSayingSo) {
  if (!testsupport::fileExists("/dev/null")) {
    GTEST_SKIP() << "no /dev/null";
  }
  TemporaryDirectory dir;
  writeFile(dir.file("nodes.txt"), kNodes);
  for (Converter which : {Converter::Vtk, Converter::Stl}) {
    SCOPED_TRACE(converterName(which));
    const std::string output = dir.file(which == Converter::Vtk ? "mesh.vtk" : "stl");
    const std::string refused =
        "condition -1006\nTrianglesFile '/dev/null' is a character device, not a regular file "
        "[-1006]\n";
    EXPECT_EQ(convertReported(which, dir.file("nodes.txt"), "/dev/null", output, true), refused);
    EXPECT_EQ(convertReported(which, dir.file("nodes.txt"), "/dev/null", output), refused);
  }
  EXPECT_EQ(entries(dir.path()), "nodes.txt");
}

// ---- A full disk leaves every earlier file as it was -----------------------------------------

enum class Writer { Mesher, Vtk, Stl };

const char* writerName(Writer writer) {
  return writer == Writer::Mesher ? "Mesher" : writer == Writer::Vtk ? "Vtk" : "Stl";
}

using FullDiskCase = std::tuple<Writer, FullDisk>;

class FullDiskTest : public testing::TestWithParam<FullDiskCase> {};

// Runs body with standard output sent to /dev/null (the mesher reports every step there).
void quietly(const std::function<void()>& body) {
  std::fflush(stdout);
  const int saved = ::dup(STDOUT_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ::dup2(null, STDOUT_FILENO);
  body();
  std::fflush(stdout);
  ::dup2(saved, STDOUT_FILENO);
  ::close(null);
  ::close(saved);
}

// A rerun that runs out of room fails, and the files of the run before keep their bytes; no
// temporary file is left and no file of the new run appears.
TEST_P(FullDiskTest, AFailedRerunLeavesTheEarlierFiles) {
  const auto [writer, disk] = GetParam();
  TemporaryDirectory dir;
  ASSERT_EQ(::mkdir(dir.file("out").c_str(), 0777), 0);
  const std::string out = dir.file("out");
  const meshtest::Volume volume = meshtest::voronoiVolume(12, 8, 4, true);
  meshtest::MeshRun mesh;
  quietly([&]() { mesh = meshtest::meshVolume(volume, dir.path()); });
  ASSERT_EQ(mesh.result.status, 0);
  // The names the new run writes, each holding the earlier run's text.
  std::vector<std::string> names;
  if (writer == Writer::Mesher) {
    names = {"edges.txt", "nodes.txt", "triangles.txt"};
  } else if (writer == Writer::Vtk) {
    names = {"mesh.vtk"};
  } else {
    names = {"g-1.stl", "g1.stl", "g8.stl"};
  }
  auto prepare = [&]() {
    for (const std::string& name : names) {
      writeFile(out + "/" + name, "earlier " + name + "\n");
    }
  };
  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(uint32_t(volume.x), uint32_t(volume.y), uint32_t(volume.z));
  auto ids = Velmora::DataArray<int32_t>::make(volume.ids.size(), Velmora::CellData::GrainIds);
  std::memcpy(ids->rawPointerAt(0), volume.ids.data(), volume.ids.size() * sizeof(int32_t));
  container->addCellData(Velmora::CellData::GrainIds, ids);
  auto run = [&]() {
    AbstractFilter::Pointer filter;
    if (writer == Writer::Mesher) {
      Velmora::ZarnSurfaceMeshing2Filter::Pointer mesher =
          Velmora::ZarnSurfaceMeshing2Filter::make();
      mesher->setOutputNodesFile(out + "/nodes.txt");
      mesher->setOutputEdgesFile(out + "/edges.txt");
      mesher->setOutputTrianglesFile(out + "/triangles.txt");
      filter = mesher;
    } else {
      filter =
          makeConverter(writer == Writer::Vtk ? Converter::Vtk : Converter::Stl, mesh.nodesFile,
                        mesh.trianglesFile, writer == Writer::Vtk ? out + "/mesh.vtk" : out);
    }
    filter->setDataContainer(container.get());
    testsupport::RecordingObserver observer;
    filter->attachObserver(&observer);
    quietly([&]() { filter->execute(); });
    filter->detachObserver(&observer);
    std::string summary =
        std::string("failed ") + (filter->errorCondition() < 0 ? "yes" : "no") + ", complete " +
        (!observer.texts().empty() && observer.texts().back() == "Complete" ? "yes" : "no") +
        ", entries " + entries(out);
    for (const std::string& name : names) {
      summary += ", " + name +
                 (readFile(out + "/" + name) == "earlier " + name + "\n" ? " intact" : " changed");
    }
    return summary;
  };
  const std::string summary = filerules::onFullDisk(disk, out, 16384, prepare, run);
  if (summary.rfind("skip: ", 0) == 0) {
    GTEST_SKIP() << summary;
  }
  std::string expected = "failed yes, complete no, entries ";
  for (size_t i = 0; i < names.size(); ++i) {
    expected += (i > 0 ? " " : "") + names[i];
  }
  for (const std::string& name : names) {
    expected += ", " + name + " intact";
  }
  EXPECT_EQ(summary, expected);
}

INSTANTIATE_TEST_SUITE_P(Writers, FullDiskTest,
                         testing::Combine(testing::Values(Writer::Mesher, Writer::Vtk, Writer::Stl),
                                          testing::Values(FullDisk::FileSizeLimit,
                                                          FullDisk::SmallTmpfs)),
                         [](const testing::TestParamInfo<FullDiskCase>& info) {
                           return std::string(writerName(std::get<0>(info.param))) +
                                  filerules::fullDiskName(std::get<1>(info.param));
                         });

}  // namespace
