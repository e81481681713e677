/*
 * Checks the plug-in from two sides. A table of the names it should expose goes to the shared
 * module suite, which is instantiated with that one row. A separate test then runs the pipeline
 * runner as a program of its own on a small generated mesh, once with its inputs in place and once
 * with the edges file absent. It judges the runs by exit status and printed text, and the first
 * one also by the files it leaves in the temporary folder.
 */
#include <gtest/gtest.h>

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

}  // namespace
