#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
#include "Plugins/Tessaro/Filters/SMStlWriter.h"
#include "Tavo/TavoOutputFile.h"
#include "TestSupport.h"

using Velmora::meshing::SMStlWriter;

namespace {

const std::vector<float> kTwoFacets = {0, 0, 0, 1, 0, 0, 0, 1, 0,   // normal +z
                                       0, 0, 0, 0, 0, 2, 3, 0, 0};  // normal +y

// A writer on a fresh output for path; the writer works on the output's temporary file.
struct StlOutput {
  TavoOutputFile file;
  SMStlWriter::Pointer writer;
  StlOutput(int32_t grain, const std::string& path) {
    if (file.create(path)) {
      writer = SMStlWriter::make(grain, file);
    }
  }
};

// The count at bytes 80-83 follows every append; facets keep their vertex order and get the
// unit normal of (v1 - v0) x (v2 - v0).
TEST(SMStlWriter, CountFollowsTheFacetsWritten) {
  testsupport::TemporaryDirectory dir;
  StlOutput output(-3, dir.file("g.stl"));
  const SMStlWriter::Pointer& writer = output.writer;
  ASSERT_TRUE(writer);
  // Nothing appears under the name before the output is committed.
  EXPECT_FALSE(testsupport::fileExists(dir.file("g.stl")));
  const std::string path = writer->fileName();
  EXPECT_EQ(meshtest::descriptorsOn(dir.path()), 0u) << "no descriptor is held between appends";
  EXPECT_EQ(writer->classTag(), "SMStlWriter");
  EXPECT_TRUE(writer->isKindOf("SMStlWriter"));
  EXPECT_FALSE(writer->isKindOf("AbstractFilter"));
  testsupport::StlFile stl = testsupport::readStl(path);
  EXPECT_EQ(stl.size, 84u);
  EXPECT_EQ(stl.header, "Velmora Surface Mesh for Grain ID -3" + std::string(44, '\0'));
  EXPECT_EQ(stl.count, 0u);

  ASSERT_EQ(writer->appendTriangles(2, kTwoFacets.data()), 0);
  ASSERT_EQ(writer->appendTriangles(1, kTwoFacets.data()), 0);
  stl = testsupport::readStl(path);
  EXPECT_EQ(stl.count, 3u);
  ASSERT_EQ(stl.facets.size(), 3u);
  const float normals[3][3] = {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}};
  for (int f = 0; f < 3; ++f) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(stl.facets[f].normal[c], normals[f][c]);
      EXPECT_EQ(stl.facets[f].vertex[1][c], kTwoFacets[size_t((f % 2) * 9 + 3 + c)]);
    }
  }
  EXPECT_EQ(writer->writeTriangleCount(), 0);
  EXPECT_EQ(testsupport::readStl(path).count, 3u);
  EXPECT_EQ(writer->triangleCount(), 3u);
  ASSERT_TRUE(output.file.commit());
  EXPECT_EQ(testsupport::readStl(dir.file("g.stl")).count, 3u);
}

TEST(SMStlWriter, HeaderTextIsCutAtEightyBytes) {
  testsupport::TemporaryDirectory dir;
  StlOutput output(1, dir.file("h.stl"));
  const SMStlWriter::Pointer& writer = output.writer;
  ASSERT_TRUE(writer);
  ASSERT_EQ(writer->open("wb"), 0);
  EXPECT_EQ(writer->writeHeader(std::string(80, 'x') + "tail"), 0);
  writer->close();
  const std::string bytes = testsupport::readFile(writer->fileName());
  EXPECT_EQ(bytes, std::string(80, 'x') + std::string(4, '\0'));
  EXPECT_EQ(writer->writeHeader("no file"), -1);
}

TEST(SMStlWriter, FailuresAreReported) {
  testsupport::TemporaryDirectory dir;
  EXPECT_FALSE(StlOutput(4, dir.file("missing/g.stl")).writer);
  StlOutput output(4, dir.file("g.stl"));
  const SMStlWriter::Pointer& writer = output.writer;
  ASSERT_TRUE(writer);
  const std::string path = writer->fileName();
  std::remove(path.c_str());
  ::mkdir(path.c_str(), 0755);  // the file is gone, a folder stands in its place
  EXPECT_EQ(writer->appendTriangles(1, kTwoFacets.data()), -1);
  EXPECT_EQ(writer->writeTriangleCount(), -1);
  EXPECT_EQ(writer->triangleCount(), 0u);
}

// A write that fails (a full device stands in for the file) fails the append and the count.
TEST(SMStlWriter, FullDeviceFailsTheAppend) {
  if (!testsupport::fileExists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  EXPECT_FALSE(StlOutput(4, "/dev/full").writer);
  testsupport::TemporaryDirectory dir;
  StlOutput output(4, dir.file("g.stl"));
  const SMStlWriter::Pointer& writer = output.writer;
  ASSERT_TRUE(writer);
  const std::string path = writer->fileName();
  std::remove(path.c_str());
  ASSERT_EQ(::symlink("/dev/full", path.c_str()), 0);
  EXPECT_EQ(writer->appendTriangles(2, kTwoFacets.data()), -1);
  EXPECT_EQ(writer->writeTriangleCount(), -1);
}

}  // namespace
