#include <gtest/gtest.h>

#include <sstream>

#include "Plugins/Pellisar/Filters/MFEMeshFiles.h"
#include "Tavo/TavoOutputFile.h"
#include "TestSupport.h"

namespace Velmora {
namespace {

using testsupport::readFile;
using testsupport::TemporaryDirectory;
using testsupport::writeFile;

// Nodes 0 to 4: 0 and 1 on a triple line (type 3), 2 on a boundary, 3 a surface triple-line
// node, 4 a quadruple point.
MFEMesh fiveNodes() {
  MFEMesh mesh;
  mesh.types = {3, 3, 2, 13, 4};
  mesh.coordinates.assign(15, 0.5);
  mesh.tripleLinks.assign(10, MFEMesh::NoLink);
  mesh.constraints.assign(5, 0);
  return mesh;
}

bool readEdgesText(const std::string& text, MFEMesh& mesh, std::string& console,
                   std::string& error) {
  TemporaryDirectory dir;
  writeFile(dir.file("edges.txt"), text);
  std::ostringstream out;
  const bool read = MFEMeshFiles::readEdges(dir.file("edges.txt"), mesh, out, error);
  console = out.str();
  return read;
}

std::vector<int32_t> links(const MFEMesh& mesh) { return mesh.tripleLinks; }

// Each file as a set of its own, committed once it is complete.
bool writeSmoothedNodes(const std::string& path, const MFEMesh& mesh, std::string& error) {
  TavoOutputSet outputs;
  return MFEMeshFiles::writeSmoothedNodes(outputs, path, mesh, error) &&
         MFEMeshFiles::commitOutputs(outputs, error);
}

bool writeUcdSnapshot(const std::string& path, const MFEMesh& mesh, std::string& error) {
  TavoOutputSet outputs;
  return MFEMeshFiles::writeUcdSnapshot(outputs, path, mesh, error) &&
         MFEMeshFiles::commitOutputs(outputs, error);
}

TEST(MFEMeshFiles, EdgesOfKindThreeLinkOnlyTripleLineNodes) {
  MFEMesh mesh = fiveNodes();
  std::string console, error;
  // Node 0 is a real neighbour; kinds other than 3 (13 included) link nothing, however many
  // there are.
  ASSERT_TRUE(
      readEdgesText("7\n"
                    "0 1 0 3 1 2 3 0\n"
                    "1 1 2 3 1 2 0 0\n"
                    "2 0 3 3 1 2 3 0\n"
                    "3 0 1 2 1 2 0 0\n"
                    "4 0 1 13 1 2 3 -1\n"
                    "5 0 1 4 1 2 3 4\n"
                    "6 3 4 13 1 2 3 -1\n",
                    mesh, console, error))
      << error;
  EXPECT_EQ(links(mesh), (std::vector<int32_t>{1, 3, 0, 2, -1, -1, 0, -1, -1, -1}));
  EXPECT_EQ(console, "Number of edges = 7\n... completed 1st reading edges\n");
}

TEST(MFEMeshFiles, AThirdTripleLineLinkFailsWithTheNodeDump) {
  const struct {
    const char* name;
    const char* edges;
    const char* console;
  } cases[] = {
      {"FirstNode", "3\n0 0 1 3 0 0 0 0\n1 0 2 3 0 0 0 0\n2 0 4 3 0 0 0 0\n",
       "Number of edges = 3\nid: 0\ntype: 3\ntriplenn1: 1\ntriplenn2: 2\nx: 0.5, 0.5, 0.5\n"
       "(1) problem - check code + input\n"},
      {"SecondNode", "3\n0 1 0 3 0 0 0 0\n1 1 2 3 0 0 0 0\n2 4 1 3 0 0 0 0\n",
       "Number of edges = 3\n(2) Error: nid[1]: 1\nid: 1\ntype: 3\ntriplenn1: 0\ntriplenn2: 2\n"
       "x: 0.5, 0.5, 0.5\n(2) Error: triplenn2(nodes[nid[1]]): 2\n"
       "(2) problem - check code + input\n"},
  };
  for (const auto& c : cases) {
    MFEMesh mesh = fiveNodes();
    std::string console, error;
    EXPECT_FALSE(readEdgesText(c.edges, mesh, console, error)) << c.name;
    EXPECT_EQ(console, c.console) << c.name;
    EXPECT_NE(error.find("line 4: triple-line node"), std::string::npos) << error;
  }
}

TEST(MFEMeshFiles, SmoothedNodesLayout) {
  MFEMesh mesh;
  mesh.types = {3, 12};
  mesh.coordinates = {1.5, 2.0, 0.25, -0.0000004, 123456.789, -7.0};
  TemporaryDirectory dir;
  std::string error;
  ASSERT_TRUE(writeSmoothedNodes(dir.file("n.txt"), mesh, error)) << error;
  EXPECT_EQ(readFile(dir.file("n.txt")),
            "2\n"
            "     \t0\t3\t1.500000\t2.000000\t0.250000\n"
            "     \t1\t12\t-0.000000\t123456.789000\t-7.000000\n");
}

TEST(MFEMeshFiles, UcdSnapshotLayout) {
  MFEMesh mesh;
  mesh.types = {2, 13, 4};
  mesh.constraints = {0, 7, 3};
  mesh.coordinates = {0.25, 12.5, 1.0 / 3.0, 1234567.0, -2.0, 0.0, 1e-7, 3.0, 4.5};
  mesh.triangleNodes = {0, 1, 2, 2, 1, 0};
  mesh.triangleRegions = {5, -1, 7, 5};
  TemporaryDirectory dir;
  std::string error;
  ASSERT_TRUE(writeUcdSnapshot(dir.file("s.inp"), mesh, error)) << error;
  EXPECT_EQ(readFile(dir.file("s.inp")),
            "3 2 2 2 0\n"
            "0 0.25 12.5 0.333333\n"
            "1 1.23457e+06 -2 0\n"
            "2 1e-07 3 4.5\n"
            "0 0 tri 0 1 2\n"
            "1 0 tri 2 1 0\n"
            "2 1 1\n"
            "Node_Type, none\n"
            "Node_Constraint, none\n"
            "0 2 0\n"
            "1 13 7\n"
            "2 4 3\n"
            "2 1 1\n"
            "minID, none\n"
            "maxID, none\n"
            "0 5 -1\n"
            "1 7 5\n");
}

// Room for records is bounded by the bytes the file had when it was opened: a file that grows
// while it is read cannot make room for a count that was never backed by records.
TEST(MFEMeshFiles, AFileThatGrewAfterOpeningReservesNothingForItsCount) {
  TemporaryDirectory dir;
  const std::string path = dir.file("nodes.txt");
  writeFile(path, "");
  meshing::MeshTextReader reader;
  ASSERT_TRUE(reader.open(path));
  writeFile(path, "700000000\n0 2 0 1 0\n");
  int64_t count = 0;
  std::string error;
  ASSERT_TRUE(MFEMeshFiles::readRecordCount(reader, meshing::kNodeRecord, count, error)) << error;
  EXPECT_EQ(count, 700000000);
  EXPECT_EQ(reader.recordsToReserve(meshing::kNodeRecord), 0u);
  MFEMesh mesh;
  EXPECT_FALSE(MFEMeshFiles::readNodes(reader, count, mesh, error));
  EXPECT_EQ(error, path + " line 2: the file ends after 1 of its 700000000 records");
}

// The last line may lack its line feed, however long it is beside what comes before it.
TEST(MFEMeshFiles, ALastLineWithoutLineFeedIsReadWhole) {
  TemporaryDirectory dir;
  writeFile(dir.file("nodes.txt"), "1\n0 2 0.000000000000 1.000000000000 0.25");
  writeFile(dir.file("triangles.txt"), "0");
  MFEMesh mesh;
  std::string error;
  ASSERT_TRUE(MFEMeshFiles::readNodesAndTriangles(dir.file("nodes.txt"), dir.file("triangles.txt"),
                                                  mesh, error))
      << error;
  EXPECT_EQ(mesh.coordinates, (std::vector<double>{0.0, 1.0, 0.25}));
  EXPECT_EQ(mesh.types, (std::vector<int32_t>{2}));
}

// A write of the 2000 nodes past 1000 bytes fails: the run is told, the earlier file keeps its
// bytes, and no temporary file is left beside it.
TEST(MFEMeshFiles, AFailedWriteKeepsTheEarlierFile) {
  MFEMesh mesh;
  mesh.types.assign(2000, 2);
  mesh.coordinates.assign(6000, 0.5);
  mesh.constraints.assign(2000, 0);
  TemporaryDirectory dir;
  const std::string nodes = dir.file("n.txt"), snapshot = dir.file("s.inp");
  writeFile(nodes, "earlier nodes\n");
  writeFile(snapshot, "earlier snapshot\n");
  std::string nodesError, snapshotError;
  bool nodesWritten = true, snapshotWritten = true;
  {
    const testsupport::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.active());
    nodesWritten = writeSmoothedNodes(nodes, mesh, nodesError);
    snapshotWritten = writeUcdSnapshot(snapshot, mesh, snapshotError);
  }
  EXPECT_FALSE(nodesWritten);
  EXPECT_EQ(nodesError, "Failed to write nodes output: " + nodes);
  EXPECT_EQ(readFile(nodes), "earlier nodes\n");
  EXPECT_FALSE(snapshotWritten);
  EXPECT_EQ(snapshotError, "Failed to write: " + snapshot);
  EXPECT_EQ(readFile(snapshot), "earlier snapshot\n");
  EXPECT_EQ(testsupport::folderEntries(dir.path()), (std::vector<std::string>{"n.txt", "s.inp"}));
}

// A file that cannot be made and a device that takes no bytes both fail, each with its text.
TEST(MFEMeshFiles, WritesThatFailAreReported) {
  MFEMesh mesh;
  mesh.types = {2};
  mesh.coordinates = {1, 2, 3};
  mesh.constraints = {0};
  TemporaryDirectory dir;
  const std::string missing = dir.file("missing/out.txt");
  std::string error;
  EXPECT_FALSE(writeSmoothedNodes(missing, mesh, error));
  EXPECT_EQ(error, "Failed to open nodes output: " + missing);
  EXPECT_FALSE(writeUcdSnapshot(missing, mesh, error));
  EXPECT_EQ(error, "Failed to open: " + missing);
  if (testsupport::fileExists("/dev/full")) {
    EXPECT_FALSE(writeSmoothedNodes("/dev/full", mesh, error));
    EXPECT_EQ(error, "Failed to write nodes output: /dev/full");
    EXPECT_FALSE(writeUcdSnapshot("/dev/full", mesh, error));
    EXPECT_EQ(error, "Failed to write: /dev/full");
    EXPECT_TRUE(testsupport::fileExists("/dev/full")) << "only regular files are removed";
  }
}

}  // namespace
}  // namespace Velmora
