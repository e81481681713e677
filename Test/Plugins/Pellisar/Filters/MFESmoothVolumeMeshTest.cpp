// The smoothing on meshes that the volume mesher made of wrapped nearest-seed volumes.
#include <gtest/gtest.h>

#include <fstream>
#include <locale>
#include <sstream>

#include "PellisarFixtures.h"
#include "Plugins/Pellisar/Filters/MFEMeshFiles.h"
#include "Plugins/Pellisar/Filters/MFESmooth.h"
#include "Plugins/Vorlund/Filters/ZarnSurfaceMeshing2Filter.h"
#include "SyntheticPolycrystal.h"
#include "TestSupport.h"
#include "VelmoraLib/Common/Constants.h"

namespace Velmora {
namespace {

using testsupport::TemporaryDirectory;

// Builds the volume, meshes it into three text files in dir and returns their paths. A mesher
// error is recorded without stopping, since a function with a return value cannot use ASSERT; the
// caller's check on the node count then ends the test.
PellisarFixtures::MeshPaths meshVolume(uint32_t size, uint32_t grains, const std::string& dir) {
  SyntheticPolycrystalOptions options;
  options.size = size;
  options.grains = grains;
  options.wrapper = true;
  DataContainer::Pointer container = SyntheticPolycrystal::build(options);
  const PellisarFixtures::MeshPaths paths{dir + "/nodes.txt", dir + "/triangles.txt",
                                          dir + "/edges.txt"};
  ZarnSurfaceMeshing2Filter::Pointer mesher = ZarnSurfaceMeshing2Filter::make();
  mesher->setGrainIdsArrayName(CellData::GrainIds);
  mesher->setOutputNodesFile(paths.nodes);
  mesher->setOutputEdgesFile(paths.edges);
  mesher->setOutputTrianglesFile(paths.triangles);
  // The mesher is given a plain pointer, so the container must stay alive until execute has
  // returned.
  mesher->setDataContainer(container.get());
  testing::internal::CaptureStdout();  // the mesher's progress
  mesher->execute();
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(mesher->errorCondition(), 0);
  return paths;
}

// The constraint code of every node, from a snapshot's node data.
std::vector<int> snapshotConstraints(const std::string& path) {
  std::ifstream in(path);
  // The classic locale keeps the reading of numbers independent of the global locale.
  in.imbue(std::locale::classic());
  // These remain 0 when the file cannot be opened, which gives an empty result that the caller's
  // size check catches.
  size_t nodes = 0, cells = 0;
  in >> nodes >> cells;
  std::string line;
  std::getline(in, line);
  // Skips one line per node and per cell, then the three lines that introduce the node data: the
  // field counts and a label for each of the two fields.
  for (size_t i = 0; i < nodes + cells + 3; ++i) {
    std::getline(in, line);
  }
  std::vector<int> codes(nodes);
  for (size_t n = 0; n < nodes; ++n) {
    int id = 0, type = 0;
    in >> id >> type >> codes[n];
  }
  return codes;
}

// Reads the files with the engine's own reader, so input and output are measured in the same way.
double surfaceArea(const std::string& nodes, const std::string& triangles) {
  MFEMesh mesh;
  std::string error;
  EXPECT_TRUE(MFEMeshFiles::readNodesAndTriangles(nodes, triangles, mesh, error)) << error;
  return PellisarFixtures::surfaceArea(mesh);
}

TEST(MFESmoothVolumeMesh, TwentyStepsHoldTheBoxAndShrinkTheSurface) {
  TemporaryDirectory dir;
  const PellisarFixtures::MeshPaths paths = meshVolume(24, 20, dir.path());
  const auto input = PellisarFixtures::readNodeRecords(paths.nodes);
  ASSERT_GT(input.size(), 1000u);
  const struct {
    // When true, surface nodes are held on all axes; when false, they may slide within the faces
    // they lie on.
    bool surfaceNodes;
    const char* output;
  } cases[] = {{true, "held.txt"}, {false, "sliding.txt"}};
  for (const auto& c : cases) {
    MFESmooth engine;
    testing::internal::CaptureStdout();
    const int status = engine.smooth(paths.nodes, paths.triangles, paths.edges, 20, true,
                                     c.surfaceNodes, true, true, dir.file(c.output));
    const std::string console = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0) << engine.errorMessage();
    // Every node of the outer surface lies on a face of the box.
    EXPECT_EQ(console.find("Check whether there is a problem"), std::string::npos);
    for (int iterations : engine.solverIterations()) {
      EXPECT_GT(iterations, 0);
    }
    std::string base = dir.file(c.output);
    // Cuts off the four characters of ".txt" to get the base of the snapshot names.
    base.resize(base.size() - 4);
    const std::vector<int> codes = snapshotConstraints(base + "_20.inp");
    const auto output = PellisarFixtures::readNodeRecords(dir.file(c.output));
    ASSERT_EQ(codes.size(), input.size());
    ASSERT_EQ(output.size(), input.size());
    size_t fixed = 0, moved = 0;
    for (size_t n = 0; n < input.size(); ++n) {
      const double in[3] = {input[n].x, input[n].y, input[n].z};
      const double out[3] = {output[n].x, output[n].y, output[n].z};
      // Types above 10 are outer surface nodes and type 4 is a quadruple point; no other node may
      // have a constraint, in either case.
      EXPECT_EQ(codes[n] != 0, input[n].type > 10 || input[n].type == 4) << n;
      for (int k = 0; k < 3; ++k) {
        // Bit k of the code fixes axis k. A node with code 4 must keep its z exactly, while its x
        // and y may change.
        if ((codes[n] >> k) & 1) {
          ++fixed;
          EXPECT_EQ(out[k], in[k]) << "node " << n << " axis " << k;
        } else if (out[k] != in[k]) {
          ++moved;
        }
      }
    }
    // Both counters count single coordinates, not nodes, so one node can add up to three.
    EXPECT_GT(fixed, 1000u);
    EXPECT_GT(moved, 1000u);
    EXPECT_LT(surfaceArea(dir.file(c.output), paths.triangles),
              surfaceArea(paths.nodes, paths.triangles));
  }
}

}  // namespace
}  // namespace Velmora
