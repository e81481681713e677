/*
 * Runs the pipeline runner as a separate process and judges it by exit status, printed output and
 * the files it leaves behind. The Probe plug-in, whose filter writes its parameters to a text
 * file, serves for argument parsing, pipeline files, run order and failures, while the plug-ins of
 * the build folder serve for meshing and conversion and are skipped when their library is absent.
 * Several tests run a filter from Key=Value arguments, save the same arguments as a pipeline file,
 * run that file and expect equal results. Tests that write files do so in a scratch folder of
 * their own.
 */
#include <gtest/gtest.h>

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

TEST_P(PipelineRunnerFailure, ExitsWithOneAndSaysWhy) {
  TemporaryDirectory folder;
  std::vector<std::string> arguments;
  // Copied by value because the parameter is const and replace changes the string in place. Only
  // the first "@" of an argument is replaced.
  for (std::string argument : GetParam().arguments) {
    // "@" stands for the test's scratch folder.
    const size_t at = argument.find('@');
    arguments.push_back(at == std::string::npos ? argument
                                                : argument.replace(at, 1, folder.path()));
  }
  // Every case gets the whole set of files, whichever it uses. The names missing.ini,
  // missing.h5voxel and none must not be created here, since cases rely on their absence.
  testsupport::writeFile(folder.file("groups.ini"), "[first]\nFilter_Name=ProbeFilter\n");
  // Used in two ways: as a pipeline without groups, and in "@/empty.ini/p.ini" as a plain file
  // where a folder would be needed, which makes the save fail.
  testsupport::writeFile(folder.file("empty.ini"), "");
  testsupport::writeFile(folder.file("unknown.ini"), "[1]\nFilter_Name=NoSuchFilter\n");
  testsupport::writeFile(folder.file("badkey.ini"), "[1]\nFilter_Name=ProbeFilter\nCont=2\n");
  testsupport::writeFile(folder.file("badvalue.ini"), "[1]\nFilter_Name=ProbeFilter\nCount=two\n");
  // QSettings reads an unquoted comma as a list separator, so Label arrives as the two items "a"
  // and "b" instead of one text.
  testsupport::writeFile(folder.file("list.ini"), "[1]\nFilter_Name=ProbeFilter\nLabel=a,b\n");
  testsupport::writeFile(folder.file("broken.h5voxel"), "not HDF5");
  const ProgramResult result = runProbe(arguments);
  EXPECT_EQ(1, result.exitStatus) << result.output;
  EXPECT_TRUE(contains(result.output, GetParam().expected)) << result.output;
}

// Each row needs only a part of the expected output, so the wording around it may change. In
// IntegerRange, 4294967296 is 2 to the power 32: cut down to 32 bits it would become 0 and look
// valid, so the range has to be checked. BaseClassProperty names a property inherited from
// QGroupBox, which exists on the widget but is no filter parameter. The lambda at the end turns
// the case name into the test name, so names must be unique and hold only letters and digits.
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
        FailureCase{"MissingPluginFolder", {"--plugins", "@/none", "--list"}, "plug-in folder"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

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
