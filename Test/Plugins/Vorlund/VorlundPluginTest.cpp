#include <gtest/gtest.h>

#include "PluginModuleSuite.h"
#include "SyntheticPolycrystal.h"
#include "TestSupport.h"
#include "VoxelFile/VoxelFileWriter.h"

namespace {

using plugintest::PluginModuleCase;
using plugintest::PluginModuleTest;

// The first list pairs each filter with its label and widget class, the second gives the parameter
// labels per filter. Labels in the second list are escaped for HTML, so "&" stands there as
// "&amp;".
const PluginModuleCase kVorlund{
    "Vorlund",
    "Vorlund",
    "Surface_Meshing",
    {{"ZarnNodesTrianglesToStl", "Zarn Nodes&Triangles To STL", "QZarnNodesTrianglesToStlWidget"},
     {"ZarnNodesTrianglesToVtk", "Zarn Nodes&Triangles To Vtk", "QZarnNodesTrianglesToVtkWidget"},
     {"ZarnSurfaceMeshing2Filter", "Marching Cubes (Volume at a time)",
      "QZarnSurfaceMeshing2FilterWidget"}},
    {{"ZarnSurfaceMeshing2Filter",
      "Marching Cubes (Volume at a time)",
      {"Output Nodes File", "Output Edges File", "Output Triangles File", "X Step", "Y Step",
       "Z Step"}},
     {"ZarnNodesTrianglesToVtk",
      "Zarn Nodes&amp;Triangles To Vtk",
      {"Nodes File", "Triangles File", "Output VTK File", "Binary VTK File", "Conformal Mesh"}},
     {"ZarnNodesTrianglesToStl",
      "Zarn Nodes&amp;Triangles To STL",
      {"Nodes File", "Triangles File", "Output STL Directory", "Output STL File Prefix"}}},
    {"Tessaro", "Pellisar"}};

INSTANTIATE_TEST_SUITE_P(Plugin, PluginModuleTest, testing::Values(kVorlund),
                         plugintest::pluginCaseName);

// The host's road: the console host reads a wrapped voxel volume, meshes it through the
// mesher's widget and converts the three files to VTK PolyData and per-grain STL.
TEST(VorlundThroughTheHost, MeshesAVolumeAndConvertsTheMesh) {
  testsupport::TemporaryDirectory dir;
  Velmora::SyntheticPolycrystalOptions options;
  options.size = 12;
  options.grains = 10;
  options.wrapper = true;
  const std::string voxels = dir.file("sample.h5voxel");
  ASSERT_GE(
      Velmora::VoxelFileWriter::writeFile(voxels, *Velmora::SyntheticPolycrystal::build(options)),
      0);
  const std::string nodes = dir.file("mesh/nodes.txt");
  const std::string triangles = dir.file("mesh/triangles.txt");
  const std::vector<std::vector<std::string>> runs = {
      {"--input", voxels, "ZarnSurfaceMeshing2Filter", "OutputNodesFile=" + nodes,
       "OutputEdgesFile=" + dir.file("mesh/edges.txt"), "OutputTrianglesFile=" + triangles,
       "XStep=0.25", "YStep=0.25", "ZStep=0.25"},
      {"ZarnNodesTrianglesToVtk", "NodesFile=" + nodes, "TrianglesFile=" + triangles,
       "OutputVtkFile=" + dir.file("mesh.vtk"), "WriteBinaryFile=1"},
      {"ZarnNodesTrianglesToStl", "NodesFile=" + nodes, "TrianglesFile=" + triangles,
       "OutputStlDirectory=" + dir.file("stl"), "OutputStlPrefix=grain_"}};
  const char* const completes[] = {"ZarnSurfaceMeshing2Filter: Status: Complete (code 0)\n",
                                   "ZarnNodesTrianglesToVtk: Status: Complete (code 0)\n",
                                   "ZarnNodesTrianglesToStl: Status: Complete (code 0)\n"};
  for (size_t i = 0; i < runs.size(); ++i) {
    const testsupport::ProgramResult run = testsupport::runProgram(PIPELINE_RUNNER_PATH, runs[i]);
    EXPECT_EQ(0, run.exitStatus) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(completes[i])) << run.output;
  }
  EXPECT_TRUE(testsupport::fileExists(dir.file("mesh.vtk")));
  EXPECT_TRUE(testsupport::fileExists(dir.file("stl/grain_-1.stl")));
  EXPECT_TRUE(testsupport::fileExists(dir.file("stl/grain_10.stl")));

  // A triangles path that names a folder is refused before the mesher runs, and fails the
  // host's run.
  std::vector<std::string> failing = runs[0];
  failing[5] = "OutputTrianglesFile=" + dir.path();
  const testsupport::ProgramResult failed = testsupport::runProgram(PIPELINE_RUNNER_PATH, failing);
  EXPECT_EQ(1, failed.exitStatus) << failed.output;
  EXPECT_NE(std::string::npos, failed.output.find("OutputTrianglesFile '" + dir.path() +
                                                  "' is a directory; an output must be a file"))
      << failed.output;
  EXPECT_EQ(std::string::npos, failed.output.find(completes[0])) << failed.output;

  // A converter told to write over its nodes file is refused, and the file keeps its bytes.
  const std::string nodesBefore = testsupport::readFile(nodes);
  std::vector<std::string> overInput = runs[1];
  overInput[3] = "OutputVtkFile=" + nodes;
  const testsupport::ProgramResult refused =
      testsupport::runProgram(PIPELINE_RUNNER_PATH, overInput);
  EXPECT_EQ(1, refused.exitStatus) << refused.output;
  EXPECT_NE(std::string::npos,
            refused.output.find("OutputVtkFile '" + nodes + "' is the same file as NodesFile '" +
                                nodes + "'; an output may not replace an input"))
      << refused.output;
  EXPECT_EQ(testsupport::readFile(nodes), nodesBefore);
}

}  // namespace
