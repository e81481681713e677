/*
 * Drives the surface mesher from its defaults and parameter list through the input checks to whole
 * runs that write node, edge and triangle files. A test builds a small voxel volume, turns it into
 * a container with containerOf, points a filter at paths in a folder and then calls Preflight,
 * checkInputs or execute. Results are read from the error condition, the filter's own message
 * list, the messages an observer receives and the files on disk. The filter gets the container as
 * a raw pointer, so a test keeps its container alive until the last call on the filter.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "FilterShellChecks.h"
#include "MeshFixtures.h"
#include "Plugins/Vorlund/Filters/ZarnSurfaceMeshing2Filter.h"
#include "RecordingObserver.h"
#include "RecordingParameterWriter.h"
#include "TestSupport.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VelmoraLib/DataContainers/DataContainer.h"

using testsupport::TemporaryDirectory;
using Velmora::DataContainer;
using Velmora::PipelineMessage;
using Velmora::ZarnSurfaceMeshing2Filter;

namespace {

// The ids are copied into a new array, so the volume may be a temporary, as in
// containerOf(meshtest::filledVolume(...)). The array is registered under the name that the filter
// looks for by default.
DataContainer::Pointer containerOf(const meshtest::Volume& volume) {
  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(uint32_t(volume.x), uint32_t(volume.y), uint32_t(volume.z));
  auto ids = Velmora::DataArray<int32_t>::make(volume.ids.size(), Velmora::CellData::GrainIds);
  // The size is in bytes: a 3 x 3 x 3 volume copies 27 * 4 = 108. This needs ids to hold 32-bit
  // integers, because memcpy converts nothing.
  std::memcpy(ids->rawPointerAt(0), volume.ids.data(), volume.ids.size() * sizeof(int32_t));
  container->addCellData(Velmora::CellData::GrainIds, ids);
  return container;
}

// The paths lie in a "mesh" subfolder that the tests do not create. A successful run therefore has
// to make the folder itself, and a missing folder afterwards shows that a run stopped before that
// step.
ZarnSurfaceMeshing2Filter::Pointer filterWritingTo(const std::string& dir) {
  ZarnSurfaceMeshing2Filter::Pointer filter = ZarnSurfaceMeshing2Filter::make();
  filter->setOutputNodesFile(dir + "/mesh/nodes.txt");
  filter->setOutputEdgesFile(dir + "/mesh/edges.txt");
  filter->setOutputTrianglesFile(dir + "/mesh/triangles.txt");
  return filter;
}

// Runs the filter on container with observer attached; returns what the run printed.
std::string runObserved(ZarnSurfaceMeshing2Filter& filter, DataContainer& container,
                        testsupport::RecordingObserver& observer) {
  // Both pointers are borrowed from the caller. Googletest allows one stdout capture at a time, so
  // the capture started here must be ended before another one begins.
  filter.setDataContainer(&container);
  filter.attachObserver(&observer);
  testing::internal::CaptureStdout();
  filter.execute();
  return testing::internal::GetCapturedStdout();
}

// The empty default paths are the state that the input checks report as "needs to be set", so
// these defaults and the check cases below have to agree.
TEST(ZarnSurfaceMeshing2Filter, TagsGroupLabelAndDefaults) {
  ZarnSurfaceMeshing2Filter::Pointer filter = ZarnSurfaceMeshing2Filter::make();
  testsupport::expectFilterIdentity(*filter, "ZarnSurfaceMeshing2Filter", "VeskMarchingCubes",
                                    "Surface_Meshing", "Marching Cubes (Volume at a time)");
  EXPECT_EQ(filter->GrainIdsArrayName(), "GrainIds");
  EXPECT_EQ(filter->OutputNodesFile(), "");
  EXPECT_EQ(filter->OutputEdgesFile(), "");
  EXPECT_EQ(filter->OutputTrianglesFile(), "");
  EXPECT_EQ(filter->XStep(), 1.0f);
  EXPECT_EQ(filter->YStep(), 1.0f);
  EXPECT_EQ(filter->ZStep(), 1.0f);
}

TEST(ZarnSurfaceMeshing2Filter, DeclaresAndWritesItsParametersInOrder) {
  // One table serves both halves of the test: the declared parameters and the written entries must
  // follow the same order. Each row holds the label, the key, a widget type number and the value
  // type.
  const std::vector<testsupport::DeclaredParameter> expected = {
      {"Output Nodes File", "OutputNodesFile", 5, "string"},
      {"Output Edges File", "OutputEdgesFile", 5, "string"},
      {"Output Triangles File", "OutputTrianglesFile", 5, "string"},
      {"X Step", "XStep", 2, "float"},
      {"Y Step", "YStep", 2, "float"},
      {"Z Step", "ZStep", 2, "float"}};
  ZarnSurfaceMeshing2Filter::Pointer filter = ZarnSurfaceMeshing2Filter::make();
  testsupport::expectDeclaredParameters(*filter, expected);

  using Kind = testsupport::RecordingParameterWriter::ValueKind;
  filter->setOutputNodesFile("n.txt");
  filter->setOutputEdgesFile("e.txt");
  filter->setOutputTrianglesFile("t.txt");
  // Y alone gets a value other than the default 1, so a writer that mixed up the three steps would
  // show at entry 4.
  filter->setYStep(0.5f);
  testsupport::RecordingParameterWriter writer;
  filter->writeFilterParameters(&writer);
  // The assertion ends the test on a wrong count, which keeps the indexing below within the list.
  ASSERT_EQ(writer.entries().size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(writer.entries()[i].key, expected[i].key);
    // Entries 0 to 2 are the paths and 3 to 5 the steps, so the kind changes at index 3.
    EXPECT_EQ(writer.entries()[i].kind, i < 3 ? Kind::Text : Kind::Float);
  }
  EXPECT_EQ(writer.entries()[2].textValue, "t.txt");
  EXPECT_EQ(writer.entries()[4].floatValue, 0.5f);
}

// One row of the check table. The condition repeats the last entry of codes, or is 0 when codes is
// empty. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct CheckCase {
  const char* name;
  bool pathsSet;
  std::string arrayName;
  int32_t condition;
  std::vector<int32_t> codes;
};

// Googletest finds this by argument-dependent lookup and prints the case by name. Without it a
// failure would dump the bytes of the struct.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class ZarnSurfaceMeshing2CheckTest : public testing::TestWithParam<CheckCase> {};

// Checks carry on after a problem, so several codes pile up while the condition is overwritten by
// each. With no paths set, the codes -380, -381 and -382 leave the condition at -382.
TEST_P(ZarnSurfaceMeshing2CheckTest, ConditionIsThatOfTheLastProblem) {
  const CheckCase& c = GetParam();
  const meshtest::Volume volume = meshtest::filledVolume(2, 2, 2, 1, 0);
  for (bool preflight : {false, true}) {
    SCOPED_TRACE(preflight ? "Preflight" : "checkInputs");
    DataContainer::Pointer container = containerOf(volume);
    if (preflight) {
      // The reader's preflight leaves arrays of one tuple.
      container->addCellData("GrainIds", Velmora::DataArray<int32_t>::make(1, "GrainIds"));
    }
    // The case calls the checks but not execute, so it matters here only whether paths are set,
    // not where they point.
    ZarnSurfaceMeshing2Filter::Pointer filter =
        c.pathsSet ? filterWritingTo("/tmp") : ZarnSurfaceMeshing2Filter::make();
    filter->setDataContainer(container.get());
    filter->setGrainIdsArrayName(c.arrayName);
    if (preflight) {
      filter->Preflight();
    } else {
      // The 8 is the tuple count of the 2 x 2 x 2 volume, and must change with it.
      filter->checkInputs(false, 8, 1, 1);
    }
    EXPECT_EQ(filter->errorCondition(), c.condition);
    EXPECT_EQ(testsupport::messageCodes(*filter), c.codes);
    // The requirement is filed under the fixed key "GrainIds" even when the configured array name
    // is empty or "Other".
    EXPECT_EQ(filter->requiredCellArrays().count("GrainIds"), 1u);
  }
}

// An empty array name yields -300 twice, once for the name itself and once for the array '' that
// cannot be found. A name with no matching array yields it once.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZarnSurfaceMeshing2CheckTest,
    testing::Values(CheckCase{"AllSet", true, "GrainIds", 0, {}},
                    CheckCase{"PathsUnset", false, "GrainIds", -382, {-380, -381, -382}},
                    CheckCase{"EmptyArrayName", true, "", -300, {-300, -300}},
                    CheckCase{"MissingArray", true, "Other", -300, {-300}},
                    CheckCase{
                        "EverythingMissing", false, "", -300, {-380, -381, -382, -300, -300}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(ZarnSurfaceMeshing2Filter, CheckMessagesCarryTheLabelAndTheTexts) {
  DataContainer::Pointer container = containerOf(meshtest::filledVolume(2, 2, 2, 1, 0));
  ZarnSurfaceMeshing2Filter::Pointer filter = ZarnSurfaceMeshing2Filter::make();
  filter->setDataContainer(container.get());
  filter->setGrainIdsArrayName("");
  filter->checkInputs(false, 8, 1, 1);
  const auto& messages = filter->pipelineMessages();
  // Three unset paths and two problems with the array name make five. The last two share the code
  // -300, so their texts are what tells them apart.
  ASSERT_EQ(messages.size(), 5u);
  const char* const texts[] = {
      "The output Nodes file needs to be set", "The output Edges file needs to be set",
      "The output Triangles file needs to be set",
      "The name of the array for the VelmoraCellDataGrainIds was empty. Please provide a name "
      "for this array\n",
      "\nFilter ZarnSurfaceMeshing2Filter requires CellData array '' to already be created prior "
      "to execution.\n"};
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].text(), texts[i]);
    EXPECT_EQ(messages[i].origin(), "Marching Cubes (Volume at a time)");
    EXPECT_EQ(messages[i].kind(), PipelineMessage::Error);
  }
}

TEST(ZarnSurfaceMeshing2Filter, GrainIdsOfAnotherLengthOrTypeAreRefused) {
  TemporaryDirectory dir;
  DataContainer::Pointer container = containerOf(meshtest::filledVolume(3, 3, 3, 1, 0));
  ZarnSurfaceMeshing2Filter::Pointer filter = filterWritingTo(dir.path());
  filter->setDataContainer(container.get());
  // Preflight asks for one tuple only, so it passes on the full array's container too when the
  // array holds one; execute needs all 27.
  container->addCellData("GrainIds", Velmora::DataArray<int32_t>::make(1, "GrainIds"));
  // This passes with one tuple because preflight runs before real data is loaded. The run that
  // follows compares the same array with the 27 voxels and refuses it.
  filter->Preflight();
  EXPECT_EQ(filter->errorCondition(), 0);
  filter->execute();
  EXPECT_EQ(filter->errorCondition(), -300);
  // Now the length is right and the type is wrong, so the refusal rests on the element type alone.
  container->addCellData("GrainIds", Velmora::DataArray<float>::make(27, "GrainIds"));
  filter->execute();
  EXPECT_EQ(filter->errorCondition(), -300);
  // Refusal comes before any output folder is made, so bad input leaves nothing on disk.
  EXPECT_FALSE(testsupport::fileExists(dir.file("mesh")));
}

TEST(ZarnSurfaceMeshing2Filter, TruncatedVoxelCountDoesNotPassTheCheck) {
  // 65536 x 65536 x 1 voxels: the low 32 bits of the product are 0.
  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(65536, 65536, 1);
  // The product is 2^32 = 4294967296, which a 32-bit count would cut to 0. An empty array would
  // then seem to have the right length, so the -300 shows that the count is kept in a wider type.
  container->addCellData("GrainIds", Velmora::DataArray<int32_t>::make(0, "GrainIds"));
  ZarnSurfaceMeshing2Filter::Pointer filter = filterWritingTo("/tmp/never");
  filter->setDataContainer(container.get());
  filter->execute();
  EXPECT_EQ(filter->errorCondition(), -300);
}

// A new filter for each pass keeps the message count at one. Here the origin is the class name,
// not the display label that the input check messages carry.
TEST(ZarnSurfaceMeshing2Filter, NoContainerIsReportedInPreflightAndExecute) {
  for (bool preflight : {true, false}) {
    ZarnSurfaceMeshing2Filter::Pointer filter = filterWritingTo("/tmp/never");
    if (preflight) {
      filter->Preflight();
    } else {
      filter->execute();
    }
    EXPECT_EQ(filter->errorCondition(), -1);
    ASSERT_EQ(filter->pipelineMessages().size(), 1u);
    const PipelineMessage& m = filter->pipelineMessages()[0];
    EXPECT_EQ(m.text(), " DataContainer was NULL");
    EXPECT_EQ(m.origin(), "ZarnSurfaceMeshing2Filter");
    EXPECT_EQ(m.code(), -1);
    EXPECT_EQ(m.kind(), PipelineMessage::InputError);
  }
}

TEST(ZarnSurfaceMeshing2Filter, MeshesWithTheStepsAndReportsComplete) {
  // The lone voxel has six neighbours of another id, hence 6 nodes. The touching pair has 10 outer
  // faces and 1 shared one, and there are 4 squares of voxel centres in which the ids -1, 2 and 3
  // meet: 11 + 4 = 15.
  meshtest::Volume volume = meshtest::filledVolume(10, 10, 10, -1, 0);
  volume.at(1, 1, 1) = 1;
  volume.at(3, 4, 5) = 2;
  volume.at(4, 4, 5) = 3;
  DataContainer::Pointer container = containerOf(volume);
  container->setResolution(7.0f, 7.0f, 7.0f);  // not used: the steps give the coordinates
  TemporaryDirectory unitDir;
  TemporaryDirectory scaledDir;
  // The magnitudes are powers of two, so scaling a coordinate adds no rounding of its own. The
  // negative step checks that mirrored coordinates are accepted.
  const float steps[3] = {0.5f, -2.0f, 0.25f};
  std::vector<meshtest::Mesh> meshes;
  // The unscaled run comes first, so meshes[0] is the unit mesh and meshes[1] the scaled one.
  // Separate folders keep the second run from overwriting the first.
  for (bool scaled : {false, true}) {
    ZarnSurfaceMeshing2Filter::Pointer filter =
        filterWritingTo(scaled ? scaledDir.path() : unitDir.path());
    if (scaled) {
      filter->setXStep(steps[0]);
      filter->setYStep(steps[1]);
      filter->setZStep(steps[2]);
    }
    testsupport::RecordingObserver observer;
    const std::string output = runObserved(*filter, *container, observer);
    EXPECT_EQ(filter->errorCondition(), 0);
    EXPECT_TRUE(filter->pipelineMessages().empty());
    EXPECT_EQ(observer.texts(), std::vector<std::string>{"Complete"});
    EXPECT_NE(output.find("ZarnSurfaceMeshing2Filter Ending "
                          "-----------------------------------------------\n"),
              std::string::npos);
    const std::string dir = (scaled ? scaledDir.path() : unitDir.path()) + "/mesh/";
    meshes.push_back(
        meshtest::readMesh(dir + "nodes.txt", dir + "edges.txt", dir + "triangles.txt"));
  }
  ASSERT_TRUE(meshes[0].parsed && meshes[1].parsed);
  ASSERT_EQ(meshes[0].nodes.size(), 6u + 15u);
  // Equal counts are required before the loop, which uses one index for both meshes and so also
  // relies on equal node order.
  ASSERT_EQ(meshes[1].nodes.size(), meshes[0].nodes.size());
  for (size_t i = 0; i < meshes[0].nodes.size(); ++i) {
    EXPECT_DOUBLE_EQ(meshes[1].nodes[i].x, meshes[0].nodes[i].x * steps[0]);
    EXPECT_DOUBLE_EQ(meshes[1].nodes[i].y, meshes[0].nodes[i].y * steps[1]);
    EXPECT_DOUBLE_EQ(meshes[1].nodes[i].z, meshes[0].nodes[i].z * steps[2]);
  }
  // The first node lies between voxel (1, 1, 1) and voxel (1, 1, 0).
  EXPECT_EQ(meshes[0].nodes[0].x, 1.0);
  EXPECT_EQ(meshes[0].nodes[0].y, 1.0);
  // Halfway between layers 0 and 1 at step 1 is 0.5.
  EXPECT_EQ(meshes[0].nodes[0].z, 0.5);
  // The steps change coordinates but not connectivity, so the edges files must match character for
  // character.
  EXPECT_EQ(meshes[1].edgesText, meshes[0].edgesText);
}

TEST(ZarnSurfaceMeshing2Filter, FolderThatCannotBeMadeEndsTheRun) {
  TemporaryDirectory dir;
  // A regular file named "plain" stands where a folder is needed, so "plain/sub" cannot be
  // created.
  testsupport::writeFile(dir.file("plain"), "not a folder");
  DataContainer::Pointer container = containerOf(meshtest::filledVolume(3, 3, 3, 1, -1));
  ZarnSurfaceMeshing2Filter::Pointer filter = filterWritingTo(dir.path());
  filter->setOutputEdgesFile(dir.file("plain/sub/edges.txt"));
  testsupport::RecordingObserver observer;
  runObserved(*filter, *container, observer);
  EXPECT_EQ(filter->errorCondition(), -1);
  ASSERT_EQ(observer.messages().size(), 1u);
  EXPECT_EQ(observer.messages()[0].text(),
            "Error creating parent path '" + dir.file("plain/sub") + "'");
  EXPECT_EQ(observer.messages()[0].code(), -1);
  EXPECT_EQ(observer.messages()[0].kind(), PipelineMessage::Error);
  // The nodes path itself was fine. Its absence shows that the failed edges folder stops the run
  // before output is written.
  EXPECT_FALSE(testsupport::fileExists(dir.file("mesh/nodes.txt")));
}

TEST(ZarnSurfaceMeshing2Filter, OutputThatCannotBeCreatedFailsWithoutComplete) {
  TemporaryDirectory dir;
  DataContainer::Pointer container = containerOf(meshtest::filledVolume(3, 3, 3, 1, -1));
  ZarnSurfaceMeshing2Filter::Pointer filter = filterWritingTo(dir.path());
  // A folder where the triangles file should be.
  filter->setOutputTrianglesFile(dir.path());
  testsupport::RecordingObserver observer;
  runObserved(*filter, *container, observer);
  // The sign is checked and not the exact code, so the value may change as long as it stays
  // negative.
  EXPECT_LT(filter->errorCondition(), 0);
  ASSERT_EQ(filter->pipelineMessages().size(), 1u);
  const PipelineMessage& m = filter->pipelineMessages()[0];
  EXPECT_EQ(m.text(), " Error: Cannot create the output triangles file '" + dir.path() + "'");
  EXPECT_EQ(m.origin(), "ZarnSurfaceMeshing2Filter");
  EXPECT_EQ(m.kind(), PipelineMessage::InputError);
  // Unlike the folder failure, this one goes to the filter's own message list and the observer
  // hears nothing, not even "Complete".
  EXPECT_TRUE(observer.messages().empty());
  // The two outputs that could have been created must not be left behind, since they would look
  // like part of a finished mesh.
  EXPECT_FALSE(testsupport::fileExists(dir.file("mesh/nodes.txt")));
  EXPECT_FALSE(testsupport::fileExists(dir.file("mesh/edges.txt")));
}

TEST(ZarnSurfaceMeshing2Filter, VolumeWithoutWrapperIsAnnouncedOnce) {
  TemporaryDirectory dir;
  DataContainer::Pointer container = containerOf(meshtest::voronoiVolume(8, 5, 2, false));
  ZarnSurfaceMeshing2Filter::Pointer filter = filterWritingTo(dir.path());
  testsupport::RecordingObserver observer;
  runObserved(*filter, *container, observer);
  // The missing wrapper is a notice and not an error: the condition stays 0 and the run still ends
  // with "Complete".
  EXPECT_EQ(filter->errorCondition(), 0);
  const std::vector<std::string> texts = observer.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0],
            "Grains on the faces of the volume are left open: its outer faces are not all "
            "negative (no negative wrapper)");
  EXPECT_EQ(texts[1], "Complete");
}

}  // namespace
