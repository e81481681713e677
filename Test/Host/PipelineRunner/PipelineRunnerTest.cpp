#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using testsupport::ProgramResult;
using testsupport::TemporaryDirectory;

const std::string Runner = PIPELINE_RUNNER_PATH;
const std::string ProbePlugins = VELMORA_TEST_PLUGIN_DIR;
const std::string BuildPlugins = VELMORA_PLUGIN_DIR;

// Passes no plug-in folder of its own, so the program uses its default one unless the caller adds
// --plugins.
ProgramResult runHost(std::vector<std::string> arguments) {
  return testsupport::runProgram(Runner, arguments);
}

ProgramResult runProbe(std::vector<std::string> arguments) {
  // The folder goes in front, so the caller's arguments keep their order behind it. A caller may
  // still pass a second --plugins, as the MissingPluginFolder case does, and the missing folder is
  // then reported.
  arguments.insert(arguments.begin(), {"--plugins", ProbePlugins});
  return runHost(arguments);
}

// The host on the probe through env(1): the environment changes (-u NAME, NAME=value) first.
ProgramResult runProbeIn(std::vector<std::string> environment,
                         const std::vector<std::string>& arguments) {
  environment.insert(environment.end(), {Runner, "--plugins", ProbePlugins});
  environment.insert(environment.end(), arguments.begin(), arguments.end());
  return testsupport::runProgram("/usr/bin/env", environment);
}

std::string makeVoxels(const std::string& path) {
  const ProgramResult made =
      testsupport::runProgram(MAKE_SAMPLE_VOXEL_FILE_PATH, {path, "--size", "6", "--grains", "4"});
  EXPECT_EQ(0, made.exitStatus) << made.output;
  return path;
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A successful run whose output holds every part.
void expectSuccessWith(const ProgramResult& result, const std::vector<std::string>& parts) {
  // ASSERT_EQ returns from this helper only. After a failed run the parts are not searched, but
  // the calling test carries on with its next statement.
  ASSERT_EQ(0, result.exitStatus) << result.output;
  for (const std::string& part : parts) {
    EXPECT_TRUE(contains(result.output, part)) << part << "\n" << result.output;
  }
}

bool tessaroBuilt() { return testsupport::fileExists(BuildPlugins + "/libTessaro.so"); }

// The lines of text that start with two blanks: the --verbose parameter echo.
std::vector<std::string> parameterEcho(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack a newline; it then ends where the text ends, and start moves past the
    // size below, which ends the loop.
    if (end == std::string::npos) {
      end = text.size();
    }
    const std::string line = text.substr(start, end - start);
    // rfind with position 0 can match only at the start, so it is a prefix test. Both conditions
    // are needed: "  Count = 0" is kept, while "ProbeFilter: 50%" and indented lines without " = "
    // are left out.
    if (line.rfind("  ", 0) == 0 && contains(line, " = ")) {
      lines.push_back(line);
    }
    start = end + 1;
  }
  return lines;
}

TEST(PipelineRunnerTest, ListShowsEveryFilterWithItsPluginAndParameters) {
  // The "\n" at the end of a part pins the end of the line, so "ProbeFilter\n" is not satisfied by
  // a longer name that merely begins the same way.
  expectSuccessWith(runProbe({"--list"}),
                    {"ProbeFilter\n", "plug-in: Probe\n", "group: Custom_Filters\n",
                     "label: Probe Filter\n", "Count: label \"Count\", integer, default \"3\"",
                     "Scale: label \"Scale\", float, default \"0.25\"",
                     "InputFile: label \"Input File\", input file, default \"\"",
                     "Enabled: label \"Enabled\", check box, default \"true\""});
}

TEST(PipelineRunnerTest, ListOfTheBuildsPluginFolderNamesTheMesher) {
  if (!tessaroBuilt()) {
    GTEST_SKIP() << "libTessaro.so is not built";
  }
  // GrainIdsArrayName is listed as a widget property without a label, unlike the parameters above
  // it. The saved-mesher test shows the consequence: pipeline files refuse that name.
  expectSuccessWith(runHost({"--list"}),  // the default folder beside bin/
                    {"VeskMarchingCubes\n", "plug-in: Surface Meshing Debug\n",
                     "group: Surface_Meshing\n", "label: Marching Cubes (Slice at a time)\n",
                     "VtkOutputFile: label \"Vtk PolyData Output File\", output file",
                     "WriteSTLFile: label \"Write STL Files\", check box",
                     "GrainIdsArrayName: widget property, default \"GrainIds\""});
}

TEST(PipelineRunnerTest, SavedMesherPipelineRunsTheSameConfiguredMesher) {
  if (!tessaroBuilt()) {
    GTEST_SKIP() << "libTessaro.so is not built";
  }
  TemporaryDirectory folder;
  const std::string voxels = folder.file("sample.h5voxel");
  ASSERT_EQ(0, testsupport::runProgram(MAKE_SAMPLE_VOXEL_FILE_PATH,
                                       {voxels, "--size", "5", "--grains", "3"})
                   .exitStatus);
  const std::string ini = folder.file("mesher.ini");
  const std::vector<std::string> keyValue = {"--input",
                                             voxels,
                                             "--verbose",
                                             "VeskMarchingCubes",
                                             "VtkOutputFile=" + folder.file("m.vtk"),
                                             "WriteSTLFile=0",
                                             "StlOutputDirectory=" + folder.path(),
                                             "StlFilePrefix=p_",
                                             "WriteBinaryVTKFiles=true",
                                             "DeleteTempFiles=1"};
  const ProgramResult direct = runHost(keyValue);
  // The mesh is read and its file removed before the pipeline run, which writes to the same path.
  // The comparison further down can therefore only see what the second run produced.
  const std::string directMesh = testsupport::readFile(folder.file("m.vtk"));
  std::filesystem::remove(folder.file("m.vtk"));
  // Drops --input and its path. Saving runs no filter and needs no data, and the pipeline run
  // names the input again on its own command line.
  std::vector<std::string> save(keyValue.begin() + 2, keyValue.end());
  save.insert(save.end(), {"--save-pipeline", ini});
  ASSERT_EQ(0, runHost(save).exitStatus);
  const ProgramResult saved = runHost({"--input", voxels, "--verbose", "--pipeline", ini});
  // The two runs have to agree with each other; that the mesher wrote something is checked
  // separately, by directMesh not being empty.
  EXPECT_EQ(direct.exitStatus, saved.exitStatus) << direct.output << saved.output;
  const std::vector<std::string> echo = parameterEcho(direct.output);
  // The six assignments above give seven lines, so the echo also covers a parameter that was not
  // assigned.
  EXPECT_EQ(7u, echo.size()) << direct.output;
  EXPECT_EQ(echo, parameterEcho(saved.output));
  EXPECT_TRUE(contains(direct.output, "  StlFilePrefix = p_\n")) << direct.output;
  // Switches are echoed as 0 or 1 however they were written: the argument said "true".
  EXPECT_TRUE(contains(direct.output, "  WriteBinaryVTKFiles = 1\n")) << direct.output;
  EXPECT_FALSE(directMesh.empty());
  EXPECT_EQ(directMesh, testsupport::readFile(folder.file("m.vtk")));

  // The array name is no saved setting: a template would drop it, a pipeline would ignore it.
  save.push_back("GrainIdsArrayName=Ids");
  const ProgramResult dropped = runHost(save);
  EXPECT_EQ(1, dropped.exitStatus);
  EXPECT_TRUE(contains(dropped.output, "'GrainIdsArrayName' is not kept in pipeline files"))
      << dropped.output;
  // An INI key belongs to the group header above it, so a line added at the end becomes part of
  // the last group, here the mesher's.
  testsupport::writeFile(ini, testsupport::readFile(ini) + "GrainIdsArrayName=Ids\n");
  const ProgramResult ignored = runHost({"--input", voxels, "--pipeline", ini});
  EXPECT_EQ(1, ignored.exitStatus);
  EXPECT_TRUE(contains(ignored.output, "'GrainIdsArrayName' is not read from pipeline files"))
      << ignored.output;
}

TEST(PipelineRunnerTest, KeyValueFormConfiguresAndRunsTheFilter) {
  TemporaryDirectory folder;
  const std::string out = folder.file("probe.txt");
  // The texts are picked so that parsing shows. Only the first "=" separates key from value, so
  // Label becomes "a b=c"; "-0" is read as the integer 0, and "1.5e-3" comes back as 0.0015.
  const ProgramResult result =
      runProbe({"--verbose", "ProbeFilter", "Label=a b=c", "Count=-0", "Scale=1.5e-3",
                "Enabled=false", "InputFile=/in", "OutputFile=" + out});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  // No --input was given, hence zero cells and dimensions. The probe leaves its own OutputFile out
  // of the text, although the echo below lists it.
  EXPECT_EQ(
      "Label=a b=c\nCount=0\nScale=0.0015\nInputFile=/in\nEnabled=0\nCells=0\n"
      "Dimensions=0 0 0\n",
      testsupport::readFile(out));
  const std::vector<std::string> echo = {"  Label = a b=c",       "  Count = 0",
                                         "  Scale = 0.0015",      "  InputFile = /in",
                                         "  OutputFile = " + out, "  Enabled = 0"};
  // Comparing whole vectors also fixes the order of the lines and rules out extra ones.
  EXPECT_EQ(echo, parameterEcho(result.output));
  // Observer messages, one line each.
  EXPECT_TRUE(contains(result.output, "ProbeFilter: 50%\n")) << result.output;
  EXPECT_TRUE(contains(result.output, "ProbeFilter: Status: Probe Complete (code 0)\n"));
}

TEST(PipelineRunnerTest, SavedPipelineRunsTheSameConfiguredFilter) {
  TemporaryDirectory folder;
  const std::string direct = folder.file("direct.txt");
  const std::string ini = folder.file("pipeline.ini");
  const std::vector<std::string> assignments = {"Label=saved", "Count=12", "Scale=0.1", "Enabled=0",
                                                "InputFile=/x y/z"};
  std::vector<std::string> keyValue = {"--verbose", "ProbeFilter"};
  keyValue.insert(keyValue.end(), assignments.begin(), assignments.end());
  keyValue.push_back("OutputFile=" + direct);
  const ProgramResult first = runProbe(keyValue);
  ASSERT_EQ(0, first.exitStatus) << first.output;

  // The complete command of the first run is kept and only extended, so the file describes exactly
  // the filter that ran before.
  std::vector<std::string> save = keyValue;
  save.push_back("--save-pipeline");
  save.push_back(ini);
  const ProgramResult saved = runProbe(save);
  ASSERT_EQ(0, saved.exitStatus) << saved.output;
  EXPECT_TRUE(contains(testsupport::readFile(ini), "[1]"));
  EXPECT_TRUE(contains(testsupport::readFile(ini), "Filter_Name=ProbeFilter"));
  // OutputFile is saved along with the rest, so the pipeline run writes to this same path. The
  // first run's bytes have to be read before the file is removed.
  const std::string directBytes = testsupport::readFile(direct);
  std::filesystem::remove(direct);  // saving runs nothing; the pipeline run writes it anew

  const ProgramResult second = runProbe({"--verbose", "--pipeline", ini});
  ASSERT_EQ(0, second.exitStatus) << second.output;
  EXPECT_EQ(parameterEcho(first.output), parameterEcho(second.output));
  EXPECT_EQ(directBytes, testsupport::readFile(direct));
}

TEST(PipelineRunnerTest, PipelineGroupsRunInNumberOrderAndStopAtTheFirstFailure) {
  TemporaryDirectory folder;
  const std::string ini = folder.file("pipeline.ini");
  // Builds the text of one group. The label doubles as the name of the output file, so the
  // presence of that file tells whether the group ran. A negative count makes the probe fail with
  // that number as its code. Enabled is written out because a missing switch would be loaded as
  // unchecked.
  const auto group = [&folder](int number, const std::string& label, int count) {
    return "[" + std::to_string(number) + "]\nFilter_Name=ProbeFilter\nLabel=" + label +
           "\nCount=" + std::to_string(count) + "\nOutputFile=" + folder.file(label + ".txt") +
           "\nEnabled=true\n";
  };
  // The groups stand in the file as 10, 2, 3 and are expected to run as 2, 3, 10. Sorting the
  // names as text would put "10" first, and keeping the file order would as well.
  testsupport::writeFile(ini, group(10, "third", 1) + group(2, "first", 1) + group(3, "second", 1));
  ProgramResult result = runProbe({"--verbose", "--pipeline", ini});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  const size_t first = result.output.find("Label = first");
  const size_t second = result.output.find("Label = second");
  const size_t third = result.output.find("Label = third");
  // find gives npos, the largest size_t, for a missing text. With third known to be found and
  // first < second < third required below, the other two are proved present as well.
  ASSERT_NE(std::string::npos, third) << result.output;
  EXPECT_LT(first, second);
  EXPECT_LT(second, third);
  // Keys missing from a group: paths empty, boxes unchecked, line-edit-only values as they were.
  EXPECT_TRUE(contains(testsupport::readFile(folder.file("first.txt")), "Scale=0.25\n"));

  // Left over from the run before; it has to go, or the check that the third group did not run
  // would find the old file.
  std::filesystem::remove(folder.file("third.txt"));
  // The middle group fails with -4, so the third group must never start.
  testsupport::writeFile(ini, group(1, "first", 1) + group(2, "second", -4) + group(3, "third", 1));
  result = runProbe({"--pipeline", ini});
  EXPECT_EQ(1, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(result.output, "ProbeFilter: Error: Count asks for a failure (code -4)"));
  EXPECT_TRUE(contains(result.output, "error condition -4"));
  EXPECT_FALSE(testsupport::fileExists(folder.file("third.txt")));

  // A filter is checked once the ones before it have run: the first runs though the second,
  // which lacks its output file, fails its Preflight.
  std::filesystem::remove(folder.file("first.txt"));
  testsupport::writeFile(ini, group(1, "first", 1) + "[2]\nFilter_Name=ProbeFilter\n");
  result = runProbe({"--pipeline", ini});
  EXPECT_EQ(1, result.exitStatus) << result.output;
  EXPECT_TRUE(testsupport::fileExists(folder.file("first.txt"))) << result.output;
  // The second group has no OutputFile key, which leaves the path empty, and the probe's Preflight
  // answers that with -10.
  EXPECT_TRUE(contains(result.output, "ProbeFilter Preflight ended with error condition -10"));
}

TEST(PipelineRunnerTest, PipelineConvertsTheMeshItsMesherWrote) {
  if (!testsupport::fileExists(BuildPlugins + "/libVorlund.so")) {
    GTEST_SKIP() << "libVorlund.so is not built";
  }
  TemporaryDirectory folder;
  const std::string voxels = folder.file("wrapped.h5voxel");
  ASSERT_EQ(0, testsupport::runProgram(MAKE_SAMPLE_VOXEL_FILE_PATH,
                                       {voxels, "--size", "6", "--grains", "3", "--wrapper"})
                   .exitStatus);
  const std::string nodes = folder.file("nodes.txt");
  const std::string triangles = folder.file("triangles.txt");
  const std::string ini = folder.file("mesh-and-convert.ini");
  // The second group reads the node and triangle files that the first one writes. They do not
  // exist when the program starts, so the pipeline can work only if each filter is checked after
  // the ones before it have run.
  testsupport::writeFile(
      ini, "[1]\nFilter_Name=ZarnSurfaceMeshing2Filter\nOutputNodesFile=" + nodes +
               "\nOutputEdgesFile=" + folder.file("edges.txt") + "\nOutputTrianglesFile=" +
               triangles + "\n[2]\nFilter_Name=ZarnNodesTrianglesToStl\nNodesFile=" + nodes +
               "\nTrianglesFile=" + triangles + "\nOutputStlDirectory=" + folder.file("stl") +
               "\nOutputStlPrefix=g_\n");
  const ProgramResult result = runHost({"--input", voxels, "--pipeline", ini});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  // Nothing in the test creates the stl folder, so its presence is also the work of the run. The
  // file name starts with the prefix given in the second group.
  EXPECT_TRUE(testsupport::fileExists(folder.file("stl/g_1.stl"))) << result.output;
}

TEST(PipelineRunnerTest, InputFileReachesTheFilterAsItsDataContainer) {
  TemporaryDirectory folder;
  const std::string voxels = folder.file("sample.h5voxel");
  const ProgramResult made = testsupport::runProgram(MAKE_SAMPLE_VOXEL_FILE_PATH,
                                                     {voxels, "--size", "6", "--grains", "4"});
  ASSERT_EQ(0, made.exitStatus) << made.output;
  const std::string out = folder.file("probe.txt");
  // There is no --verbose here, yet the reader's status message is expected below: observer
  // messages are printed without that option.
  const ProgramResult result = runProbe({"--input", voxels, "ProbeFilter", "OutputFile=" + out});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  const std::string written = testsupport::readFile(out);
  EXPECT_TRUE(contains(written, "Dimensions=6 6 6\n")) << written;
  // Without input the probe writes "Cells=0" and "Dimensions=0 0 0", so the two checks together
  // show that the voxel data reached the filter.
  EXPECT_FALSE(contains(written, "Cells=0\n")) << written;
  EXPECT_TRUE(contains(result.output, "DataContainerReader: Status: Complete (code 0)"))
      << result.output;
}

struct FailureCase {
  const char* name;
  std::vector<std::string> arguments;  // after --plugins <probe folder>
  const char* expected;                // a part of the output
};

// googletest finds this overload through the namespace of FailureCase, so the two must stay
// together. Failure messages then show the case name instead of the raw bytes of the struct.
void PrintTo(const FailureCase& failure, std::ostream* out) { *out << failure.name; }

class PipelineRunnerFailure : public ::testing::TestWithParam<FailureCase> {};

// Files of every failure case's scratch folder. A failed run leaves each as it was and adds
// nothing but what a filter that ran wrote (the probe's out.txt).
const std::vector<std::pair<std::string, std::string>> FailureFixtures = {
    {"groups.ini", "[first]\nFilter_Name=ProbeFilter\n"},
    {"empty.ini", ""},
    {"unknown.ini", "[1]\nFilter_Name=NoSuchFilter\n"},
    {"badkey.ini", "[1]\nFilter_Name=ProbeFilter\nCont=2\n"},
    {"badvalue.ini", "[1]\nFilter_Name=ProbeFilter\nCount=two\n"},
    {"list.ini", "[1]\nFilter_Name=ProbeFilter\nLabel=a,b\n"},
    {"comma.ini", "[1]\nFilter_Name=ProbeFilter\nScale=0,5\n"},
    {"lowercase.ini", "[1]\nfilter_name=ProbeFilter\n"},
    {"garbage.ini", "[1]\nFilter_Name=ProbeFilter\nScale=@Variant(garbage)\n"},
    {"latin1.ini", "[1]\nFilter_Name=ProbeFilter\nLabel=\xfc\n"},
    {"three.ini",
     "[1]\nFilter_Name=ProbeFilter\n[2]\nFilter_Name=ProbeFilter\n[3]\nFilter_Name=ProbeFilter\n"},
    {"plain.txt", "a note\n"},
    {"voxels.h5voxel", std::string("\x89HDF\r\n\x1a\n\0\0\0\0\0\x08\x08\0", 16)},
    {"broken.h5voxel", "not HDF5"},
    {"emptydir/", ""}};

TEST_P(PipelineRunnerFailure, ExitsWithOneAndSaysWhy) {
  TemporaryDirectory folder;
  // "@" stands for the test's scratch folder.
  const auto inFolder = [&folder](std::string text) {
    const size_t at = text.find('@');
    return at == std::string::npos ? text : text.replace(at, 1, folder.path());
  };
  std::vector<std::string> arguments;
  for (const std::string& argument : GetParam().arguments) {
    arguments.push_back(inFolder(argument));
  }
  std::vector<std::string> names = {"out.txt"};
  for (const auto& [name, bytes] : FailureFixtures) {
    if (name.back() == '/') {
      std::filesystem::create_directory(folder.file(name));
    } else {
      testsupport::writeFile(folder.file(name), bytes);
    }
    names.push_back(name.back() == '/' ? name.substr(0, name.size() - 1) : name);
  }
  const ProgramResult result = runProbe(arguments);
  EXPECT_EQ(1, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(result.output, inFolder(GetParam().expected))) << result.output;
  for (const std::string& entry : testsupport::folderEntries(folder.path())) {
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), entry)) << entry << " was added";
  }
  for (const auto& [name, bytes] : FailureFixtures) {
    if (name.back() != '/') {
      EXPECT_EQ(bytes, testsupport::readFile(folder.file(name))) << name;
    }
  }
}

// A folder of programs and no plug-in, like the build's bin/.
const std::string ProgramFolder = std::filesystem::path(Runner).parent_path().string();

INSTANTIATE_TEST_SUITE_P(
    Cases, PipelineRunnerFailure,
    ::testing::Values(
        FailureCase{"NoMode", {}, "give exactly one of"},
        FailureCase{"TwoModes", {"--list", "ProbeFilter"}, "give exactly one of"},
        FailureCase{"UnknownOption", {"--lst"}, "unknown option '--lst'"},
        FailureCase{"OptionWithoutValue", {"ProbeFilter", "--input"}, "--input needs a value"},
        FailureCase{"UnknownFilter", {"NoSuchFilter"}, "unknown filter 'NoSuchFilter'"},
        FailureCase{"UnknownKey", {"ProbeFilter", "Cont=2"}, "unknown parameter 'Cont'"},
        FailureCase{"BaseClassProperty", {"ProbeFilter", "title=x"}, "unknown parameter 'title'"},
        FailureCase{"NotKeyValue", {"ProbeFilter", "Count"}, "'Count' is not Key=Value"},
        FailureCase{"IntegerText", {"ProbeFilter", "Count=1.5"}, "parameter 'Count'"},
        FailureCase{"IntegerRange", {"ProbeFilter", "Count=4294967296"}, "parameter 'Count'"},
        FailureCase{"CommaDecimal", {"ProbeFilter", "Scale=0,5"}, "parameter 'Scale'"},
        FailureCase{"NotFinite", {"ProbeFilter", "Scale=inf"}, "parameter 'Scale'"},
        FailureCase{"SwitchWord", {"ProbeFilter", "Enabled=yes"}, "expects 0, 1, true or false"},
        FailureCase{"PreflightFails", {"ProbeFilter"}, "Probe Filter needs the output file set"},
        FailureCase{"FilterFails",
                    {"ProbeFilter", "Count=-3", "OutputFile=@/out.txt"},
                    "ProbeFilter execute ended with error condition -3"},
        FailureCase{"UnreadableInput",
                    {"--input", "@/broken.h5voxel", "ProbeFilter", "OutputFile=@/out.txt"},
                    "Cannot read the input file"},
        FailureCase{"MissingInput",
                    {"--input", "@/missing.h5voxel", "ProbeFilter", "OutputFile=@/out.txt"},
                    "Cannot read the input file"},
        FailureCase{"OutputIsTheInput",
                    {"--input", "@/voxels.h5voxel", "ProbeFilter", "OutputFile=@/voxels.h5voxel"},
                    "ProbeFilter OutputFile '@/voxels.h5voxel' is the same file as --input"},
        FailureCase{"OutputIsTheInputByAnotherName",
                    {"--input", "@/voxels.h5voxel", "ProbeFilter",
                     "OutputFile=@/emptydir/../voxels.h5voxel"},
                    "an output may not replace an input"},
        FailureCase{"MissingPipeline", {"--pipeline", "@/missing.ini"}, "cannot read the pipeline"},
        FailureCase{"PipelineGroupName", {"--pipeline", "@/groups.ini"}, "group 'first'"},
        FailureCase{"EmptyPipeline", {"--pipeline", "@/empty.ini"}, "holds no filter groups"},
        FailureCase{"PipelineFilter", {"--pipeline", "@/unknown.ini"}, "unknown filter"},
        FailureCase{"PipelineKey", {"--pipeline", "@/badkey.ini"}, "unknown parameter 'Cont'"},
        FailureCase{"PipelineValue", {"--pipeline", "@/badvalue.ini"}, "parameter 'Count'"},
        FailureCase{"PipelineList", {"--pipeline", "@/list.ini"}, "'Label' holds a list"},
        FailureCase{"NoFilterMade", {"ProbeNoFilter"}, "'ProbeNoFilter' makes no filter"},
        FailureCase{"UnwritableSave",
                    {"ProbeFilter", "--save-pipeline", "@/empty.ini/p.ini"},
                    "cannot write the pipeline file"},
        FailureCase{"MissingPluginFolder", {"--plugins", "@/none", "--list"}, "plug-in folder"},
        FailureCase{"PluginFolderWithoutPlugins",
                    {"--plugins", "@/emptydir", "--list"},
                    "No Velmora plug-in found in the plug-in folder '@/emptydir'"},
        FailureCase{"PluginFolderOfPrograms",
                    {"--plugins", ProgramFolder, "ProbeFilter"},
                    "No Velmora plug-in found in the plug-in folder"},
        FailureCase{"SaveOverAPlainFile",
                    {"ProbeFilter", "--save-pipeline", "@/plain.txt"},
                    "'@/plain.txt': it exists and is not a pipeline file"},
        FailureCase{"SaveOverAVoxelFile",
                    {"ProbeFilter", "--save-pipeline", "@/voxels.h5voxel"},
                    "is not a pipeline file (line 1 is not UTF-8 text)"},
        FailureCase{"SaveOverAnEmptyFile",
                    {"ProbeFilter", "--save-pipeline", "@/empty.ini"},
                    "holds no filter groups"},
        FailureCase{"SaveOverALongerPipeline",
                    {"ProbeFilter", "--save-pipeline", "@/three.ini"},
                    "it holds a pipeline of 3 filters"},
        FailureCase{"SaveOverAFolder",
                    {"ProbeFilter", "--save-pipeline", "@/emptydir"},
                    "it is a directory"},
        FailureCase{"SaveTwice",
                    {"ProbeFilter", "--save-pipeline", "@/a.ini", "--save-pipeline", "@/b.ini"},
                    "give --save-pipeline once"},
        FailureCase{"SaveWithAMissingInput",
                    {"--input", "@/missing.h5voxel", "ProbeFilter", "--save-pipeline", "@/new.ini"},
                    "Cannot read the input file '@/missing.h5voxel'"},
        FailureCase{"SaveWithAnUnreadableInput",
                    {"--input", "@/broken.h5voxel", "ProbeFilter", "--save-pipeline", "@/new.ini"},
                    "Cannot read the input file"},
        FailureCase{"BelowFloatRange",
                    {"ProbeFilter", "Scale=1e-50"},
                    "'Scale' holds '1e-50', which is out of range for a float"},
        FailureCase{"BeyondFloatRange", {"ProbeFilter", "Scale=-1e39"}, "out of range for a float"},
        FailureCase{"BeyondIntegerRange", {"ProbeFilter", "Count=+2147483648"}, "out of range"},
        FailureCase{"TwoSigns", {"ProbeFilter", "Count=+-2"}, "expects a whole number"},
        FailureCase{"KeyInOtherCase",
                    {"ProbeFilter", "count=2"},
                    "unknown parameter 'count' (keys are case-sensitive: 'Count')"},
        FailureCase{"ValueNotUtf8",
                    {"ProbeFilter", "OutputFile=@/out\xe9.txt"},
                    "the value of 'OutputFile' is not UTF-8 text"},
        FailureCase{"PipelineCommaDecimal",
                    {"--pipeline", "@/comma.ini"},
                    "'Scale' expects a finite number with '.' as decimal point, not '0,5'"},
        FailureCase{"PipelineLowerCaseFilterName",
                    {"--pipeline", "@/lowercase.ini"},
                    "group 1 has no Filter_Name (keys are case-sensitive; it has 'filter_name')"},
        FailureCase{"PipelineUnreadableValue",
                    {"--pipeline", "@/garbage.ini"},
                    "parameter 'Scale' holds a value that cannot be read"},
        FailureCase{"PipelineNotUtf8", {"--pipeline", "@/latin1.ini"}, "line 3 is not UTF-8 text"},
        FailureCase{"PipelineIsAVoxelFile",
                    {"--pipeline", "@/voxels.h5voxel"},
                    "cannot read the pipeline file"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(PipelineRunnerTest, SaveReplacesAPipelineOfOneFilterThroughARename) {
  TemporaryDirectory folder;
  const std::string voxels = makeVoxels(folder.file("v.h5voxel"));
  const std::string ini = folder.file("p.ini");
  testsupport::writeFile(ini, "[1]\nFilter_Name=ProbeFilter\nLabel=old\n");
  ASSERT_EQ(0, ::chmod(ini.c_str(), 0640));
  const ProgramResult saved =
      runProbe({"--input", voxels, "ProbeFilter", "Label=new", "--save-pipeline", ini});
  ASSERT_EQ(0, saved.exitStatus) << saved.output;
  const std::string bytes = testsupport::readFile(ini);
  EXPECT_TRUE(contains(bytes, "[1]\n")) << bytes;
  EXPECT_TRUE(contains(bytes, "Label=new\n")) << bytes;
  struct stat status;
  ASSERT_EQ(0, ::stat(ini.c_str(), &status));
  EXPECT_EQ(0640u, status.st_mode & 0777u);
  // No temporary file is left beside it.
  EXPECT_EQ((std::vector<std::string>{"p.ini", "v.h5voxel"}),
            testsupport::folderEntries(folder.path()));
}

TEST(PipelineRunnerTest, PipelineFilesAreUtf8Text) {
  TemporaryDirectory folder;
  const std::string out = folder.file("gr\u00fcn.txt");
  const std::string written = folder.file("written.ini");
  testsupport::writeFile(written,
                         "[1]\nFilter_Name=ProbeFilter\nLabel=gr\u00fcn\nOutputFile=" + out + "\n");
  ProgramResult result = runProbe({"--pipeline", written});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(testsupport::readFile(out), "Label=gr\u00fcn\n")) << result.output;

  const std::string saved = folder.file("saved.ini");
  result =
      runProbe({"ProbeFilter", "Label=gr\u00fcn", "OutputFile=" + out, "--save-pipeline", saved});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  const std::string bytes = testsupport::readFile(saved);
  EXPECT_TRUE(contains(bytes, "Label=gr\u00fcn\n")) << bytes;
  EXPECT_TRUE(contains(bytes, "OutputFile=" + out + "\n")) << bytes;
}

TEST(PipelineRunnerTest, PathsStayTheBytesTheSystemGave) {
  TemporaryDirectory folder;
  const std::string voxels = folder.file("in\xe9.h5voxel");
  std::filesystem::rename(makeVoxels(folder.file("v.h5voxel")), voxels);
  const std::string out = folder.file("probe.txt");
  ProgramResult result = runProbe({"--input", voxels, "ProbeFilter", "OutputFile=" + out});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(testsupport::readFile(out), "Dimensions=6 6 6\n"));

  std::filesystem::create_directory(folder.file("d\xe9"));
  const std::string ini = folder.file("d\xe9/p\xe9.ini");
  result = runProbe({"ProbeFilter", "Label=bytes", "OutputFile=" + out, "--save-pipeline", ini});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  EXPECT_EQ(std::vector<std::string>{"p\xe9.ini"},
            testsupport::folderEntries(folder.file("d\xe9")));
  result = runProbe({"--input", voxels, "--pipeline", ini});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(testsupport::readFile(out), "Label=bytes\n"));
}

TEST(PipelineRunnerTest, NoLineOfQtsOwnReachesTheTerminal) {
  TemporaryDirectory folder;
  const std::string out = folder.file("probe.txt");
  // As tests often run (as root without XDG_RUNTIME_DIR), and with platforms that cannot start
  // without a display.
  for (const std::string platform :
       {"QT_QPA_PLATFORM=", "QT_QPA_PLATFORM=xcb", "QT_QPA_PLATFORM=wayland"}) {
    const ProgramResult result =
        runProbeIn({"-u", "XDG_RUNTIME_DIR", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", platform},
                   {"ProbeFilter", "OutputFile=" + out});
    EXPECT_EQ(0, result.exitStatus) << platform;
    EXPECT_EQ("ProbeFilter: 50%\nProbeFilter: Status: Probe Complete (code 0)\n", result.output)
        << platform;
  }
  // A value Qt cannot make says so through the host alone; --verbose shows Qt's own line.
  const std::string ini = folder.file("garbage.ini");
  testsupport::writeFile(ini, "[1]\nFilter_Name=ProbeFilter\nScale=@Variant(garbage)\n");
  ProgramResult result = runProbeIn({"-u", "XDG_RUNTIME_DIR"}, {"--pipeline", ini});
  EXPECT_EQ(
      "PipelineRunner: pipeline group 1: parameter 'Scale' holds a value that cannot be read\n",
      result.output);
  result = runProbe({"--verbose", "--pipeline", ini});
  EXPECT_TRUE(contains(result.output, "Qt: Trying to construct an instance of an invalid type"))
      << result.output;
}

TEST(PipelineRunnerTest, KeysAGroupLacksAreNamedWithTheirValuesBeforeTheRun) {
  TemporaryDirectory folder;
  const std::string out = folder.file("probe.txt");
  const std::string ini = folder.file("sparse.ini");
  testsupport::writeFile(ini, "[1]\nFilter_Name=ProbeFilter\nLabel=x\nOutputFile=" + out + "\n");
  const ProgramResult result = runProbe({"--pipeline", ini});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  const size_t run = result.output.find("ProbeFilter: 50%");
  for (const std::string said :
       {"'Count'; it takes the value 3", "'Scale'; it takes the value 0.25",
        "'InputFile'; it takes an empty value", "'Enabled'; it takes the value 0"}) {
    const size_t at = result.output.find("pipeline group 1 (ProbeFilter) has no key " + said);
    EXPECT_LT(at, run) << said << "\n" << result.output;
  }
  EXPECT_FALSE(contains(result.output, "no key 'Label'")) << result.output;
  // The values said are the values the filter ran with.
  const std::string written = testsupport::readFile(out);
  EXPECT_TRUE(contains(written, "Count=3\nScale=0.25\nInputFile=\nEnabled=0\n")) << written;

  if (tessaroBuilt()) {
    testsupport::writeFile(ini, "[1]\nFilter_Name=VeskMarchingCubes\nVtkOutputFile=" +
                                    folder.file("m.vtk") + "\nWriteSTLFile=0\n");
    const ProgramResult mesher = runHost({"--pipeline", ini});
    for (const std::string key : {"DeleteTempFiles", "WriteConformalMesh"}) {
      EXPECT_TRUE(contains(mesher.output,
                           "(VeskMarchingCubes) has no key '" + key + "'; it takes the value 0"))
          << mesher.output;
    }
  }
}

TEST(PipelineRunnerTest, VerboseEchoShowsTheKeysAUserTypes) {
  if (!testsupport::fileExists(BuildPlugins + "/libPellisar.so")) {
    GTEST_SKIP() << "libPellisar.so is not built";
  }
  const ProgramResult result =
      runHost({"--verbose", "MFESurfaceSmoothingFilter", "NodeConstraints=0"});
  const std::vector<std::string> echo = parameterEcho(result.output);
  EXPECT_EQ(9u, echo.size()) << result.output;
  EXPECT_NE(echo.end(), std::find(echo.begin(), echo.end(), "  NodeConstraints = 0"))
      << result.output;
  EXPECT_FALSE(contains(result.output, "ConstrainNodes")) << result.output;
  // Every key echoed is one the command line takes, and gives the same echo.
  std::vector<std::string> again = {"--verbose", "MFESurfaceSmoothingFilter"};
  for (const std::string& line : echo) {
    const size_t equals = line.find(" = ");
    again.push_back(line.substr(2, equals - 2) + "=" + line.substr(equals + 3));
  }
  const ProgramResult retyped = runHost(again);
  EXPECT_FALSE(contains(retyped.output, "unknown parameter")) << retyped.output;
  EXPECT_EQ(echo, parameterEcho(retyped.output));
}

TEST(PipelineRunnerTest, ALeadingPlusSignIsTakenAsTheLineEditsTakeIt) {
  TemporaryDirectory folder;
  const std::string out = folder.file("probe.txt");
  ProgramResult result = runProbe({"ProbeFilter", "Count=+2", "Scale=+1", "OutputFile=" + out});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(testsupport::readFile(out), "Count=2\nScale=1\n"));

  const std::string ini = folder.file("plus.ini");
  testsupport::writeFile(
      ini, "[1]\nFilter_Name=ProbeFilter\nCount=+4\nScale=+0.5\nOutputFile=" + out + "\n");
  result = runProbe({"--pipeline", ini});
  ASSERT_EQ(0, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(testsupport::readFile(out), "Count=4\nScale=0.5\n"));
}

TEST(PipelineRunnerTest, AFilterRegisteredTwiceNamesBothLibraries) {
  TemporaryDirectory folder;
  std::filesystem::copy_file(ProbePlugins + "/libProbe.so", folder.file("libFirst.so"));
  std::filesystem::copy_file(ProbePlugins + "/libProbe.so", folder.file("libSecond.so"));
  const ProgramResult result = runHost({"--plugins", folder.path(), "--list"});
  EXPECT_EQ(0, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(
      result.output, "Filter 'ProbeFilter' of plug-in 'Probe' (" + folder.file("libFirst.so") +
                         ") is replaced by plug-in 'Probe' (" + folder.file("libSecond.so") + ")"))
      << result.output;
}

TEST(PipelineRunnerTest, ABrokenLibraryIsNamedAndTheOthersStillLoad) {
  TemporaryDirectory folder;
  // A working library is put beside the broken one, so the listing can show that loading goes on
  // after a failure.
  std::filesystem::copy_file(ProbePlugins + "/libProbe.so", folder.file("libProbe.so"));
  testsupport::writeFile(folder.file("libBroken.so"), "not a shared library");
  const ProgramResult result = runHost({"--plugins", folder.path(), "--list"});
  // A library that cannot be loaded is reported with its full path but does not turn the exit
  // status into a failure.
  EXPECT_EQ(0, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(result.output, "Cannot load plug-in '" + folder.file("libBroken.so") + "'"))
      << result.output;
  EXPECT_TRUE(contains(result.output, "plug-in: Probe\n")) << result.output;
}

TEST(PipelineRunnerTest, NumbersStayInTheCLocaleUnderACommaDecimalLocale) {
  // This call only finds out whether the locale is installed: setlocale gives null and changes
  // nothing if it is not. On success it has changed the test process itself, which is why "C" is
  // set again right after.
  if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
    GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (scripts/install-deps.sh --tests)";
  }
  std::setlocale(LC_ALL, "C");
  TemporaryDirectory folder;
  const std::string out = folder.file("probe.txt");
  const std::string ini = folder.file("pipeline.ini");
  // The program under test gets the locale from its environment: env sets LC_ALL and then starts
  // the runner. The first entry is the program to start and the rest are its arguments, hence the
  // begin() + 1 below.
  const std::vector<std::string> run = {"/usr/bin/env", "LC_ALL=de_DE.UTF-8", Runner,
                                        "--plugins",    ProbePlugins,         "--verbose"};
  std::vector<std::string> keyValue(run.begin() + 1, run.end());
  keyValue.insert(keyValue.end(), {"ProbeFilter", "Scale=2.5", "OutputFile=" + out});
  ProgramResult result = testsupport::runProgram(run[0], keyValue);
  ASSERT_EQ(0, result.exitStatus) << result.output;
  // In this locale the decimal sign is a comma, so formatting by locale would give "2,5", and
  // parsing by locale could not read "2.5" as intended.
  EXPECT_TRUE(contains(result.output, "  Scale = 2.5\n")) << result.output;
  EXPECT_TRUE(contains(testsupport::readFile(out), "Scale=2.5\n"));

  // The same arguments with the save option added write the file while the comma locale is active;
  // the run after it reads the file back under that locale, so both directions are covered.
  keyValue.insert(keyValue.end(), {"--save-pipeline", ini});
  ASSERT_EQ(0, testsupport::runProgram(run[0], keyValue).exitStatus);
  std::vector<std::string> pipeline(run.begin() + 1, run.end());
  pipeline.insert(pipeline.end(), {"--pipeline", ini});
  result = testsupport::runProgram(run[0], pipeline);
  ASSERT_EQ(0, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(result.output, "  Scale = 2.5\n")) << result.output;
  EXPECT_TRUE(contains(testsupport::readFile(out), "Scale=2.5\n"));
}

}  // namespace
