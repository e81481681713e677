#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
#include "Plugins/Tessaro/Filters/VeskMarchingCubes.h"
#include "RecordingObserver.h"
#include "TestSupport.h"

using Velmora::DataContainer;
using Velmora::PipelineMessage;
using Velmora::VeskMarchingCubes;

namespace {

struct MeshRun {
  VeskMarchingCubes::Pointer filter = VeskMarchingCubes::make();
  testsupport::RecordingObserver observer;
};

void configure(MeshRun& run, DataContainer& container, const testsupport::TemporaryDirectory& dir,
               bool stl) {
  run.filter->setDataContainer(&container);
  run.filter->attachObserver(&run.observer);
  run.filter->setVtkOutputFile(dir.file("mesh.vtk"));
  run.filter->setWriteSTLFile(stl);
  run.filter->setStlOutputDirectory(dir.path());
  run.filter->setStlFilePrefix("g_");
  run.filter->setDeleteTempFiles(false);
}

TEST(VeskMarchingCubesRun, OneVoxel) {
  testsupport::TemporaryDirectory dir;
  DataContainer::Pointer volume = meshtest::makeVolume(1, 1, 1, {5});
  MeshRun run;
  configure(run, *volume, dir, true);
  run.filter->execute();
  ASSERT_EQ(run.filter->errorCondition(), 0);
  const auto nodes = meshtest::readTempNodes(dir.file("g_nodes.bin"));
  ASSERT_EQ(nodes.size(), 6u);
  std::set<std::vector<float>> positions;
  for (size_t i = 0; i < nodes.size(); ++i) {
    EXPECT_EQ(nodes[i].id, int32_t(i));
    EXPECT_EQ(nodes[i].kind, 2);
    positions.insert({nodes[i].x, nodes[i].y, nodes[i].z});
  }
  const std::set<std::vector<float>> expected = {{0.5f, 1, 1}, {1.5f, 1, 1}, {1, 0.5f, 1},
                                                 {1, 1.5f, 1}, {1, 1, 0.5f}, {1, 1, 1.5f}};
  EXPECT_EQ(positions, expected);
  EXPECT_EQ(meshtest::readTempTriangles(dir.file("g_triangles.bin")).size(), 8u);
  for (const char* grain : {"5", "-3"}) {
    const meshtest::StlFile stl = meshtest::readStl(dir.file(std::string("g_STL_Files/g_") + grain + ".stl"));
    EXPECT_EQ(stl.size, 484u) << grain;
    EXPECT_EQ(stl.count, 8u);
  }
  const std::string vtk = testsupport::readFile(dir.file("mesh.vtk"));
  EXPECT_NE(vtk.find("POLYGONS 8 32\n"), std::string::npos) << vtk;
  for (auto& m : run.observer.messages()) std::cout << m.kind() << " " << m.progress() << " " << m.text() << "\n";
  std::cout << vtk;
}

}  // namespace

#include "SyntheticPolycrystal.h"

namespace {

const char* const kSystemPython = "/usr/bin/python3";

bool vtkAvailable() {
  return testsupport::fileExists(kSystemPython) &&
         testsupport::runProgram(kSystemPython, {"-c", "import vtk"}).exitStatus == 0;
}

TEST(VeskMarchingCubesRun, VoronoiWithVtk) {
  if (!vtkAvailable()) GTEST_SKIP();
  for (bool wrapper : {false, true}) {
    Velmora::SyntheticPolycrystalOptions options;
    options.size = 16;
    options.grains = 25;
    options.wrapper = wrapper;
    options.spacing = 0.5f;
    DataContainer::Pointer volume = Velmora::SyntheticPolycrystal::build(options);
    testsupport::TemporaryDirectory dir;
    auto ids = volume->getCellData("GrainIds");
    testsupport::writeFile(dir.file("ids.raw"), std::string((const char*)ids->rawPointerAt(0), ids->elementCount() * 4));
    for (int mode = 0; mode < 4; ++mode) {
      MeshRun run;
      configure(run, *volume, dir, mode == 0);
      run.filter->setWriteBinaryVTKFiles(mode & 1);
      run.filter->setWriteConformalMesh(mode & 2);
      run.filter->execute();
      ASSERT_EQ(run.filter->errorCondition(), 0);
      auto r = testsupport::runProgram(kSystemPython, {std::string(TESSARO_TEST_DATA_DIR) + "/check_polydata.py", dir.file("mesh.vtk"), dir.file("ids.raw"), "16", "16", "16", "0.5"});
      std::cout << wrapper << mode << " " << r.output;
    }
  }
}

}  // namespace
