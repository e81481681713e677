// What the slice mesher does to the files around it: outputs that would replace one another or
// are no files are refused before anything is written, a run that fails leaves every earlier
// file as it was and nothing new, and files of the temporary files' names are not touched.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "FileCases.h"
#include "MeshTestSupport.h"
#include "SyntheticPolycrystal.h"
#include "Tavo/TavoFileSystem.h"
#include "TestSupport.h"

using meshtest::MeshRun;
using testsupport::Alias;
using testsupport::NotAFile;
using testsupport::TemporaryDirectory;
using Velmora::DataContainer;
using Velmora::PipelineMessage;

namespace {

// Every "@" of text replaced by the folder.
std::string inFolder(const std::string& text, const TemporaryDirectory& dir) {
  std::string out;
  for (char c : text) {
    out += c == '@' ? dir.path() : std::string(1, c);
  }
  return out;
}

// The filter's error condition is code and its latest message of that code has the text; the
// list keeps the messages of every check the filter made.
void expectRefusal(const Velmora::AbstractFilter& filter, int32_t code, const std::string& text) {
  EXPECT_EQ(filter.errorCondition(), code);
  std::string latest;
  for (const PipelineMessage& m : filter.pipelineMessages()) {
    latest = m.code() == code ? m.text() : latest;
  }
  EXPECT_EQ(latest, text);
}

// No message of the code: the check passed (Preflight's check of the grain-id array, which it
// expects with one tuple, may still fail).
void expectNoRefusal(const Velmora::AbstractFilter& filter, int32_t code) {
  for (const PipelineMessage& m : filter.pipelineMessages()) {
    EXPECT_NE(m.code(), code) << m.text();
  }
}

// Standard output of the calls in its life, kept in memory: a file of captured output would
// itself meet a file-size limit.
class CapturedCout {
 public:
  CapturedCout() : m_Previous(std::cout.rdbuf(m_Text.rdbuf())) {}
  ~CapturedCout() { std::cout.rdbuf(m_Previous); }
  std::string text() const { return m_Text.str(); }

 private:
  std::ostringstream m_Text;
  std::streambuf* m_Previous;
};

bool completed(const MeshRun& run) {
  const std::vector<std::string> texts = run.observer.texts();
  return std::find(texts.begin(), texts.end(), "Surface Meshing Complete") != texts.end();
}

// Two grains beside the padding: the result of the earlier run in the folder.
DataContainer::Pointer earlierVolume() {
  return meshtest::makeVolume(2, 2, 2, {1, 2, 2, 1, 1, 1, 2, 2});
}

// One grain of 4 x 4 x 4 voxels: its STL file is larger than either temporary file, and its
// ASCII PolyData file larger than the triangles file.
DataContainer::Pointer laterVolume() {
  return meshtest::makeVolume(4, 4, 4, std::vector<int32_t>(64, 4));
}

// ---- Outputs that would be one file --------------------------------------------------------

struct SameFileCase {
  const char* name;
  bool deleteTempFiles;
  bool stlFolder;  // STL files and temporary files in the folder; else beside the VTK file
  // Makes what the case needs in the folder and returns VtkOutputFile.
  std::function<std::string(const TemporaryDirectory&)> prepare;
  const char* message;  // "@" for the folder; empty when the run may go ahead
};

void PrintTo(const SameFileCase& c, std::ostream* out) { *out << c.name; }

class VeskMarchingCubesSameFileTest : public testing::TestWithParam<SameFileCase> {};

// A refused run reports the problem with code -389 from Preflight and execute and writes
// nothing; an allowed one writes its PolyData file where it was asked to.
TEST_P(VeskMarchingCubesSameFileTest, RefusedBeforeAnythingIsWritten) {
  const SameFileCase& c = GetParam();
  TemporaryDirectory dir;
  DataContainer::Pointer volume = earlierVolume();
  MeshRun run(*volume, dir, c.stlFolder);
  run.filter->setDeleteTempFiles(c.deleteTempFiles);
  if (!c.stlFolder) {
    run.filter->setStlOutputDirectory("");
    run.filter->setStlFilePrefix("");
  }
  const std::string vtk = c.prepare(dir);
  run.filter->setVtkOutputFile(vtk);
  const std::map<std::string, std::string> before = testsupport::folderContents(dir.path());
  run.filter->Preflight();
  const std::string expected = inFolder(c.message, dir);
  if (expected.empty()) {
    expectNoRefusal(*run.filter, -389);
    run.filter->execute();
    ASSERT_EQ(run.filter->errorCondition(), 0) << testing::PrintToString(run.errors());
    EXPECT_NE(testsupport::readFile(vtk).find("POLYDATA"), std::string::npos);
    return;
  }
  expectRefusal(*run.filter, -389, expected);
  run.filter->execute();
  expectRefusal(*run.filter, -389, expected);
  EXPECT_FALSE(completed(run));
  EXPECT_EQ(testsupport::folderContents(dir.path()), before);
}

std::string writeUserFile(const TemporaryDirectory& dir, const std::string& name) {
  testsupport::writeFile(dir.file(name), "the user's " + name + "\n");
  return dir.file(name);
}

const char* const kSameAsKeptNodes =
    "VtkOutputFile '@/g_nodes.bin' is the same file as StlOutputDirectory + StlFilePrefix + "
    "nodes.bin '@/g_nodes.bin'; each output needs a file of its own";

const char* const kMeshIsKeptNodes =
    "VtkOutputFile '@/mesh.vtk' is the same file as StlOutputDirectory + StlFilePrefix + "
    "nodes.bin '@/g_nodes.bin'; each output needs a file of its own";

INSTANTIATE_TEST_SUITE_P(
    Cases, VeskMarchingCubesSameFileTest,
    testing::Values(
        SameFileCase{"KeptNodesFileByName", false, true,
                     [](const TemporaryDirectory& d) { return d.file("g_nodes.bin"); },
                     kSameAsKeptNodes},
        SameFileCase{"ExistingKeptNodesFileByName", false, true,
                     [](const TemporaryDirectory& d) { return writeUserFile(d, "g_nodes.bin"); },
                     kSameAsKeptNodes},
        SameFileCase{"KeptTrianglesFileThroughDotDot", false, true,
                     [](const TemporaryDirectory& d) {
                       return testsupport::makeAlias(Alias::DotDot, d.file("g_triangles.bin"));
                     },
                     "VtkOutputFile '@/sub/../g_triangles.bin' is the same file as "
                     "StlOutputDirectory + StlFilePrefix + triangles.bin '@/g_triangles.bin'; "
                     "each output needs a file of its own"},
        SameFileCase{"KeptNodesFileByHardLink", false, true,
                     [](const TemporaryDirectory& d) {
                       return testsupport::makeAlias(
                           Alias::HardLink, writeUserFile(d, "g_nodes.bin"), d.file("mesh.vtk"));
                     },
                     kMeshIsKeptNodes},
        SameFileCase{"KeptNodesFileBySymbolicLink", false, true,
                     [](const TemporaryDirectory& d) {
                       return testsupport::makeAlias(Alias::SymbolicLink, d.file("g_nodes.bin"),
                                                     d.file("mesh.vtk"));
                     },
                     kMeshIsKeptNodes},
        SameFileCase{"KeptFilesLinkedToEachOther", false, true,
                     [](const TemporaryDirectory& d) {
                       EXPECT_FALSE(testsupport::makeAlias(Alias::SymbolicLink,
                                                           d.file("g_triangles.bin"),
                                                           d.file("g_nodes.bin"))
                                        .empty());
                       return d.file("mesh.vtk");
                     },
                     "StlOutputDirectory + StlFilePrefix + triangles.bin '@/g_triangles.bin' is "
                     "the same file as StlOutputDirectory + StlFilePrefix + nodes.bin "
                     "'@/g_nodes.bin'; each output needs a file of its own"},
        SameFileCase{"KeptNodesFileBesideTheVtkFile", false, false,
                     [](const TemporaryDirectory& d) { return d.file("nodes.bin"); },
                     "VtkOutputFile '@/nodes.bin' is the same file as the folder of "
                     "VtkOutputFile + StlFilePrefix + nodes.bin '@/nodes.bin'; each output "
                     "needs a file of its own"},
        SameFileCase{"VtkFileIsTheStlFolder", false, true,
                     [](const TemporaryDirectory& d) { return d.file("g_STL_Files"); },
                     "VtkOutputFile '@/g_STL_Files' is the STL folder StlOutputDirectory + "
                     "StlFilePrefix + STL_Files '@/g_STL_Files/'; each output needs a file of "
                     "its own"},
        SameFileCase{"VtkFileNamedLikeAGrainsStlFile", true, true,
                     [](const TemporaryDirectory& d) { return d.file("g_STL_Files/g_-3.stl"); },
                     "VtkOutputFile '@/g_STL_Files/g_-3.stl' is named like a grain's STL file "
                     "in the STL folder StlOutputDirectory + StlFilePrefix + STL_Files "
                     "'@/g_STL_Files/'; each output needs a file of its own"},
        // Files to be deleted get names of their own, so the PolyData file may take theirs.
        SameFileCase{"NodesNameWithDeleteTempFiles", true, true,
                     [](const TemporaryDirectory& d) { return writeUserFile(d, "g_nodes.bin"); },
                     ""},
        SameFileCase{"OtherFileInTheStlFolder", false, true,
                     [](const TemporaryDirectory& d) { return d.file("g_STL_Files/mesh.vtk"); },
                     ""},
        SameFileCase{"GrainNameOutsideTheStlFolder", false, true,
                     [](const TemporaryDirectory& d) { return d.file("g_1.stl"); }, ""}),
    [](const testing::TestParamInfo<SameFileCase>& info) { return std::string(info.param.name); });

// ---- Outputs that are no files -------------------------------------------------------------

struct NotAFileCase {
  const char* name;
  const char* path;  // in the test folder
  NotAFile kind;
  bool deleteTempFiles;
  const char* stlDirectory;  // relative to the test folder; null: the folder itself
  int32_t condition;         // of Preflight (0: passes) and execute
  const char* message;       // Preflight's, "@" for the folder; empty when it passes
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

class VeskMarchingCubesNotAFileTest : public testing::TestWithParam<NotAFileCase> {};

// Nothing waits on a FIFO: each run ends within the time limit, refused or failed, and leaves the
// folder as it was.
TEST_P(VeskMarchingCubesNotAFileTest, RefusedAtOnce) {
  const NotAFileCase& c = GetParam();
  TemporaryDirectory dir;
  const std::string path = dir.file(c.path);
  if (std::string(c.path).find('/') != std::string::npos) {
    ASSERT_EQ(::mkdir(TavoFileSystem::parentFolder(path).c_str(), 0755), 0);
  }
  ASSERT_TRUE(testsupport::makeNotAFile(c.kind, path)) << path;
  DataContainer::Pointer volume = laterVolume();
  MeshRun run(*volume, dir, true);
  run.filter->setDeleteTempFiles(c.deleteTempFiles);
  if (c.stlDirectory != nullptr) {
    run.filter->setStlOutputDirectory(dir.file(c.stlDirectory));
  }
  const std::map<std::string, std::string> before = testsupport::folderContents(dir.path());
  run.filter->Preflight();
  if (c.message[0] == '\0') {
    expectNoRefusal(*run.filter, -389);
  } else {
    expectRefusal(*run.filter, c.condition, inFolder(c.message, dir));
  }
  Velmora::VeskMarchingCubes& filter = *run.filter;
  const int32_t condition = c.condition;
  const int status = testsupport::runInChild(
      [&filter, condition]() {
        CapturedCout quiet;
        filter.execute();
        return filter.errorCondition() == condition ? 0 : 1;
      },
      30);
  EXPECT_EQ(status, 0) << "-1: the run blocked or crashed; 1: it ended with another condition";
  EXPECT_EQ(testsupport::folderContents(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VeskMarchingCubesNotAFileTest,
    testing::Values(
        NotAFileCase{"VtkFileIsAFifo", "mesh.vtk", NotAFile::Fifo, true, nullptr, -389,
                     "VtkOutputFile '@/mesh.vtk' is a FIFO; an output must be a file"},
        NotAFileCase{"VtkFileIsASocket", "mesh.vtk", NotAFile::Socket, true, nullptr, -389,
                     "VtkOutputFile '@/mesh.vtk' is a socket; an output must be a file"},
        NotAFileCase{"VtkFileIsAFolder", "mesh.vtk", NotAFile::Directory, true, nullptr, -389,
                     "VtkOutputFile '@/mesh.vtk' is a directory; an output must be a file"},
        NotAFileCase{"KeptNodesFileIsAFifo", "g_nodes.bin", NotAFile::Fifo, false, nullptr, -389,
                     "StlOutputDirectory + StlFilePrefix + nodes.bin '@/g_nodes.bin' is a FIFO; "
                     "the temporary file of that name must be a file"},
        NotAFileCase{"TrianglesNameIsASocket", "g_triangles.bin", NotAFile::Socket, true, nullptr,
                     -389,
                     "StlOutputDirectory + StlFilePrefix + triangles.bin '@/g_triangles.bin' is "
                     "a socket; the temporary file of that name must be a file"},
        NotAFileCase{"StlOutputDirectoryIsAFifo", "out", NotAFile::Fifo, true, "out", -389,
                     "StlOutputDirectory '@/out' is a FIFO, not a directory"},
        // Known only once the grain is met: its file cannot be made and the run fails.
        NotAFileCase{"GrainFileIsAFifo", "g_STL_Files/g_4.stl", NotAFile::Fifo, true, nullptr, -1,
                     ""}),
    [](const testing::TestParamInfo<NotAFileCase>& info) { return std::string(info.param.name); });

// ---- Files of the temporary files' names ---------------------------------------------------

// With DeleteTempFiles on, the run's temporary files are made under names of their own: a user's
// files of the names keep their bytes, and nothing else is left, with or without an STL folder.
TEST(VeskMarchingCubesOutputs, UserFilesOfTheTemporaryNamesSurvive) {
  for (bool stl : {true, false}) {
    SCOPED_TRACE(stl ? "STL folder" : "beside the VTK file");
    TemporaryDirectory dir;
    DataContainer::Pointer volume = laterVolume();
    MeshRun run(*volume, dir, stl);
    run.filter->setDeleteTempFiles(true);
    const std::string prefix = stl ? "g_" : "";
    if (!stl) {
      run.filter->setStlOutputDirectory("");
      run.filter->setStlFilePrefix("");
    }
    const std::string nodes = "the user's nodes\n" + std::string(100, '\1');
    const std::string triangles = "the user's triangles\n" + std::string(100, '\2');
    testsupport::writeFile(dir.file(prefix + "nodes.bin"), nodes);
    testsupport::writeFile(dir.file(prefix + "triangles.bin"), triangles);
    run.filter->execute();
    ASSERT_EQ(run.filter->errorCondition(), 0) << testing::PrintToString(run.errors());
    EXPECT_EQ(testsupport::readFile(dir.file(prefix + "nodes.bin")), nodes);
    EXPECT_EQ(testsupport::readFile(dir.file(prefix + "triangles.bin")), triangles);
    std::vector<std::string> expected = {prefix + "nodes.bin", prefix + "triangles.bin",
                                         "mesh.vtk"};
    if (stl) {
      expected.push_back("g_STL_Files");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(testsupport::folderEntries(dir.path()), expected);
  }
}

// ---- Failed runs ----------------------------------------------------------------------------

// The sizes of the files a complete run of the later volume writes.
struct RunSizes {
  size_t nodes = 0, triangles = 0, largestStl = 0, vtk = 0;
};

RunSizes laterRunSizes() {
  TemporaryDirectory dir;
  DataContainer::Pointer volume = laterVolume();
  MeshRun run(*volume, dir, true);
  run.filter->execute();
  EXPECT_EQ(run.filter->errorCondition(), 0);
  RunSizes sizes;
  sizes.nodes = testsupport::readFile(dir.file("g_nodes.bin")).size();
  sizes.triangles = testsupport::readFile(dir.file("g_triangles.bin")).size();
  sizes.vtk = testsupport::readFile(dir.file("mesh.vtk")).size();
  for (const std::string& name : testsupport::folderEntries(dir.file("g_STL_Files"))) {
    sizes.largestStl =
        std::max(sizes.largestStl, testsupport::readFile(dir.file("g_STL_Files/" + name)).size());
  }
  return sizes;
}

enum class Failure { Cancel, StlFull, PolyDataFull, TrianglesFull, VtkOnFullDevice };

struct FailedRunCase {
  const char* name;
  Failure failure;
  bool stl;
  bool deleteTempFiles;
};

void PrintTo(const FailedRunCase& c, std::ostream* out) { *out << c.name; }

class VeskMarchingCubesFailedRunTest : public testing::TestWithParam<FailedRunCase> {};

// A run that fails or is cancelled over the complete result of an earlier one (its PolyData
// file, STL set and kept temporary files) leaves every entry of the folder with its bytes, and in
// an empty folder it leaves nothing, not even the folders it made. A full disk is a file-size
// limit placed between the sizes of the files that fit and of the file that does not.
TEST_P(VeskMarchingCubesFailedRunTest, LeavesEveryEarlierFileAsItWas) {
  const FailedRunCase& c = GetParam();
  if (c.failure == Failure::VtkOnFullDevice && !testsupport::fileExists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  const RunSizes sizes = laterRunSizes();
  size_t limit = 0;
  switch (c.failure) {
    case Failure::StlFull:
      ASSERT_LT(std::max(sizes.nodes, sizes.triangles), sizes.largestStl);
      limit = (std::max(sizes.nodes, sizes.triangles) + sizes.largestStl) / 2;
      break;
    case Failure::PolyDataFull:
      ASSERT_LT(std::max(sizes.nodes, sizes.triangles), sizes.vtk);
      limit = (std::max(sizes.nodes, sizes.triangles) + sizes.vtk) / 2;
      break;
    case Failure::TrianglesFull:
      ASSERT_LT(sizes.nodes, sizes.triangles);
      limit = (sizes.nodes + sizes.triangles) / 2;
      break;
    default:
      break;
  }
  for (bool earlier : {true, false}) {
    SCOPED_TRACE(earlier ? "over an earlier result" : "in an empty folder");
    TemporaryDirectory dir;
    if (earlier) {
      DataContainer::Pointer volume = earlierVolume();
      MeshRun first(*volume, dir, true);
      first.filter->execute();
      ASSERT_EQ(first.filter->errorCondition(), 0);
    }
    const std::map<std::string, std::string> before = testsupport::folderContents(dir.path());
    DataContainer::Pointer volume = laterVolume();
    MeshRun run(*volume, dir, c.stl);
    run.filter->setDeleteTempFiles(c.deleteTempFiles);
    if (c.failure == Failure::Cancel) {
      run.observer.cancelAtMessage(run.filter.get(), 3, PipelineMessage::Status);
    }
    if (c.failure == Failure::VtkOnFullDevice) {
      run.filter->setVtkOutputFile("/dev/full");
    }
    {
      CapturedCout quiet;
      if (limit > 0) {
        testsupport::FileSizeLimit full(limit);
        ASSERT_TRUE(full.active());
        run.filter->execute();
      } else {
        run.filter->execute();
      }
    }
    EXPECT_LT(run.filter->errorCondition(), 0);
    EXPECT_FALSE(run.errors().empty());
    EXPECT_FALSE(completed(run));
    EXPECT_EQ(testsupport::folderContents(dir.path()), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VeskMarchingCubesFailedRunTest,
    testing::Values(
        FailedRunCase{"Cancelled", Failure::Cancel, true, false},
        FailedRunCase{"CancelledDeletingTempFiles", Failure::Cancel, true, true},
        FailedRunCase{"DiskFullInTheStlSet", Failure::StlFull, true, false},
        FailedRunCase{"DiskFullInTheStlSetDeletingTempFiles", Failure::StlFull, true, true},
        FailedRunCase{"DiskFullInThePolyData", Failure::PolyDataFull, false, false},
        FailedRunCase{"DiskFullInTheTrianglesFile", Failure::TrianglesFull, true, false},
        FailedRunCase{"PolyDataOnAFullDevice", Failure::VtkOnFullDevice, true, false}),
    [](const testing::TestParamInfo<FailedRunCase>& info) { return std::string(info.param.name); });

// A short write of a temporary file names the record that did not reach the file whole and how
// many of its values did.
TEST(VeskMarchingCubesOutputs, ShortWriteNamesTheRecord) {
  const RunSizes sizes = laterRunSizes();
  // The nodes file of the first step fails in its third record; the triangles file fails once it
  // passes the size of the whole nodes file.
  const size_t trianglesLimit = sizes.nodes + 10;
  ASSERT_LT(trianglesLimit, sizes.triangles);
  struct Case {
    size_t limit;
    std::string printed;
    std::string error;
  };
  const std::vector<Case> cases = {
      {50, "Not enough data written to the Nodes file. Wrote 2 of 5 of the record of node 2.\n",
       "Error writing nodes file '@/g_nodes.bin'"},
      {trianglesLimit,
       "Error Writing Triangles Temp File. Not enough elements written. Wrote " +
           std::to_string((trianglesLimit % 24) / 4) + " of 6 of the record of triangle " +
           std::to_string(trianglesLimit / 24) + ".\n",
       "Error writing triangles file '@/g_triangles.bin'"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.printed);
    TemporaryDirectory dir;
    DataContainer::Pointer volume = laterVolume();
    MeshRun run(*volume, dir, false);
    CapturedCout printed;
    {
      testsupport::FileSizeLimit full(c.limit);
      ASSERT_TRUE(full.active());
      run.filter->execute();
    }
    EXPECT_EQ(printed.text(), c.printed);
    EXPECT_EQ(run.errors(), std::vector<std::string>{inFolder(c.error, dir)});
    EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{});
  }
}

// Ends the process at once when a chosen status text arrives: a run killed in its middle.
class KillAtStatus : public Velmora::PipelineObserver {
 public:
  explicit KillAtStatus(std::string text) : m_Text(std::move(text)) {}
  void receiveMessage(const PipelineMessage& message) override {
    if (message.kind() == PipelineMessage::Status && message.text() == m_Text) {
      ::raise(SIGKILL);
    }
  }

 private:
  std::string m_Text;
};

// A run killed while it writes its STL set and temporary files leaves the earlier result under
// its names; what the killed run had written is only in files of temporary names (".name.XXXXXX").
TEST(VeskMarchingCubesOutputs, KilledRunLeavesTheEarlierFiles) {
  TemporaryDirectory dir;
  DataContainer::Pointer earlier = earlierVolume();
  {
    MeshRun first(*earlier, dir, true);
    first.filter->execute();
    ASSERT_EQ(first.filter->errorCondition(), 0);
  }
  const std::map<std::string, std::string> before = testsupport::folderContents(dir.path());
  DataContainer::Pointer later = laterVolume();
  const int status = testsupport::runInChild(
      [&]() {
        MeshRun run(*later, dir, true);
        KillAtStatus killer(" Layers 3 and 4 of 4");
        run.filter->attachObserver(&killer);
        run.filter->execute();
        return 0;
      },
      30);
  EXPECT_EQ(status, -1) << "the run was not killed";
  std::map<std::string, std::string> after = testsupport::folderContents(dir.path());
  size_t temporary = 0;
  for (auto it = after.begin(); it != after.end();) {
    const size_t slash = it->first.rfind('/');
    const bool hidden = it->first[slash == std::string::npos ? 0 : slash + 1] == '.';
    temporary += hidden ? 1 : 0;
    it = hidden ? after.erase(it) : std::next(it);
  }
  EXPECT_EQ(after, before);
  EXPECT_GT(temporary, 0u) << "the killed run wrote nothing";
}

// The STL writers reopen their files by name: between the layer steps of a run over many grains
// no descriptor is open on the outputs.
TEST(VeskMarchingCubesOutputs, NoDescriptorHeldPerGrain) {
  Velmora::SyntheticPolycrystalOptions options;
  options.size = 12;
  options.grains = 24;
  DataContainer::Pointer volume = Velmora::SyntheticPolycrystal::build(options);
  ASSERT_TRUE(volume);
  TemporaryDirectory dir;
  struct Watch : Velmora::PipelineObserver {
    std::string folder;
    size_t steps = 0, mostOpen = 0;
    void receiveMessage(const PipelineMessage& message) override {
      if (message.kind() == PipelineMessage::Status) {
        ++steps;
        mostOpen = std::max(mostOpen, meshtest::descriptorsOn(folder));
      }
    }
  } watch;
  watch.folder = dir.path();
  MeshRun run(*volume, dir, true);
  run.filter->attachObserver(&watch);
  {
    CapturedCout quiet;
    run.filter->execute();
  }
  ASSERT_EQ(run.filter->errorCondition(), 0);
  EXPECT_GT(testsupport::folderEntries(dir.file("g_STL_Files")).size(), 20u);
  EXPECT_GT(watch.steps, 12u);
  EXPECT_EQ(watch.mostOpen, 0u);
}

// ---- Voxel spacing ----------------------------------------------------------------------------

struct SpacingCase {
  const char* name;
  std::array<float, 3> spacing;
  uint32_t z;           // layers; one voxel in x and y
  const char* message;  // empty when the run may go ahead
};

void PrintTo(const SpacingCase& c, std::ostream* out) { *out << c.name; }

class VeskMarchingCubesSpacingTest : public testing::TestWithParam<SpacingCase> {};

// The nodes lie up to (dimension + 1.5) steps from the origin, in float: a spacing that is not
// finite, or that puts them beyond float, is refused by Preflight and execute with code -390
// before anything is written.
TEST_P(VeskMarchingCubesSpacingTest, RefusedBeforeAnythingIsWritten) {
  const SpacingCase& c = GetParam();
  TemporaryDirectory dir;
  DataContainer::Pointer volume = meshtest::makeVolume(1, 1, c.z, std::vector<int32_t>(c.z, 6));
  volume->setResolution(c.spacing);
  MeshRun run(*volume, dir, false);
  run.filter->Preflight();
  if (c.message[0] == '\0') {
    expectNoRefusal(*run.filter, -390);
    run.filter->execute();
    ASSERT_EQ(run.filter->errorCondition(), 0) << testing::PrintToString(run.errors());
    EXPECT_TRUE(testsupport::fileExists(dir.file("mesh.vtk")));
    return;
  }
  expectRefusal(*run.filter, -390, c.message);
  run.filter->execute();
  expectRefusal(*run.filter, -390, c.message);
  EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VeskMarchingCubesSpacingTest,
    testing::Values(
        SpacingCase{"NotANumber",
                    {NAN, 1, 1},
                    1,
                    "The voxel spacing in x is nan; it must be a finite number"},
        SpacingCase{"Infinite",
                    {1, INFINITY, 1},
                    1,
                    "The voxel spacing in y is inf; it must be a finite number"},
        SpacingCase{"NegativeInfinite",
                    {1, 1, -INFINITY},
                    1,
                    "The voxel spacing in z is -inf; it must be a finite number"},
        SpacingCase{"LargeForOneVoxel",
                    {3e38f, 1, 1},
                    1,
                    "The voxel spacing in x, 3e+38, is too large: the nodes of 1 voxel(s) in x "
                    "would lie beyond the range of float"},
        SpacingCase{"Largest",
                    {1, FLT_MAX, 1},
                    1,
                    "The voxel spacing in y, 3.4028235e+38, is too large: the nodes of 1 "
                    "voxel(s) in y would lie beyond the range of float"},
        SpacingCase{"NegativeLarge",
                    {1, 1, -2e38f},
                    1,
                    "The voxel spacing in z, -2e+38, is too large: the nodes of 1 voxel(s) in z "
                    "would lie beyond the range of float"},
        SpacingCase{"LargeForManyLayers",
                    {1, 1, 1e36f},
                    400,
                    "The voxel spacing in z, 1e+36, is too large: the nodes of 400 voxel(s) in z "
                    "would lie beyond the range of float"},
        // 2.5 steps of 1e38 stay within float; negative and zero spacings are no overflow.
        SpacingCase{"LargeButWithinFloat", {1e38f, 1, 1}, 1, ""},
        SpacingCase{"Negative", {-2, 1, 0.5f}, 3, ""}, SpacingCase{"Zero", {0, 1, 1}, 1, ""}),
    [](const testing::TestParamInfo<SpacingCase>& info) { return std::string(info.param.name); });

}  // namespace
