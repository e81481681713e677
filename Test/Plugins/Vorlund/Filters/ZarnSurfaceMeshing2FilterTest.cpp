#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "FileCases.h"
#include "FileRuleFixtures.h"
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

INSTANTIATE_TEST_SUITE_P(
    Cases, ZarnSurfaceMeshing2CheckTest,
    testing::Values(
        CheckCase{"AllSet", true, "GrainIds", 0, {}},
        CheckCase{"PathsUnset", false, "GrainIds", -382, {-380, -381, -382}},
        CheckCase{"EmptyArrayName", true, "", -300, {-300, -500, -300}},
        CheckCase{"MissingArray", true, "Other", -300, {-500, -300}},
        CheckCase{"EverythingMissing", false, "", -300, {-380, -381, -382, -300, -500, -300}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(ZarnSurfaceMeshing2Filter, CheckMessagesCarryTheLabelAndTheTexts) {
  DataContainer::Pointer container = containerOf(meshtest::filledVolume(2, 2, 2, 1, 0));
  ZarnSurfaceMeshing2Filter::Pointer filter = ZarnSurfaceMeshing2Filter::make();
  filter->setDataContainer(container.get());
  filter->setGrainIdsArrayName("");
  filter->checkInputs(false, 8, 1, 1);
  const auto& messages = filter->pipelineMessages();
  ASSERT_EQ(messages.size(), 6u);
  const char* const texts[] = {
      "The output Nodes file needs to be set",
      "The output Edges file needs to be set",
      "The output Triangles file needs to be set",
      "The name of the array for the VelmoraCellDataGrainIds was empty. Please provide a name "
      "for this array\n",
      "getCellData(std::string name) where name = '' returned a NULL DataArray indicating the "
      "array with 'name=' was not in the DataContainer",
      "\nFilter ZarnSurfaceMeshing2Filter requires CellData array '' to already be created prior "
      "to execution.\n"};
  for (size_t i = 0; i < messages.size(); ++i) {
    EXPECT_EQ(messages[i].text(), texts[i]);
    // The container's own check speaks as the container.
    EXPECT_EQ(messages[i].origin(), i == 4 ? "DataContainer" : "Marching Cubes (Volume at a time)");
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
  filter->Preflight();
  EXPECT_EQ(filter->errorCondition(), 0);
  // Each refusal says why the array does not do, before the filter's own line.
  const std::string requires =
      "\nFilter ZarnSurfaceMeshing2Filter requires CellData array 'GrainIds' to already be "
      "created prior to execution.\n";
  const struct {
    const char* name;
    Velmora::IDataArray::Pointer array;  // null: no array of that name
    std::string reason;
    int32_t code;
  } cases[] = {
      {"too short", Velmora::DataArray<int32_t>::make(1, "GrainIds"),
       " - Array 'GrainIds' from the DataContainer class did not have the required number of "
       "elements. Required: 27 Contains: 1",
       -501},
      {"of floats", Velmora::DataArray<float>::make(27, "GrainIds"),
       " -  Array GrainIds from the DataContainer class could not be cast to correct type.", -502},
      {"missing", nullptr,
       "getCellData(std::string name) where name = 'GrainIds' returned a NULL DataArray "
       "indicating the array with 'name=GrainIds' was not in the DataContainer",
       -500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    container->clearCellData();
    if (c.array) {
      container->addCellData("GrainIds", c.array);
    }
    ZarnSurfaceMeshing2Filter::Pointer run = filterWritingTo(dir.path());
    run->setDataContainer(container.get());
    run->execute();
    EXPECT_EQ(run->errorCondition(), -300);
    ASSERT_EQ(run->pipelineMessages().size(), 2u);
    EXPECT_EQ(run->pipelineMessages()[0].text(), c.reason);
    EXPECT_EQ(run->pipelineMessages()[0].code(), c.code);
    EXPECT_EQ(run->pipelineMessages()[1].text(), requires);
  }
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
  // The triangles file is a link into a folder that does not exist; the other two are there
  // from an earlier run.
  ASSERT_EQ(::mkdir(dir.file("mesh").c_str(), 0777), 0);
  ASSERT_EQ(::symlink("../missing/triangles.txt", dir.file("mesh/triangles.txt").c_str()), 0);
  testsupport::writeFile(dir.file("mesh/nodes.txt"), "earlier nodes");
  testsupport::writeFile(dir.file("mesh/edges.txt"), "earlier edges");
  testsupport::RecordingObserver observer;
  const std::string output = runObserved(*filter, *container, observer);
  EXPECT_LT(filter->errorCondition(), 0);
  ASSERT_EQ(filter->pipelineMessages().size(), 1u);
  const PipelineMessage& m = filter->pipelineMessages()[0];
  EXPECT_EQ(m.text(), " Error: Cannot create the output triangles file '" +
                          dir.file("mesh/triangles.txt") + "'");
  EXPECT_EQ(m.origin(), "ZarnSurfaceMeshing2Filter");
  EXPECT_EQ(m.kind(), PipelineMessage::InputError);
  EXPECT_NE(
      output.find("\nCannot create the output file! '" + dir.file("mesh/triangles.txt") + "'\n"),
      std::string::npos)
      << output;
  EXPECT_TRUE(observer.messages().empty());
  EXPECT_EQ(testsupport::readFile(dir.file("mesh/nodes.txt")), "earlier nodes");
  EXPECT_EQ(testsupport::readFile(dir.file("mesh/edges.txt")), "earlier edges");
  EXPECT_EQ(testsupport::folderEntries(dir.file("mesh")),
            (std::vector<std::string>{"edges.txt", "nodes.txt", "triangles.txt"}));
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

// The filter as the host's preflight meets it: a container of the volume's size whose grain-id
// array holds one tuple.
DataContainer::Pointer preflightContainer(uint32_t size) {
  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(size, size, size);
  container->addCellData("GrainIds", Velmora::DataArray<int32_t>::make(1, "GrainIds"));
  return container;
}

// Runs Preflight on a preflight container, then execute on the volume's; what each reported.
std::string preflightThenExecute(ZarnSurfaceMeshing2Filter& filter,
                                 const meshtest::Volume& volume) {
  DataContainer::Pointer shaped = preflightContainer(uint32_t(volume.x));
  filter.setDataContainer(shaped.get());
  filter.Preflight();
  std::string text = filerules::reported(filter) + "--\n";
  ZarnSurfaceMeshing2Filter::Pointer run = ZarnSurfaceMeshing2Filter::make();
  run->setOutputNodesFile(filter.OutputNodesFile());
  run->setOutputEdgesFile(filter.OutputEdgesFile());
  run->setOutputTrianglesFile(filter.OutputTrianglesFile());
  run->setXStep(filter.XStep());
  run->setYStep(filter.YStep());
  run->setZStep(filter.ZStep());
  DataContainer::Pointer full = containerOf(volume);
  run->setDataContainer(full.get());
  testing::internal::CaptureStdout();
  run->execute();
  testing::internal::GetCapturedStdout();
  return text + filerules::reported(*run);
}

const char* const kOutputKeys[3] = {"OutputNodesFile", "OutputEdgesFile", "OutputTrianglesFile"};

void setOutput(ZarnSurfaceMeshing2Filter& filter, int which, const std::string& path) {
  if (which == 0) {
    filter.setOutputNodesFile(path);
  } else if (which == 1) {
    filter.setOutputEdgesFile(path);
  } else {
    filter.setOutputTrianglesFile(path);
  }
}

// The alias, and the pair of outputs as (first, second) of nodes 0, edges 1, triangles 2.
using SameOutputCase = std::tuple<testsupport::Alias, std::pair<int, int>>;

class ZarnSurfaceMeshing2SameOutputTest : public testing::TestWithParam<SameOutputCase> {};

// Two of the three outputs name one file, spelled four ways: refused in Preflight and execute
// with both parameters named, and nothing is written.
TEST_P(ZarnSurfaceMeshing2SameOutputTest, TwoOutputsOnOneFileAreRefused) {
  using testsupport::Alias;
  const Alias alias = std::get<0>(GetParam());
  const auto [first, second] = std::get<1>(GetParam());
  TemporaryDirectory dir;
  ASSERT_EQ(::mkdir(dir.file("mesh").c_str(), 0777), 0);
  ZarnSurfaceMeshing2Filter::Pointer filter = filterWritingTo(dir.path());
  const std::string names[3] = {"nodes.txt", "edges.txt", "triangles.txt"};
  const std::string firstPath = dir.file("mesh/" + names[first]);
  const bool linked = alias == Alias::HardLink || alias == Alias::SymbolicLink;
  if (linked) {
    // A file from an earlier run, named again through a link.
    testsupport::writeFile(firstPath, "earlier");
  }
  const std::string secondPath =
      testsupport::makeAlias(alias, firstPath, linked ? dir.file("mesh/other.txt") : "");
  ASSERT_FALSE(secondPath.empty());
  setOutput(*filter, first, firstPath);
  setOutput(*filter, second, secondPath);
  const std::string before = filerules::entries(dir.file("mesh"));
  meshtest::Volume volume = meshtest::filledVolume(4, 4, 4, -1, 0);
  volume.at(1, 1, 1) = 1;
  const std::string refused = "condition -383\n" + std::string(kOutputKeys[second]) + " '" +
                              secondPath + "' is the same file as " + kOutputKeys[first] + " '" +
                              firstPath + "'; each output needs a file of its own [-383]\n";
  EXPECT_EQ(preflightThenExecute(*filter, volume), refused + "--\n" + refused);
  EXPECT_EQ(filerules::entries(dir.file("mesh")), before);
  if (linked) {
    EXPECT_EQ(testsupport::readFile(firstPath), "earlier");
  }
}

INSTANTIATE_TEST_SUITE_P(Spellings, ZarnSurfaceMeshing2SameOutputTest,
                         testing::Combine(testing::ValuesIn(testsupport::allAliases()),
                                          testing::Values(std::pair{0, 1}, std::pair{0, 2},
                                                          std::pair{1, 2})),
                         [](const testing::TestParamInfo<SameOutputCase>& info) {
                           return std::string(testsupport::aliasName(std::get<0>(info.param))) +
                                  kOutputKeys[std::get<1>(info.param).first] +
                                  kOutputKeys[std::get<1>(info.param).second];
                         });

using NotAFileOutputCase = std::tuple<testsupport::NotAFile, int /*output*/>;

class ZarnSurfaceMeshing2NotAFileTest : public testing::TestWithParam<NotAFileOutputCase> {};

// A FIFO, socket or folder in an output's place is refused at once, saying what it is; the runs
// happen in a child killed after 20 s, so a wait on the FIFO fails the test.
TEST_P(ZarnSurfaceMeshing2NotAFileTest, OutputThatIsNoFileIsRefusedAtOnce) {
  const auto [kind, which] = GetParam();
  TemporaryDirectory dir;
  ASSERT_EQ(::mkdir(dir.file("mesh").c_str(), 0777), 0);
  ZarnSurfaceMeshing2Filter::Pointer filter = filterWritingTo(dir.path());
  const std::string names[3] = {"nodes.txt", "edges.txt", "triangles.txt"};
  const std::string special = dir.file("mesh/" + names[which]);
  ASSERT_TRUE(testsupport::makeNotAFile(kind, special));
  meshtest::Volume volume = meshtest::filledVolume(4, 4, 4, -1, 0);
  volume.at(1, 1, 1) = 1;
  const std::string report = dir.file("report.txt");
  const int status = testsupport::runInChild(
      [&]() {
        testsupport::writeFile(report, preflightThenExecute(*filter, volume));
        return 0;
      },
      20);
  ASSERT_EQ(status, 0) << "the run did not end within 20 s";
  const std::string refused = "condition -383\n" + std::string(kOutputKeys[which]) + " '" +
                              special + "' is " + testsupport::notAFileText(kind) +
                              "; an output must be a file [-383]\n";
  EXPECT_EQ(testsupport::readFile(report), refused + "--\n" + refused);
  EXPECT_EQ(filerules::entries(dir.file("mesh")), names[which]);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ZarnSurfaceMeshing2NotAFileTest,
                         testing::Combine(testing::ValuesIn(testsupport::allNotAFiles()),
                                          testing::Values(0, 1, 2)),
                         [](const testing::TestParamInfo<NotAFileOutputCase>& info) {
                           return std::string(testsupport::notAFileName(std::get<0>(info.param))) +
                                  kOutputKeys[std::get<1>(info.param)];
                         });

struct StepCase {
  const char* name;
  int axis;
  float step;
  std::string problem;  // empty: the step is taken
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class ZarnSurfaceMeshing2StepTest : public testing::TestWithParam<StepCase> {};

// A step of 0 collapses the nodes and one that is not finite gives positions no reader takes:
// both are refused in Preflight and execute, as is a step that puts the last voxel of the 10
// beyond the float range. Negative and tiny steps pass.
TEST_P(ZarnSurfaceMeshing2StepTest, StepsMustBeFiniteAndNotZero) {
  const StepCase& c = GetParam();
  TemporaryDirectory dir;
  ZarnSurfaceMeshing2Filter::Pointer filter = filterWritingTo(dir.path());
  if (c.axis == 0) {
    filter->setXStep(c.step);
  } else if (c.axis == 1) {
    filter->setYStep(c.step);
  } else {
    filter->setZStep(c.step);
  }
  meshtest::Volume volume = meshtest::filledVolume(10, 10, 10, -1, 0);
  volume.at(4, 4, 4) = 1;
  const std::string refused = "condition -384\n" + c.problem + " [-384]\n";
  EXPECT_EQ(preflightThenExecute(*filter, volume),
            c.problem.empty() ? "condition 0\n--\ncondition 0\n" : refused + "--\n" + refused);
  EXPECT_EQ(testsupport::fileExists(dir.file("mesh/nodes.txt")), c.problem.empty());
}

const float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Steps, ZarnSurfaceMeshing2StepTest,
    testing::Values(
        StepCase{"ZeroX", 0, 0.0f, "XStep is 0; a step must be a finite number other than 0"},
        StepCase{"NegativeZeroY", 1, -0.0f,
                 "YStep is -0; a step must be a finite number other than 0"},
        StepCase{"NanZ", 2, std::numeric_limits<float>::quiet_NaN(),
                 "ZStep is nan; a step must be a finite number other than 0"},
        StepCase{"InfiniteX", 0, kInfinity,
                 "XStep is inf; a step must be a finite number other than 0"},
        StepCase{"NegativeInfiniteY", 1, -kInfinity,
                 "YStep is -inf; a step must be a finite number other than 0"},
        StepCase{"LastPositionBeyondFloat", 0, 1e38f,
                 "XStep 1e+38 puts the last of the 10 voxels along x beyond the float range"},
        StepCase{"NegativeLastPositionBeyondFloat", 2, -5e37f,
                 "ZStep -5e+37 puts the last of the 10 voxels along z beyond the float range"},
        StepCase{"LargeButFinite", 1, 3e37f, ""}, StepCase{"Negative", 2, -2.0f, ""},
        StepCase{"Tiny", 0, 1e-30f, ""}),
    [](const testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

}  // namespace
