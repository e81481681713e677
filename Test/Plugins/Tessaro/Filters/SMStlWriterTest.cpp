/*
 * Checks the binary STL files of SMStlWriter by reading them back after each step. make already
 * creates the file with its header and a count of 0, and appendTriangles adds facets and updates
 * the count. The failure tests replace the file between calls, which works because the writer
 * opens it again by path for an append.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MeshTestSupport.h"
#include "Plugins/Tessaro/Filters/SMStlWriter.h"
#include "TestSupport.h"

using Velmora::meshing::SMStlWriter;

namespace {

const std::vector<float> kTwoFacets = {0, 0, 0, 1, 0, 0, 0, 1, 0,   // normal +z
                                       0, 0, 0, 0, 0, 2, 3, 0, 0};  // normal +y

// The count at bytes 80-83 follows every append; facets keep their vertex order and get the
// unit normal of (v1 - v0) x (v2 - v0).
TEST(SMStlWriter, CountFollowsTheFacetsWritten) {
  testsupport::TemporaryDirectory dir;
  const std::string path = dir.file("g.stl");
  SMStlWriter::Pointer writer = SMStlWriter::make(-3, path);
  ASSERT_TRUE(writer);
  EXPECT_EQ(writer->classTag(), "SMStlWriter");
  EXPECT_TRUE(writer->isKindOf("SMStlWriter"));
  EXPECT_FALSE(writer->isKindOf("AbstractFilter"));
  testsupport::StlFile stl = testsupport::readStl(path);
  EXPECT_EQ(stl.size, 84u);
  // The text has 36 characters, so 44 zero bytes fill the header to 80; with the four count bytes
  // the file has the 84 bytes checked above.
  EXPECT_EQ(stl.header, "Velmora Surface Mesh for Grain ID -3" + std::string(44, '\0'));
  EXPECT_EQ(stl.count, 0u);

  ASSERT_EQ(writer->appendTriangles(2, kTwoFacets.data()), 0);
  ASSERT_EQ(writer->appendTriangles(1, kTwoFacets.data()), 0);
  stl = testsupport::readStl(path);
  EXPECT_EQ(stl.count, 3u);
  ASSERT_EQ(stl.facets.size(), 3u);
  // The facets were appended as first, second, first. For the second, (0,0,2) x (3,0,0) = (0,6,0),
  // which has the unit normal (0,1,0).
  const float normals[3][3] = {{0, 0, 1}, {0, 1, 0}, {0, 0, 1}};
  for (int f = 0; f < 3; ++f) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(stl.facets[f].normal[c], normals[f][c]);
      // f % 2 picks the source facet and 3 skips its first vertex: f = 1, c = 2 reads index 14,
      // the value 2.
      EXPECT_EQ(stl.facets[f].vertex[1][c], kTwoFacets[size_t((f % 2) * 9 + 3 + c)]);
    }
  }
  EXPECT_EQ(writer->writeTriangleCount(), 0);
  EXPECT_EQ(testsupport::readStl(path).count, 3u);
  EXPECT_EQ(writer->triangleCount(), 3u);
}

TEST(SMStlWriter, HeaderTextIsCutAtEightyBytes) {
  testsupport::TemporaryDirectory dir;
  SMStlWriter::Pointer writer = SMStlWriter::make(1, dir.file("h.stl"));
  ASSERT_TRUE(writer);
  ASSERT_EQ(writer->open("wb"), 0);
  EXPECT_EQ(writer->writeHeader(std::string(80, 'x') + "tail"), 0);
  writer->close();
  const std::string bytes = testsupport::readFile(dir.file("h.stl"));
  // Opening with "wb" empties the file, so these 84 bytes are all newly written: the cut text,
  // then a count of zero.
  EXPECT_EQ(bytes, std::string(80, 'x') + std::string(4, '\0'));
  EXPECT_EQ(writer->writeHeader("no file"), -1);
}

TEST(SMStlWriter, FailuresAreReported) {
  testsupport::TemporaryDirectory dir;
  EXPECT_FALSE(SMStlWriter::make(4, dir.file("missing/g.stl")));
  SMStlWriter::Pointer writer = SMStlWriter::make(4, dir.file("g.stl"));
  ASSERT_TRUE(writer);
  std::remove(dir.file("g.stl").c_str());
  ::mkdir(dir.file("g.stl").c_str(), 0755);  // the file is gone, a folder stands in its place
  EXPECT_EQ(writer->appendTriangles(1, kTwoFacets.data()), -1);
  EXPECT_EQ(writer->writeTriangleCount(), -1);
  // The failed append must not be counted.
  EXPECT_EQ(writer->triangleCount(), 0u);
}

// A write that fails (a full device stands in for the file) fails the append and the count.
TEST(SMStlWriter, FullDeviceFailsTheAppend) {
  if (!testsupport::fileExists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  // make writes the header, so it already fails here and returns an empty pointer.
  EXPECT_FALSE(SMStlWriter::make(4, "/dev/full"));
  testsupport::TemporaryDirectory dir;
  SMStlWriter::Pointer writer = SMStlWriter::make(4, dir.file("g.stl"));
  ASSERT_TRUE(writer);
  std::remove(dir.file("g.stl").c_str());
  // The link is set only after make has succeeded, so the failure falls on the append. Two facets
  // are just 100 bytes, which may stay in a stream buffer until it is flushed or closed.
  ASSERT_EQ(::symlink("/dev/full", dir.file("g.stl").c_str()), 0);
  EXPECT_EQ(writer->appendTriangles(2, kTwoFacets.data()), -1);
  EXPECT_EQ(writer->writeTriangleCount(), -1);
}

}  // namespace
