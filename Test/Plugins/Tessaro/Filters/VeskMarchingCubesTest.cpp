/*
 * Configures a VeskMarchingCubes filter and compares its defaults, parameter lists, error codes
 * and message texts with fixed values. The check tests hand the filter a raw pointer to a small
 * container, so the owning Pointer has to live as long as the filter uses it. Settings come first,
 * then checkInputs, Preflight or execute, and the results are read last from the filter's error
 * condition and its message list. Both calls of execute are made on inputs that the filter
 * refuses, so neither test expects an output file.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "FilterShellChecks.h"
#include "Plugins/Tessaro/Filters/VeskMarchingCubes.h"
#include "RecordingObserver.h"
#include "RecordingParameterWriter.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VelmoraLib/DataContainers/DataContainer.h"

using Velmora::DataContainer;
using Velmora::PipelineMessage;
using Velmora::VeskMarchingCubes;

namespace {

TEST(VeskMarchingCubesShell, TagsGroupLabelAndDefaults) {
  VeskMarchingCubes::Pointer filter = VeskMarchingCubes::make();
  testsupport::expectFilterIdentity(*filter, "VeskMarchingCubes", "SMVtkPolyDataWriter",
                                    "Surface_Meshing", "Marching Cubes (Slice at a time)");

  EXPECT_EQ(filter->GrainIdsArrayName(), "GrainIds");
  EXPECT_TRUE(filter->DeleteTempFiles());
  // STL output is on while its directory and prefix start empty, so a fresh filter does not pass
  // its own check until these two and the VTK file are set, or STL output is turned off and the
  // VTK file set.
  EXPECT_TRUE(filter->WriteSTLFile());
  EXPECT_EQ(filter->StlOutputDirectory(), "");
  EXPECT_EQ(filter->StlFilePrefix(), "");
  EXPECT_EQ(filter->VtkOutputFile(), "");
  // Defined from the start, equal to the PolyData writer's defaults.
  EXPECT_FALSE(filter->WriteBinaryVTKFiles());
  EXPECT_TRUE(filter->WriteConformalMesh());
}

TEST(VeskMarchingCubesShell, DeclaredParameters) {
  // The declared order differs from the written one: this list starts with VtkOutputFile, the
  // written keys with DeleteTempFiles. GrainIdsArrayName stands in neither list.
  testsupport::expectDeclaredParameters(
      *VeskMarchingCubes::make(), {{"Vtk PolyData Output File", "VtkOutputFile", 5, "string"},
                                   {"Write STL Files", "WriteSTLFile", 7, "bool"},
                                   {"STL Output Directory", "StlOutputDirectory", 5, "string"},
                                   {"STL Output Prefix", "StlFilePrefix", 0, "string"},
                                   {"Delete Temp Files", "DeleteTempFiles", 7, "bool"},
                                   {"Write Binary Vtk File", "WriteBinaryVTKFiles", 7, "bool"},
                                   {"Write Conformal Mesh", "WriteConformalMesh", 7, "bool"}});
}

TEST(VeskMarchingCubesShell, WritesParametersInOrderThroughTheirKinds) {
  using Kind = testsupport::RecordingParameterWriter::ValueKind;
  VeskMarchingCubes::Pointer filter = VeskMarchingCubes::make();
  // The five values set here differ from the defaults, so a writer that ignored the members would
  // be noticed. WriteSTLFile and WriteConformalMesh keep their default of true and give the 1 in
  // entries 1 and 6.
  filter->setDeleteTempFiles(false);
  filter->setStlOutputDirectory("/tmp/out");
  filter->setStlFilePrefix("run_");
  filter->setVtkOutputFile("/tmp/out/mesh.vtk");
  filter->setWriteBinaryVTKFiles(true);
  testsupport::RecordingParameterWriter writer;
  filter->writeFilterParameters(&writer);
  const std::vector<std::string> keys = {
      "DeleteTempFiles", "WriteSTLFile",        "StlOutputDirectory", "StlFilePrefix",
      "VtkOutputFile",   "WriteBinaryVTKFiles", "WriteConformalMesh"};
  EXPECT_EQ(writer.keys(), keys);
  const auto& e = writer.entries();
  // Stops the test here when the count is wrong, because the lines below index up to e[6].
  ASSERT_EQ(e.size(), 7u);
  // Bools go through the integer kind: false is recorded as 0 and true as 1.
  EXPECT_EQ(e[0].kind, Kind::Integer);
  EXPECT_EQ(e[0].integerValue, 0);
  EXPECT_EQ(e[1].integerValue, 1);
  EXPECT_EQ(e[2].kind, Kind::Text);
  EXPECT_EQ(e[2].textValue, "/tmp/out");
  EXPECT_EQ(e[3].textValue, "run_");
  EXPECT_EQ(e[4].textValue, "/tmp/out/mesh.vtk");
  EXPECT_EQ(e[5].kind, Kind::Integer);
  EXPECT_EQ(e[5].integerValue, 1);
  EXPECT_EQ(e[6].integerValue, 1);
}

// A container of X x Y x Z voxels whose "GrainIds" holds count int32 values.
DataContainer::Pointer containerWithIds(uint32_t x, uint32_t y, uint32_t z, size_t count) {
  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(x, y, z);
  // The length is taken from count and not from the dimensions, so a test can pair a large volume
  // with an array that is too short for it.
  auto ids = Velmora::DataArray<int32_t>::make(count, Velmora::CellData::GrainIds);
  container->addCellData(Velmora::CellData::GrainIds, ids);
  return container;
}

struct CheckCase {
  const char* name;
  std::string arrayName;
  bool writeStl;
  std::string stlDirectory;
  std::string stlPrefix;
  std::string vtkFile;
  // Equals the last entry of codes, or 0 when codes is empty, because a later problem overwrites
  // the condition of an earlier one.
  int32_t condition;
  std::vector<int32_t> codes;  // message codes in order
};

// Test names and failure messages show the case by its name, not its bytes.
void PrintTo(const CheckCase& c, std::ostream* out) { *out << c.name; }

class VeskMarchingCubesCheckTest : public testing::TestWithParam<CheckCase> {};

TEST_P(VeskMarchingCubesCheckTest, ConditionIsThatOfTheLastProblem) {
  const CheckCase& c = GetParam();
  DataContainer::Pointer container = containerWithIds(2, 2, 2, 8);
  // Both passes must give the same condition and the same codes. Each makes a new filter, so no
  // messages carry over, while the container is shared and outlives both filters.
  for (bool preflight : {false, true}) {
    SCOPED_TRACE(preflight ? "Preflight" : "execute");
    VeskMarchingCubes::Pointer filter = VeskMarchingCubes::make();
    filter->setDataContainer(container.get());
    filter->setGrainIdsArrayName(c.arrayName);
    filter->setWriteSTLFile(c.writeStl);
    filter->setStlOutputDirectory(c.stlDirectory);
    filter->setStlFilePrefix(c.stlPrefix);
    filter->setVtkOutputFile(c.vtkFile);
    if (preflight) {
      // Preflight asks for one tuple, as the reader's preflight leaves the arrays.
      container->addCellData(Velmora::CellData::GrainIds,
                             Velmora::DataArray<int32_t>::make(1, "GrainIds"));
      filter->Preflight();
    } else {
      // 8 is the voxel count of the 2 x 2 x 2 container, which its array of eight values just
      // satisfies.
      filter->checkInputs(false, 8, 1, 1);
    }
    EXPECT_EQ(filter->errorCondition(), c.condition);
    EXPECT_EQ(testsupport::messageCodes(*filter), c.codes);
    // Puts an eight-value array back under the name, so that the outcome of a pass does not depend
    // on which pass ran before it.
    container->addCellData(Velmora::CellData::GrainIds,
                           Velmora::DataArray<int32_t>::make(8, "GrainIds"));
  }
}

// An empty name gives -300 for the name, -500 from the container's lookup and -300 again for the
// required array; a wrong but non-empty name skips the first. The missing STL directory and the
// missing VTK file share -387, so in EverythingMissing the condition alone does not tell them
// apart and the order of the codes does.
INSTANTIATE_TEST_SUITE_P(
    Cases, VeskMarchingCubesCheckTest,
    testing::Values(
        CheckCase{"AllSet", "GrainIds", true, "/tmp/o", "p_", "/tmp/o/m.vtk", 0, {}},
        CheckCase{"StlOffNeedsOnlyTheVtkFile", "GrainIds", false, "", "", "/tmp/m.vtk", 0, {}},
        CheckCase{"EmptyArrayName", "", false, "", "", "/tmp/m.vtk", -300, {-300, -500, -300}},
        CheckCase{"MissingArray", "Other", false, "", "", "/tmp/m.vtk", -300, {-500, -300}},
        CheckCase{"StlFolderAndPrefixMissing",
                  "GrainIds",
                  true,
                  "",
                  "",
                  "/tmp/m.vtk",
                  -388,
                  {-387, -388}},
        CheckCase{
            "EverythingMissing", "", true, "", "", "", -387, {-300, -500, -300, -387, -388, -387}}),
    [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(VeskMarchingCubesShell, CheckMessagesCarryTheLabelAndTheTexts) {
  DataContainer::Pointer container = containerWithIds(2, 2, 2, 8);
  VeskMarchingCubes::Pointer filter = VeskMarchingCubes::make();
  filter->setDataContainer(container.get());
  // Only the array name is changed. The other three errors come from the defaults: STL output on,
  // with directory, prefix and VTK file empty.
  filter->setGrainIdsArrayName("");
  filter->checkInputs(false, 8, 1, 1);
  const auto& messages = filter->pipelineMessages();
  ASSERT_EQ(messages.size(), 6u);
  const std::string label = "Marching Cubes (Slice at a time)";
  EXPECT_EQ(messages[0].origin(), label);
  EXPECT_EQ(messages[0].text(),
            "The name of the array for the VelmoraCellDataGrainIds was empty. Please provide a "
            "name for this array\n");
  EXPECT_EQ(messages[1].origin(), "DataContainer");
  EXPECT_EQ(messages[2].text(),
            "\nFilter VeskMarchingCubes requires CellData array '' to already be created prior "
            "to execution.\n");
  EXPECT_EQ(messages[3].text(), label + " needs the STL Output directory set");
  EXPECT_EQ(messages[4].text(), label + " needs the STL File Prefix set");
  EXPECT_EQ(messages[5].text(), label + " needs the VTK output file set");
  for (const PipelineMessage& m : messages) {
    EXPECT_EQ(m.kind(), PipelineMessage::Error);
  }
  // The required array is registered as GrainIds even though the filter's own array name is empty
  // at this point.
  EXPECT_EQ(filter->requiredCellArrays().count("GrainIds"), 1u);
}

TEST(VeskMarchingCubesShell, TruncatedVoxelCountDoesNotPassTheCheck) {
  // 65536 x 65536 x 1 voxels: the low 32 bits of the product are 0, so an empty array would
  // pass a 32-bit check; the full count refuses it with -501.
  DataContainer::Pointer container = containerWithIds(65536, 65536, 1, 0);
  VeskMarchingCubes::Pointer filter = VeskMarchingCubes::make();
  filter->setDataContainer(container.get());
  // With STL output off and a VTK file set, the array size is the only problem left to report.
  filter->setWriteSTLFile(false);
  filter->setVtkOutputFile("/tmp/never.vtk");
  testsupport::RecordingObserver observer;
  filter->attachObserver(&observer);
  filter->execute();
  // The size error -501 comes first, but the filter's own -300 follows and is what the condition
  // keeps. Callers who need the cause have to look at the first message.
  EXPECT_EQ(filter->errorCondition(), -300);
  ASSERT_FALSE(filter->pipelineMessages().empty());
  EXPECT_EQ(filter->pipelineMessages()[0].code(), -501);
  // 65536 * 65536 = 4294967296, one more than 32 unsigned bits can hold, so this text proves that
  // the product was formed in a wider type.
  EXPECT_NE(filter->pipelineMessages()[0].text().find("Required: 4294967296"), std::string::npos);
}

TEST(VeskMarchingCubesShell, NoContainerFailsInPreflightAndExecute) {
  for (bool preflight : {true, false}) {
    VeskMarchingCubes::Pointer filter = VeskMarchingCubes::make();
    testsupport::RecordingObserver observer;
    filter->attachObserver(&observer);
    if (preflight) {
      filter->Preflight();
    } else {
      filter->execute();
    }
    EXPECT_EQ(filter->errorCondition(), -999);
    ASSERT_EQ(observer.messages().size(), 1u);
    EXPECT_EQ(observer.messages()[0].text(), "The DataContainer Object was NULL");
    EXPECT_EQ(observer.messages()[0].code(), -999);
    EXPECT_EQ(observer.messages()[0].origin(), "VeskMarchingCubes");
    // This failure reaches the observer but not the filter's own list, so a caller without an
    // observer has just the condition -999 to go by. Its origin is the class name, where the check
    // messages use the human label.
    EXPECT_TRUE(filter->pipelineMessages().empty());
  }
}

}  // namespace
