#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "FileCases.h"
#include "PellisarFixtures.h"
#include "PluginModuleSuite.h"
#include "TestSupport.h"

namespace {

using plugintest::PluginModuleCase;
using plugintest::PluginModuleTest;

const PluginModuleCase kPellisar{
    "Pellisar",
    "Pellisar",
    "Surface_Meshing",
    {{"MFESurfaceSmoothingFilter", "Moving Finite Element Smoothing",
      "QMFESurfaceSmoothingFilterWidget"}},
    {{"MFESurfaceSmoothingFilter",
      "Moving Finite Element Smoothing",
      {"Nodes File", "Edges File", "Triangles File", "Output Nodes File", "Iteration Steps",
       "Apply Node Contraints", "Constrain Surface Nodes", "Constrain Quad Points",
       "Smooth Triple Lines"}}},
    {"Tessaro", "Vorlund"}};

INSTANTIATE_TEST_SUITE_P(Plugin, PluginModuleTest, testing::Values(kPellisar),
                         plugintest::pluginCaseName);

// The host's road: the console host loads the plug-in folder, configures the filter through its
// widget and runs it on the caller's thread.
TEST(PellisarThroughTheHost, SmoothsAMeshAndReportsAFailedRun) {
  testsupport::TemporaryDirectory dir;
  const Velmora::PellisarFixtures::MeshPaths paths = Velmora::PellisarFixtures::writeMesh(
      Velmora::PellisarFixtures::threeGrainMesh(6, 1.0, 0.1, 40.0), dir.path());
  const std::vector<std::string> arguments = {"MFESurfaceSmoothingFilter",
                                              "NodesFile=" + paths.nodes,
                                              "TrianglesFile=" + paths.triangles,
                                              "EdgesFile=" + paths.edges,
                                              "OutputNodesFile=" + dir.file("smoothed.txt"),
                                              "IterationSteps=10"};
  const testsupport::ProgramResult run = testsupport::runProgram(PIPELINE_RUNNER_PATH, arguments);
  EXPECT_EQ(0, run.exitStatus) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("MFESurfaceSmoothingFilter: Status: Complete (code 0)\n"))
      << run.output;
  EXPECT_TRUE(testsupport::fileExists(dir.file("smoothed.txt")));
  // The number in this name is the step count, so it has to change along with IterationSteps=10
  // above.
  EXPECT_TRUE(testsupport::fileExists(dir.file("smoothed_10.inp")));

  std::vector<std::string> missingEdges = arguments;
  // Index 3 is the EdgesFile entry, after the filter name, the nodes and the triangles. An
  // argument inserted ahead of it would make this line replace the wrong one.
  missingEdges[3] = "EdgesFile=" + dir.file("absent.txt");
  const testsupport::ProgramResult failed =
      testsupport::runProgram(PIPELINE_RUNNER_PATH, missingEdges);
  EXPECT_EQ(1, failed.exitStatus) << failed.output;
  EXPECT_NE(std::string::npos,
            failed.output.find("Moving Finite Element Smoothing: Error: You have asked to Smooth "
                               "Triple Lines but have not provided an Edges file. (code -1)\n"))
      << failed.output;
  // The failed run prints the Complete line with code 0 as well, so it is the exit status and the
  // error line that mark the failure.
  EXPECT_NE(std::string::npos,
            failed.output.find("MFESurfaceSmoothingFilter: Status: Complete (code 0)\n"));
}

// The host's arguments for a smoothing run on the three-grain mesh in dir.
std::vector<std::string> smoothingArguments(const testsupport::TemporaryDirectory& dir, int n,
                                            const std::string& output, int steps) {
  const Velmora::PellisarFixtures::MeshPaths paths = Velmora::PellisarFixtures::writeMesh(
      Velmora::PellisarFixtures::threeGrainMesh(n, 1.0, 0.1, 40.0), dir.path());
  return {"MFESurfaceSmoothingFilter",        "NodesFile=" + paths.nodes,
          "TrianglesFile=" + paths.triangles, "EdgesFile=" + paths.edges,
          "OutputNodesFile=" + output,        "IterationSteps=" + std::to_string(steps)};
}

TEST(PellisarThroughTheHost, AnOutputThatIsAnInputIsRefused) {
  testsupport::TemporaryDirectory dir;
  std::vector<std::string> arguments = smoothingArguments(dir, 6, "", 10);
  const std::string triangles = arguments[2].substr(arguments[2].find('=') + 1);
  arguments[4] = "OutputNodesFile=" + triangles;
  const auto before = testsupport::folderContents(dir.path());
  const testsupport::ProgramResult run =
      testsupport::runProgram(PIPELINE_RUNNER_PATH, arguments, 60);
  EXPECT_EQ(1, run.exitStatus) << run.output;
  EXPECT_NE(
      std::string::npos,
      run.output.find("OutputNodesFile '" + triangles + "' is the same file as TrianglesFile '" +
                      triangles + "'; an output may not replace an input (code -1105)\n"))
      << run.output;
  EXPECT_EQ(testsupport::folderContents(dir.path()), before);
}

// A run killed while it writes its outputs leaves the earlier files of their names whole: only
// its own temporary file, which nothing names, stays behind.
TEST(PellisarThroughTheHost, AKilledRunLeavesTheEarlierFiles) {
  testsupport::TemporaryDirectory dir;
  const std::vector<std::string> arguments =
      smoothingArguments(dir, 6, dir.file("smoothed.txt"), 1000000);
  testsupport::writeFile(dir.file("smoothed.txt"), "earlier nodes\n");
  testsupport::writeFile(dir.file("smoothed_10.inp"), "earlier snapshot\n");
  const auto before = testsupport::folderContents(dir.path());
  testsupport::StartedProgram program(PIPELINE_RUNNER_PATH, arguments);
  ASSERT_TRUE(program.started());
  auto temporaryFiles = [&dir]() {
    std::vector<std::string> names;
    for (const std::string& name : testsupport::folderEntries(dir.path())) {
      if (name[0] == '.') {
        names.push_back(name);
      }
    }
    return names;
  };
  for (int wait = 0; wait < 60000 && temporaryFiles().empty() && program.running(); ++wait) {
    usleep(1000);
  }
  ASSERT_FALSE(temporaryFiles().empty()) << "the run wrote no snapshot";
  program.signal(SIGKILL);
  program.wait(60);
  auto after = testsupport::folderContents(dir.path());
  // The kill may come once a later snapshot or the nodes file has been started too.
  for (const std::string& name : temporaryFiles()) {
    EXPECT_EQ(name.rfind(".smoothed", 0), 0u) << name;
    after.erase(name);
  }
  EXPECT_EQ(after, before);
}

// The smoothed nodes do not fit on a file system of 16 KiB: the run fails, and the earlier file
// and nothing else is left there. Needs a mount namespace of its own (unshare) for the tmpfs.
TEST(PellisarThroughTheHost, AFullFileSystemKeepsTheEarlierFile) {
  testsupport::TemporaryDirectory dir;
  const std::string full = testsupport::smallDiskFolder(dir.path());
  const std::vector<std::string> arguments = smoothingArguments(dir, 12, full + "/smoothed.txt", 3);
  const testsupport::SmallDiskRun run = testsupport::runOnSmallDisk(
      dir.path(), "16k", "smoothed.txt", "earlier nodes\n", PIPELINE_RUNNER_PATH, arguments);
  if (!run.mounted) {
    GTEST_SKIP() << "no tmpfs in a namespace of our own here";
  }
  EXPECT_NE(std::string::npos, run.result.output.find("Failed to write nodes output: " + full +
                                                      "/smoothed.txt (code -1)\n"))
      << run.result.output;
  EXPECT_EQ(run.result.exitStatus, 1) << run.result.output;
  EXPECT_EQ(run.bytes, "earlier nodes\n");
  EXPECT_EQ(run.entries, std::vector<std::string>{"smoothed.txt"});
}

// Two runs to one output at the same time: each writes a file of its own and renames it, so the
// output is whole, the one or the other run's.
TEST(PellisarThroughTheHost, TwoRunsAtOnceLeaveOneWholeFile) {
  testsupport::TemporaryDirectory dir;
  std::vector<std::string> quick = smoothingArguments(dir, 10, dir.file("quick.txt"), 0);
  std::vector<std::string> longer = quick;
  longer[4] = "OutputNodesFile=" + dir.file("longer.txt");
  longer[5] = "IterationSteps=5";
  for (const auto& arguments : {quick, longer}) {
    ASSERT_EQ(0, testsupport::runProgram(PIPELINE_RUNNER_PATH, arguments, 120).exitStatus);
  }
  const std::string expected[2] = {testsupport::readFile(dir.file("quick.txt")),
                                   testsupport::readFile(dir.file("longer.txt"))};
  ASSERT_NE(expected[0], expected[1]);
  quick[4] = longer[4] = "OutputNodesFile=" + dir.file("shared.txt");
  testsupport::StartedProgram first(PIPELINE_RUNNER_PATH, longer);
  testsupport::StartedProgram second(PIPELINE_RUNNER_PATH, quick);
  EXPECT_EQ(0, first.wait(120).exitStatus);
  EXPECT_EQ(0, second.wait(120).exitStatus);
  const std::string shared = testsupport::readFile(dir.file("shared.txt"));
  EXPECT_TRUE(shared == expected[0] || shared == expected[1]) << shared.size() << " bytes";
  for (const std::string& name : testsupport::folderEntries(dir.path())) {
    EXPECT_NE(name[0], '.') << name;
  }
}

}  // namespace
