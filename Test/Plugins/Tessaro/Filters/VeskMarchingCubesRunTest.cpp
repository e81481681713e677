#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <locale>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
#include "Plugins/Tessaro/Filters/VeskMarchingCubes.h"
#include "RecordingObserver.h"
#include "SyntheticPolycrystal.h"
#include "TestSupport.h"

using Velmora::DataContainer;
using Velmora::PipelineMessage;
using Velmora::VeskMarchingCubes;

namespace {

using meshtest::MeshRun;

// 8 triangles on 6 nodes of kind 2, ids 0-5: the midpoints around the voxel centre (1, 1, 1).
TEST(VeskMarchingCubesRun, OneVoxelGivesTheOctahedron) {
  testsupport::TemporaryDirectory dir;
  DataContainer::Pointer volume = meshtest::makeVolume(1, 1, 1, {5});
  MeshRun run(*volume, dir, true);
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
  const auto triangles = meshtest::readTempTriangles(dir.file("g_triangles.bin"));
  ASSERT_EQ(triangles.size(), 8u);
  for (size_t t = 0; t < triangles.size(); ++t) {
    EXPECT_EQ(triangles[t].id, int32_t(t));
    const std::set<int32_t> grains = {triangles[t].grain[0], triangles[t].grain[1]};
    EXPECT_EQ(grains, (std::set<int32_t>{5, -3}));
  }
  // Both files hold the 8 facets, turned towards their own grain: inwards for 5, outwards
  // (towards the padding) for -3.
  for (int32_t grain : {5, -3}) {
    const testsupport::StlFile stl =
        testsupport::readStl(dir.file("g_STL_Files/g_" + std::to_string(grain) + ".stl"));
    EXPECT_EQ(stl.size, 484u);
    EXPECT_EQ(stl.count, 8u);
    EXPECT_EQ(stl.header.substr(0, 36), "Velmora Surface Mesh for Grain ID " +
                                            std::to_string(grain) +
                                            std::string(grain < 0 ? 0 : 1, '\0'));
    for (const testsupport::StlFacet& f : stl.facets) {
      float outward = 0.0f;
      for (int c = 0; c < 3; ++c) {
        const float centroid = (f.vertex[0][c] + f.vertex[1][c] + f.vertex[2][c]) / 3.0f;
        outward += f.normal[c] * (centroid - 1.0f);
      }
      EXPECT_TRUE(grain == 5 ? outward < 0.0f : outward > 0.0f);
    }
  }
  const std::string vtk = testsupport::readFile(dir.file("mesh.vtk"));
  EXPECT_NE(vtk.find("\nPOINTS 6 float\n"), std::string::npos);
  EXPECT_NE(vtk.find("\nPOLYGONS 8 32\n"), std::string::npos);
  EXPECT_NE(vtk.find("\nCELL_DATA 8\n"), std::string::npos);
  EXPECT_NE(vtk.find("\nPOINT_DATA 6\nSCALARS Node_Type int 1\nLOOKUP_TABLE default\n"
                     "2\n2\n2\n2\n2\n2\n\n"),
            std::string::npos);
}

TEST(VeskMarchingCubesRun, ProgressAndStatusTexts) {
  testsupport::TemporaryDirectory dir;
  DataContainer::Pointer volume = meshtest::makeVolume(2, 1, 3, {1, 2, 2, 2, 1, 1});
  MeshRun run(*volume, dir, false);
  run.filter->execute();
  ASSERT_EQ(run.filter->errorCondition(), 0);
  std::vector<std::string> seen;
  for (const PipelineMessage& m : run.observer.messages()) {
    EXPECT_EQ(m.origin(), "VeskMarchingCubes");
    seen.push_back(m.kind() == PipelineMessage::Progress
                       ? "progress " + std::to_string(m.progress())
                       : m.text());
  }
  const std::vector<std::string> expected = {"progress 0",
                                             " Layers 0 and 1 of 3",
                                             "progress 30",
                                             " Layers 1 and 2 of 3",
                                             "progress 60",
                                             " Layers 2 and 3 of 3",
                                             "progress 90",
                                             "Marching Cubes Between Layers 2 and 3 of 3",
                                             "Surface Meshing Complete"};
  EXPECT_EQ(seen, expected);
}

// A cancel ends the run at the next layer step: no closing step, no PolyData file, no
// completion, and the files written so far are removed with the folders the run made. The next
// run starts without the old request.
TEST(VeskMarchingCubesRun, CancelEndsTheRunAtOnce) {
  testsupport::TemporaryDirectory dir;
  DataContainer::Pointer volume = meshtest::makeVolume(2, 2, 3, std::vector<int32_t>(12, 4));
  MeshRun run(*volume, dir, true);
  run.observer.cancelAtMessage(run.filter.get(), 2, PipelineMessage::Status);
  run.filter->execute();
  EXPECT_EQ(run.filter->errorCondition(), -1);
  EXPECT_EQ(run.errors(), std::vector<std::string>{"Cancelling filter"});
  for (const std::string& text : run.observer.texts()) {
    EXPECT_EQ(text.find("Marching Cubes Between"), std::string::npos);
    EXPECT_NE(text, "Surface Meshing Complete");
  }
  EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{});
  run.observer.cancelAtMessage(nullptr, 0);
  run.observer.clear();
  run.filter->execute();
  EXPECT_EQ(run.filter->errorCondition(), 0);
  EXPECT_TRUE(testsupport::fileExists(dir.file("mesh.vtk")));
}

// A cancelled run takes its temporary files with it, whether they were to be kept or not.
TEST(VeskMarchingCubesRun, CancelledRunLeavesNoTemporaryFile) {
  for (bool deleteTempFiles : {true, false}) {
    SCOPED_TRACE(deleteTempFiles ? "DeleteTempFiles on" : "DeleteTempFiles off");
    testsupport::TemporaryDirectory dir;
    DataContainer::Pointer volume = meshtest::makeVolume(2, 2, 3, std::vector<int32_t>(12, 4));
    MeshRun run(*volume, dir, false);
    run.filter->setDeleteTempFiles(deleteTempFiles);
    run.observer.cancelAtMessage(run.filter.get(), 2, PipelineMessage::Status);
    run.filter->execute();
    ASSERT_EQ(run.filter->errorCondition(), -1);
    EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{});
  }
}

// What Qt does at start-up: the process locale becomes the user's, here one with a decimal
// comma. The ASCII PolyData file and the texts stay as in the C locale.
TEST(VeskMarchingCubesRun, NumbersStayInTheCLocale) {
  DataContainer::Pointer volume = meshtest::makeVolume(2, 2, 2, {1, 2, 2, 3, 1, 1, 3, 3}, 0.25f);
  auto run = [&](std::vector<std::string>* texts) {
    testsupport::TemporaryDirectory dir;
    MeshRun mesh(*volume, dir, false);
    mesh.filter->execute();
    EXPECT_EQ(mesh.filter->errorCondition(), 0);
    *texts = mesh.observer.texts();
    return testsupport::readFile(dir.file("mesh.vtk"));
  };
  std::vector<std::string> plainTexts, germanTexts;
  const std::string plain = run(&plainTexts);
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed";
  }
  const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
  const std::string german = run(&germanTexts);
  std::locale::global(previous);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(german, plain);
  EXPECT_EQ(germanTexts, plainTexts);
  EXPECT_NE(plain.find("\n0.375000 0.250000 "), std::string::npos);
}

// Each run's temporary files hold that run's records only. Kept files replace those of an earlier
// run; files to be deleted are made under names of their own, so the kept files of an earlier
// run stay as they were.
TEST(VeskMarchingCubesRun, TemporaryFilesBelongToOneRun) {
  testsupport::TemporaryDirectory dir;
  DataContainer::Pointer big = meshtest::makeVolume(3, 3, 3, std::vector<int32_t>(27, 2));
  DataContainer::Pointer small = meshtest::makeVolume(1, 1, 1, {2});
  MeshRun run(*big, dir, false);
  run.filter->execute();
  ASSERT_EQ(run.filter->errorCondition(), 0);
  EXPECT_GT(meshtest::readTempNodes(dir.file("g_nodes.bin")).size(), 6u);
  run.filter->setDataContainer(small.get());
  run.filter->execute();
  ASSERT_EQ(run.filter->errorCondition(), 0);
  EXPECT_EQ(meshtest::readTempNodes(dir.file("g_nodes.bin")).size(), 6u);
  EXPECT_EQ(meshtest::readTempTriangles(dir.file("g_triangles.bin")).size(), 8u);
  EXPECT_NE(testsupport::readFile(dir.file("mesh.vtk")).find("POLYGONS 8 32"), std::string::npos);

  const std::string nodes = testsupport::readFile(dir.file("g_nodes.bin"));
  const std::string triangles = testsupport::readFile(dir.file("g_triangles.bin"));
  const std::vector<std::string> entries = testsupport::folderEntries(dir.path());
  run.filter->setDataContainer(big.get());
  run.filter->setDeleteTempFiles(true);
  run.filter->execute();
  ASSERT_EQ(run.filter->errorCondition(), 0);
  EXPECT_EQ(testsupport::readFile(dir.file("g_nodes.bin")), nodes);
  EXPECT_EQ(testsupport::readFile(dir.file("g_triangles.bin")), triangles);
  EXPECT_EQ(testsupport::folderEntries(dir.path()), entries);
  EXPECT_EQ(testsupport::readFile(dir.file("mesh.vtk")).find("POLYGONS 8 32"), std::string::npos);
}

// Without an STL folder the temporary files go beside the VTK file, whose folder is made.
TEST(VeskMarchingCubesRun, TemporaryFilesBesideTheVtkFileWithoutStlFolder) {
  testsupport::TemporaryDirectory dir;
  DataContainer::Pointer volume = meshtest::makeVolume(1, 1, 1, {3});
  MeshRun run(*volume, dir, false);
  run.filter->setStlOutputDirectory("");
  run.filter->setStlFilePrefix("");
  run.filter->setVtkOutputFile(dir.file("new/folder/mesh.vtk"));
  run.filter->execute();
  ASSERT_EQ(run.filter->errorCondition(), 0) << testing::PrintToString(run.errors());
  EXPECT_TRUE(testsupport::fileExists(dir.file("new/folder/mesh.vtk")));
  EXPECT_EQ(meshtest::readTempNodes(dir.file("new/folder/nodes.bin")).size(), 6u);
  EXPECT_TRUE(testsupport::fileExists(dir.file("new/folder/triangles.bin")));
}

// Failures while writing end with a negative condition and an error the host receives, never
// with the completion status.
struct FailureCase {
  const char* name;
  bool stl;
  const char* vtkFile;  // relative to the test folder; "/dev/full" as it stands
  // Put in the test folder: a folder when it ends with '/', a link into a missing folder when it
  // ends with '@', else a file.
  const char* blocker;
  const char* error;  // start of the expected error text
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class VeskMarchingCubesFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(VeskMarchingCubesFailureTest, ReportedToTheHost) {
  const FailureCase& c = GetParam();
  if (std::string(c.vtkFile) == "/dev/full" && !testsupport::fileExists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  testsupport::TemporaryDirectory dir;
  DataContainer::Pointer volume = meshtest::makeVolume(1, 1, 1, {3});
  MeshRun run(*volume, dir, c.stl);
  run.filter->setVtkOutputFile(c.vtkFile[0] == '/' ? c.vtkFile : dir.file(c.vtkFile));
  const std::string blocker = c.blocker == nullptr ? "" : c.blocker;
  if (!blocker.empty() && blocker.back() == '/') {
    ASSERT_EQ(::mkdir(dir.file(blocker).c_str(), 0755), 0);
  } else if (!blocker.empty() && blocker.back() == '@') {
    const std::string link = dir.file(blocker.substr(0, blocker.size() - 1));
    ASSERT_EQ(::symlink("missing/file", link.c_str()), 0);
  } else if (!blocker.empty()) {
    testsupport::writeFile(dir.file(blocker), "not a folder");
  }
  run.filter->execute();
  EXPECT_LT(run.filter->errorCondition(), 0);
  const std::vector<std::string> errors = run.errors();
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.back().rfind(c.error, 0), 0u) << errors.back();
  for (const std::string& text : run.observer.texts()) {
    EXPECT_NE(text, "Surface Meshing Complete");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VeskMarchingCubesFailureTest,
    testing::Values(FailureCase{"VtkFolderMissing", false, "missing/mesh.vtk", nullptr,
                                "SMVtkPolyDataWriter: Error creating Triangles VTK Visualization"},
                    FailureCase{"VtkFileFull", false, "/dev/full", nullptr,
                                "SMVtkPolyDataWriter: Error writing Triangles VTK Visualization"},
                    FailureCase{"StlFileCannotBeMade", true, "mesh.vtk", "g_STL_Files",
                                "Error writing STL file"},
                    FailureCase{"NodesFileCannotBeMade", false, "mesh.vtk", "g_nodes.bin@",
                                "Error writing nodes file '"},
                    FailureCase{"TrianglesFileCannotBeMade", false, "mesh.vtk", "g_triangles.bin@",
                                "Error writing triangles file '"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// The grain check of a run: a ring of grain 7 around a voxel of grain 3, one layer high, both
// touching the padding. The ring's surface has a handle (T = 2V) and is reported; the closed
// surface of grain 3 is not.
TEST(VeskMarchingCubesRun, GrainCheckReportsTheRing) {
  testsupport::TemporaryDirectory dir;
  DataContainer::Pointer volume = meshtest::makeVolume(3, 3, 1, {7, 7, 7, 7, 3, 7, 7, 7, 7});
  MeshRun run(*volume, dir, true);
  testing::internal::CaptureStdout();
  run.filter->execute();
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(run.filter->errorCondition(), 0);
  const std::string line = "Grain ID: 7 Does not satisfy equation T=2V-4      tCount: ";
  ASSERT_EQ(printed.rfind(line, 0), 0u) << printed;
  std::istringstream counts(printed.substr(line.size()));
  int64_t t = 0, v = 0;
  std::string label;
  counts >> t >> label >> v;
  EXPECT_EQ(label, "vCount:");
  EXPECT_GT(t, 0);
  EXPECT_EQ(t, 2 * v);
  EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
}

// The nodes on faces between grains 0 and negative ids are numbered with kind -1; a square
// centre among such grains keeps its kind 3 although no triangle uses it.
TEST(VeskMarchingCubesRun, NodesBetweenNonPositiveGrains) {
  testsupport::TemporaryDirectory dir;
  // One layer: 0 and -1 beside each other, grain 7 in the second row.
  DataContainer::Pointer volume = meshtest::makeVolume(2, 2, 1, {0, -1, 7, 7});
  MeshRun run(*volume, dir, false);
  run.filter->execute();
  ASSERT_EQ(run.filter->errorCondition(), 0);
  std::multiset<int32_t> kinds;
  for (const meshtest::TempNode& n : meshtest::readTempNodes(dir.file("g_nodes.bin"))) {
    kinds.insert(n.kind);
  }
  EXPECT_GT(kinds.count(-1), 0u);
  EXPECT_GT(kinds.count(2), 0u);
  EXPECT_GT(kinds.count(3), 0u);
  for (const meshtest::TempTriangle& t : meshtest::readTempTriangles(dir.file("g_triangles.bin"))) {
    EXPECT_TRUE(t.grain[0] == 7 || t.grain[1] == 7);
  }
}

// A triangle's left grain is the voxel its normal points to, seen at its edge-midpoint vertices
// against the two voxels of each edge; a wrapper grain of -1 is a label like any other. Where a
// triangle's vertices disagree (a twisted patch between two grains), the last vertex decides,
// so only triangles whose vertices agree are compared.
TEST(VeskMarchingCubesRun, LabelsFollowTheNormals) {
  const uint32_t x = 3, y = 2, z = 2;
  const std::vector<int32_t> ids = {-1, 4, 4, -1, 6, 4, -1, -1, 6, 0, 6, 4};
  testsupport::TemporaryDirectory dir;
  DataContainer::Pointer volume = meshtest::makeVolume(x, y, z, ids);
  MeshRun run(*volume, dir, false);
  run.filter->execute();
  ASSERT_EQ(run.filter->errorCondition(), 0);
  const auto nodes = meshtest::readTempNodes(dir.file("g_nodes.bin"));
  const auto triangles = meshtest::readTempTriangles(dir.file("g_triangles.bin"));
  ASSERT_FALSE(triangles.empty());
  // Grain id at padded lattice point (i, j, k); the volume sits at 1..x, 1..y, 1..z.
  auto grainAt = [&](int i, int j, int k) {
    if (i < 1 || j < 1 || k < 1 || i > int(x) || j > int(y) || k > int(z)) {
      return -3;
    }
    return ids[size_t(((k - 1) * int(y) + (j - 1)) * int(x) + (i - 1))];
  };
  size_t checked = 0;
  for (const meshtest::TempTriangle& t : triangles) {
    std::set<int32_t> ahead;
    const meshtest::TempNode* v[3] = {&nodes[size_t(t.node[0])], &nodes[size_t(t.node[1])],
                                      &nodes[size_t(t.node[2])]};
    const float a[3] = {v[1]->x - v[0]->x, v[1]->y - v[0]->y, v[1]->z - v[0]->z};
    const float b[3] = {v[2]->x - v[0]->x, v[2]->y - v[0]->y, v[2]->z - v[0]->z};
    const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                        a[0] * b[1] - a[1] * b[0]};
    for (const meshtest::TempNode* node : v) {
      const float p[3] = {node->x, node->y, node->z};
      int halfAxis = -1;
      int halves = 0;
      for (int c = 0; c < 3; ++c) {
        if (p[c] != float(int(p[c]))) {
          halfAxis = c;
          ++halves;
        }
      }
      if (halves != 1 || n[halfAxis] == 0.0f) {
        continue;  // a square or cube centre, or an edge lying in the triangle's plane
      }
      int low[3] = {int(p[0]), int(p[1]), int(p[2])};
      int high[3] = {low[0], low[1], low[2]};
      ++high[halfAxis];
      ahead.insert(n[halfAxis] > 0 ? grainAt(high[0], high[1], high[2])
                                   : grainAt(low[0], low[1], low[2]));
    }
    if (ahead.size() == 1) {
      EXPECT_EQ(t.grain[0], *ahead.begin()) << "triangle " << t.id;
      ++checked;
    }
  }
  EXPECT_GT(checked, triangles.size() * 9 / 10);
}

// VTK's own legacy reader on all four modes of a Voronoi volume's file (with and without a
// wrapper of -1): the kind-2 nodes are exactly the vertices of VTK's discrete marching cubes on
// the volume padded with -3, and in the non-conformal file every grain's surface is closed,
// consistently wound (facing into the grain) and encloses about its voxel volume.
// VTK's STL reader on every grain's file: as many facets as the header counts and as the
// temporary triangles carry the grain, one closed surface wound one way, facing into the grain
// (negative enclosed volume) and enclosing about its voxel volume.
void checkStlFiles(const testsupport::TemporaryDirectory& dir, int size, float spacing) {
  std::map<int32_t, uint32_t> facets;
  for (const meshtest::TempTriangle& t : meshtest::readTempTriangles(dir.file("g_triangles.bin"))) {
    ++facets[t.grain[0]];
    ++facets[t.grain[1]];
  }
  const std::string n = std::to_string(size);
  const testsupport::ProgramResult check = testsupport::runProgram(
      testsupport::kSystemPython,
      {std::string(TESSARO_TEST_DATA_DIR) + "/check_stl.py", dir.file("g_STL_Files"), "g_",
       dir.file("ids.raw"), n, n, n, std::to_string(spacing)});
  ASSERT_EQ(check.exitStatus, 0) << check.output;
  std::istringstream lines(check.output);
  size_t files = 0;
  int32_t grain = 0;
  uint64_t bytes = 0;
  uint32_t count = 0, cells = 0;
  std::string closed, consistent;
  double volume = 0.0, error = 0.0;
  while (lines >> grain >> bytes >> count >> cells >> closed >> consistent >> volume >> error) {
    SCOPED_TRACE("grain " + std::to_string(grain));
    ++files;
    EXPECT_EQ(count, facets[grain]);
    EXPECT_EQ(cells, count);
    EXPECT_EQ(bytes, 84 + 50 * uint64_t(count));
    EXPECT_EQ(closed, "True");
    EXPECT_EQ(consistent, "True");
    if (grain > 0) {
      EXPECT_LT(volume, 0.0);
      EXPECT_LT(error, 0.12);
    }
  }
  EXPECT_EQ(files, facets.size()) << check.output;
}

TEST(VeskMarchingCubesRun, VoronoiVolumeThroughVtksReader) {
  if (!testsupport::vtkPythonAvailable()) {
    GTEST_SKIP() << "VTK's Python module is not installed";
  }
  for (bool wrapper : {false, true}) {
    SCOPED_TRACE(wrapper ? "wrapper" : "no wrapper");
    Velmora::SyntheticPolycrystalOptions options;
    options.size = 20;
    options.grains = 16;
    options.wrapper = wrapper;
    options.spacing = 0.5f;
    DataContainer::Pointer volume = Velmora::SyntheticPolycrystal::build(options);
    ASSERT_TRUE(volume);
    testsupport::TemporaryDirectory dir;
    const Velmora::IDataArray::Pointer ids = volume->getCellData("GrainIds");
    testsupport::writeFile(dir.file("ids.raw"),
                           std::string(static_cast<const char*>(ids->rawPointerAt(0)),
                                       ids->elementCount() * sizeof(int32_t)));
    std::string reference;
    for (int mode = 0; mode < 4; ++mode) {
      const bool binary = mode & 1;
      const bool conformal = mode & 2;
      SCOPED_TRACE(mode);
      MeshRun run(*volume, dir, !binary && !conformal);
      run.filter->setWriteBinaryVTKFiles(binary);
      run.filter->setWriteConformalMesh(conformal);
      testing::internal::CaptureStdout();
      run.filter->execute();
      // With STL files on, the grain check runs: every Voronoi grain is a closed surface.
      EXPECT_EQ(testing::internal::GetCapturedStdout().find("Does not satisfy"), std::string::npos);
      ASSERT_EQ(run.filter->errorCondition(), 0);
      const testsupport::ProgramResult check = testsupport::runProgram(
          testsupport::kSystemPython,
          {std::string(TESSARO_TEST_DATA_DIR) + "/check_polydata.py", dir.file("mesh.vtk"),
           dir.file("ids.raw"), "20", "20", "20", "0.5"});
      ASSERT_EQ(check.exitStatus, 0) << check.output;
      std::istringstream lines(check.output);
      std::string counts, arrays, vertices, grains;
      std::getline(lines, counts);
      std::getline(lines, arrays);
      std::getline(lines, vertices);
      std::getline(lines, grains);
      EXPECT_EQ(arrays, std::string("arrays True True ") + (binary ? "True" : "False"));
      EXPECT_NE(vertices.find(" same True off_midpoint 0"), std::string::npos) << vertices;
      if (!conformal) {
        EXPECT_NE(grains.find(" open [] inconsistent [] outward [] "), std::string::npos) << grains;
        const double error = std::stod(grains.substr(grains.rfind(' ') + 1));
        EXPECT_LT(error, 0.12) << grains;
      }
      if (run.filter->WriteSTLFile()) {
        checkStlFiles(dir, 20, 0.5f);
      }
      // The four modes hold the same mesh.
      const std::string points = counts.substr(0, counts.find(" cells"));
      if (mode == 0) {
        reference = points;
      }
      EXPECT_EQ(points, reference);
    }
  }
}

}  // namespace
