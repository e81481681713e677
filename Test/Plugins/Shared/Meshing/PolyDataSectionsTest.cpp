#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "Plugins/Shared/Meshing/PolyDataSections.h"
#include "Tavo/TavoOutputFile.h"
#include "TestSupport.h"

namespace Velmora {
namespace meshing {
using testsupport::bigEndian32;

namespace {

// Two triangles on four nodes: ids (0, 1, 2) between grains 7 and 9, (2, 1, 3) between 7 and -1.
struct Node {
  float x, y, z;
  int32_t kind;
};
// The coordinates are exact in binary, so their printed decimals and float bytes leave no rounding
// to argue about.
const Node kNodes[] = {{0, 0, 0, 2}, {1.5f, 0, 0, 3}, {0, 0.25f, -2, 12}, {1, 1, 1, 2}};
const struct {
  int32_t id, a, b, c, first, second;
} kTriangles[] = {{10, 0, 1, 2, 7, 9}, {11, 2, 1, 3, 7, -1}};

std::string writeMesh(bool binary, bool conformal) {
  testsupport::TemporaryDirectory dir;
  TavoOutputFile file;
  EXPECT_TRUE(file.create(dir.file("mesh.vtk")));
  BufferedFileWriter out;
  EXPECT_TRUE(out.open(file));
  PolyDataSections vtk(out, binary, conformal);
  vtk.beginPoints(4);
  for (const Node& n : kNodes) {
    vtk.point(n.x, n.y, n.z);
  }
  vtk.beginPolygons(2);
  for (const auto& t : kTriangles) {
    vtk.triangle(t.a, t.b, t.c);
  }
  vtk.beginGrainIds(2);
  for (const auto& t : kTriangles) {
    vtk.grainIds(t.first, t.second);
  }
  if (binary) {
    vtk.beginTriangleIds();
    for (const auto& t : kTriangles) {
      vtk.triangleId(t.id);
    }
  }
  vtk.beginNodeKinds(4);
  for (const Node& n : kNodes) {
    vtk.nodeKind(n.kind);
  }
  vtk.finish();
  EXPECT_TRUE(out.close());
  EXPECT_TRUE(file.commit());
  return testsupport::readFile(dir.file("mesh.vtk"));
}

// The float's bit pattern is taken as an integer, so that it is stored in the same byte order as
// the ids.
std::string big(float value) { return bigEndian32({floatBits(value)}); }

const std::string kHeader =
    "# vtk DataFile Version 2.0\nData set from Velmora Surface Meshing Module\n";

TEST(PolyDataSections, AsciiLayouts) {
  const std::string points =
      "DATASET POLYDATA\nPOINTS 4 float\n"
      "0.000000 0.000000 0.000000\n1.500000 0.000000 0.000000\n0.000000 0.250000 -2.000000\n"
      "1.000000 1.000000 1.000000\n";
  const std::string pointData =
      "\nPOINT_DATA 4\nSCALARS Node_Type int 1\nLOOKUP_TABLE default\n2\n3\n12\n2\n\n";
  // The second number after POLYGONS counts all the integers that follow: a leading 3 and three
  // nodes make four per triangle, so two triangles give 8. Only the first grain of each pair is
  // written, 7 and 7.
  EXPECT_EQ(writeMesh(false, true), kHeader + "ASCII\n" + points +
                                        "POLYGONS 2 8\n3 0 1 2\n3 2 1 3\n"
                                        "\nCELL_DATA 2\nSCALARS GrainID int 1\n"
                                        "LOOKUP_TABLE default\n7\n7\n" +
                                        pointData);
  // Both triangles now appear twice, giving 4 polygons and 16 integers. The copy runs backwards, 0
  // 1 2 becoming 2 1 0, and carries the second grain, so the ids read 7, 9, 7, -1.
  EXPECT_EQ(writeMesh(false, false), kHeader + "ASCII\n" + points +
                                         "POLYGONS 4 16\n3 0 1 2\n3 2 1 0\n3 2 1 3\n3 3 1 2\n"
                                         "\nCELL_DATA 4\nSCALARS GrainID int 1\n"
                                         "LOOKUP_TABLE default\n7\n9\n7\n-1\n" +
                                         pointData);
}

TEST(PolyDataSections, BinaryLayoutsAreBigEndian) {
  std::string points = "DATASET POLYDATA\nPOINTS 4 float\n";
  for (const Node& n : kNodes) {
    points += big(n.x) + big(n.y) + big(n.z);
  }
  const std::string pointData = "\nPOINT_DATA 4\nSCALARS Node_Type int 1\nLOOKUP_TABLE default\n" +
                                bigEndian32({2, 3, 12, 2}) + "\n";
  EXPECT_EQ(
      writeMesh(true, true),
      kHeader + "BINARY\n" + points + "POLYGONS 2 8\n" + bigEndian32({3, 0, 1, 2, 3, 2, 1, 3}) +
          "\nCELL_DATA 2\nSCALARS GrainID int 1\nLOOKUP_TABLE default\n" + bigEndian32({7, 7}) +
          "\nSCALARS TriangleID int 1\nLOOKUP_TABLE default\n" + bigEndian32({10, 11}) + pointData);
  // Each triangle id is repeated for the reversed copy, 10, 10, 11, 11, to keep one value per
  // polygon.
  EXPECT_EQ(writeMesh(true, false),
            kHeader + "BINARY\n" + points + "POLYGONS 4 16\n" +
                bigEndian32({3, 0, 1, 2, 3, 2, 1, 0, 3, 2, 1, 3, 3, 3, 1, 2}) +
                "\nCELL_DATA 4\nSCALARS GrainID int 1\nLOOKUP_TABLE default\n" +
                bigEndian32({7, 9, 7, -1}) + "\nSCALARS TriangleID int 1\nLOOKUP_TABLE default\n" +
                bigEndian32({10, 10, 11, 11}) + pointData);
}

}  // namespace
}  // namespace meshing
}  // namespace Velmora
