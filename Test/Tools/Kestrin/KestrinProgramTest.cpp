#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ArrayFixtures.h"
#include "FileCases.h"
#include "SyntheticPolycrystal.h"
#include "TestSupport.h"
#include "VelmoraLib/DataContainers/DataContainer.h"
#include "VoxelFile/VoxelFileWriter.h"

namespace Velmora {
namespace {

using testsupport::Alias;
using testsupport::NotAFile;
using testsupport::TemporaryDirectory;

const std::string kStartLine =
    "Starting Conversion of H5Voxel to VTK with Grain ID and IPF Colors\n";

const float kQuarter = static_cast<float>(M_PI / 4.0);
const float kHalf = static_cast<float>(M_PI / 2.0);
const float kMagic = static_cast<float>(std::atan(std::sqrt(2.0)));

// 7 x 3 x 1 voxels whose colours are known corners of the two standard triangles, with the
// background, a phase without a crystal structure and a phase of an unknown structure.
DataContainer::Pointer makeFixture() {
  DataContainer::Pointer container = DataContainer::make();
  container->setDimensions(7, 3, 1);
  container->setResolution(0.5f, 0.25f, 2.0f);
  container->setOrigin(3.0f, 4.0f, 5.0f);
  std::vector<int32_t> phases(21, 1);
  // Angles lie three to a voxel, so entry 3 * v + k is angle k of voxel v: 3 * 2 + 1 = 7 tilts
  // voxel 2 alone. Voxels of phase 1 left at zero rotation come out red.
  std::vector<float> euler(63, 0.0f);
  std::vector<int32_t> ids(21);
  for (int i = 0; i < 21; ++i) {
    ids[i] = i * 37 - 100;
  }
  phases[0] = 0;                                           // background: black
  euler[3 * 2 + 1] = kQuarter;                             // cubic [011]: green
  euler[3 * 3 + 1] = kMagic, euler[3 * 3 + 2] = kQuarter;  // cubic [111]: blue
  phases[4] = 2;                                           // hexagonal c axis: black
  phases[5] = 2, euler[3 * 5 + 1] = kHalf;                 // hexagonal prism: blue
  phases[6] = 3;                                           // structure 7: black
  phases[7] = 4;                                           // no structure entry: black
  container->addCellData("GrainIds", makeArray<int32_t>("GrainIds", ids));
  container->addCellData("Phases", makeArray<int32_t>("Phases", phases));
  container->addCellData("EulerAngles", makeArray<float>("EulerAngles", euler, 3));
  // The phase number is the index here: phase 1 finds 1 (cubic), 2 finds 0 (hexagonal) and 3 finds
  // 7, while phase 4 lies past the four entries.
  container->addEnsembleData("CrystalStructures",
                             makeArray<uint32_t>("CrystalStructures", {999, 1, 0, 7}));
  return container;
}

// The resolution turns into SPACING with six decimals, but the fixture's origin of 3, 4, 5 does
// not appear: ORIGIN is expected as zeros. The empty ninth line belongs to the header, and
// SamplePolycrystalReadsBack counts on it.
const char* const kFixtureHeader =
    "# vtk DataFile Version 2.0\n"
    "data set from Velmora\n"
    "ASCII\n"
    "DATASET STRUCTURED_POINTS\n"
    "DIMENSIONS 7 3 1\n"
    "ORIGIN 0.0 0.0 0.0\n"
    "SPACING 0.500000 0.250000 2.000000\n"
    "POINT_DATA 21\n"
    "\n";

// Lists the voxels in index order, 0 to 7 by hand and 8 to 20 as red. The weaker channels hold
// byte 38, and 38 / 255 prints as 0.149020.
std::string fixtureColours() {
  const std::string black = "0.000000 0.000000 0.000000\n";
  const std::string red = "1.000000 0.000000 0.000000\n";
  std::string text = "COLOR_SCALARS IPF_Colors 3\n";
  text += black + red + "0.149020 1.000000 0.149020\n" + "0.149020 0.149020 1.000000\n";
  text += black + "0.149020 0.149020 1.000000\n" + black + black;
  for (int i = 8; i < 21; ++i) {
    text += red;
  }
  return text;
}

// Twenty ids go on a line with a space after each, the last included, so the 21st id stands alone
// on a second line.
const char* const kFixtureIds =
    "SCALARS GrainIds int 1\n"
    "LOOKUP_TABLE default\n"
    "-100 -63 -26 11 48 85 122 159 196 233 270 307 344 381 418 455 492 529 566 603 \n"
    "640 \n";

// What one run leaves behind. vtkExists keeps a missing file apart from an empty one, since vtk is
// empty in both cases.
struct ConversionRun {
  testsupport::ProgramResult result;
  std::string vtk;
  bool vtkExists = false;
};

// Writes the container as in.h5voxel and converts it to out.vtk, which holds `earlier` before the
// run when that is given.
ConversionRun convert(const TemporaryDirectory& dir, const DataContainer& container,
                      const char* earlier = nullptr) {
  const std::string input = dir.file("in.h5voxel");
  EXPECT_GE(VoxelFileWriter::writeFile(input, container), 0);
  if (earlier != nullptr) {
    testsupport::writeFile(dir.file("out.vtk"), earlier);
  }
  ConversionRun run;
  run.result = testsupport::runProgram(KESTRIN_PATH, {input, dir.file("out.vtk")});
  run.vtkExists = testsupport::fileExists(dir.file("out.vtk"));
  if (run.vtkExists) {
    run.vtk = testsupport::readFile(dir.file("out.vtk"));
  }
  return run;
}

TEST(KestrinProgram, TooFewArgumentsPrintsUsage) {
  TemporaryDirectory dir;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{dir.file("in.h5voxel")}}) {
    const testsupport::ProgramResult result = testsupport::runProgram(KESTRIN_PATH, arguments);
    EXPECT_EQ(result.exitStatus, 1);
    EXPECT_EQ(result.output, kStartLine +
                                 "This program takes 2 arguments: Input .h5voxel file and output "
                                 "vtk file.\n");
  }
}

TEST(KestrinProgram, WholeFileOfTheFixture) {
  TemporaryDirectory dir;
  const ConversionRun run = convert(dir, *makeFixture());
  EXPECT_EQ(run.result.exitStatus, 0) << run.result.output;
  EXPECT_EQ(run.vtk, std::string(kFixtureHeader) + fixtureColours() + kFixtureIds);
  EXPECT_EQ(run.result.output, kStartLine + "Writing VTK file\nDone Converting\n");
}

// A colour input that is absent or of the wrong type does not fail the run: the status stays 0,
// the grain ids follow the header directly, and the writer's message appears between the two
// progress lines.
TEST(KestrinProgram, MissingColourInputsLeaveTheSectionOut) {
  struct Case {
    const char* name;
    void (*spoil)(DataContainer&);
    const char* message;
  };
  const Case cases[] = {
      {"no phases",
       [](DataContainer& c) {
         // Clearing removes all three cell arrays, so the two that should remain are taken from a
         // fresh fixture; only Phases is then missing.
         DataContainer::Pointer fresh = makeFixture();
         c.clearCellData();
         c.addCellData("GrainIds", fresh->getCellData("GrainIds"));
         c.addCellData("EulerAngles", fresh->getCellData("EulerAngles"));
       },
       "VoxelIPFColorScalarWriter<T>: Array Phases from the DataContainer class was not in the "
       "DataContainer\n"},
      {"no crystal structures", [](DataContainer& c) { c.clearEnsembleData(); },
       "VoxelIPFColorScalarWriter<T>: Array CrystalStructures from the DataContainer class was "
       "not in the DataContainer\n"},
      {"double angles",
       [](DataContainer& c) {
         // 63 doubles are the right count for 21 voxels, which leaves the element type as the one
         // thing to object to.
         c.addCellData("EulerAngles",
                       makeArray<double>("EulerAngles", std::vector<double>(63, 0.0), 3));
       },
       "VoxelIPFColorScalarWriter<T>: Array EulerAngles from the DataContainer class could not "
       "be cast to type float\n"},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    DataContainer::Pointer container = makeFixture();
    c.spoil(*container);
    const ConversionRun run = convert(dir, *container);
    EXPECT_EQ(run.result.exitStatus, 0) << c.name << "\n" << run.result.output;
    EXPECT_EQ(run.vtk, std::string(kFixtureHeader) + kFixtureIds) << c.name;
    // The writer's message is the one line added to the run's usual output.
    EXPECT_EQ(run.result.output,
              kStartLine + "Writing VTK file\n" + c.message + "Done Converting\n")
        << c.name;
  }
}

TEST(KestrinProgram, UnusableGrainIdsEndWithCondition300) {
  struct Case {
    const char* name;
    void (*spoil)(DataContainer&);
  };
  const Case cases[] = {
      {"no grain ids",
       [](DataContainer& c) {
         DataContainer::Pointer fresh = makeFixture();
         c.clearCellData();
         c.addCellData("Phases", fresh->getCellData("Phases"));
         c.addCellData("EulerAngles", fresh->getCellData("EulerAngles"));
       }},
      {"float grain ids",
       [](DataContainer& c) {
         c.addCellData("GrainIds", makeArray<float>("GrainIds", std::vector<float>(21, 1.0f)));
       }},
      {"short grain ids",
       [](DataContainer& c) {
         c.addCellData("GrainIds", makeArray<int32_t>("GrainIds", std::vector<int32_t>(20, 1)));
       }},
  };
  for (const Case& c : cases) {
    TemporaryDirectory dir;
    DataContainer::Pointer container = makeFixture();
    c.spoil(*container);
    const ConversionRun run = convert(dir, *container, "an earlier conversion");
    EXPECT_EQ(run.result.exitStatus, 1) << c.name;
    EXPECT_EQ(run.result.output, kStartLine + "Writing VTK file\nError Condition: -300\n")
        << c.name;
    // The header and colours written before the failure never reach the file's name.
    EXPECT_EQ(run.vtk, "an earlier conversion") << c.name;
    EXPECT_EQ(testsupport::folderEntries(dir.path()),
              (std::vector<std::string>{"in.h5voxel", "out.vtk"}))
        << c.name;
  }
}

// The input is read before any output is started: a read error ends the run without the "Writing
// VTK file" line and without an output file.
TEST(KestrinProgram, UnreadableInputEndsWithTheReaderCondition) {
  TemporaryDirectory dir;
  const std::string missing = dir.file("missing.h5voxel");
  const testsupport::ProgramResult result =
      testsupport::runProgram(KESTRIN_PATH, {missing, dir.file("out.vtk")});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output, kStartLine + "Error Condition: -1\n");
  EXPECT_FALSE(testsupport::fileExists(dir.file("out.vtk")));
}

TEST(KestrinProgram, UnopenableOutputNamesThePath) {
  TemporaryDirectory dir;
  const std::string input = dir.file("in.h5voxel");
  ASSERT_GE(VoxelFileWriter::writeFile(input, *makeFixture()), 0);
  const std::string output = dir.file("no/such/folder/out.vtk");
  const testsupport::ProgramResult result = testsupport::runProgram(KESTRIN_PATH, {input, output});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("'" + output + "'"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Done Converting"), std::string::npos);
}

#ifdef __linux__
// Opening /dev/full works on Linux, but writing to it reports a full device, so this test reaches
// the write errors that a bad path cannot.
TEST(KestrinProgram, FullDeviceIsAFailure) {
  TemporaryDirectory dir;
  const std::string input = dir.file("in.h5voxel");
  ASSERT_GE(VoxelFileWriter::writeFile(input, *makeFixture()), 0);
  if (!testsupport::fileExists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  const testsupport::ProgramResult result =
      testsupport::runProgram(KESTRIN_PATH, {input, "/dev/full"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("'/dev/full'"), std::string::npos) << result.output;
  EXPECT_EQ(result.output.find("Done Converting"), std::string::npos);
}
#endif

class KestrinSameFile : public ::testing::TestWithParam<Alias> {};

// An output that is the input under another name is refused before anything is read or
// written, and the voxel file keeps its bytes.
TEST_P(KestrinSameFile, IsRefusedAndTheVoxelFileStays) {
  TemporaryDirectory dir;
  const std::string input = dir.file("in.h5voxel");
  ASSERT_GE(VoxelFileWriter::writeFile(input, *makeFixture()), 0);
  const std::string output = testsupport::makeAlias(GetParam(), input);
  ASSERT_FALSE(output.empty());
  const std::string bytes = testsupport::readFile(input);
  const std::vector<std::string> entries = testsupport::folderEntries(dir.path());
  const testsupport::ProgramResult result =
      testsupport::runProgram(KESTRIN_PATH, {input, output}, 60);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output, kStartLine + "The output VTK file '" + output +
                               "' is the same file as the input voxel file '" + input +
                               "'; an output may not replace an input.\n");
  EXPECT_TRUE(testsupport::readFile(input) == bytes);
  EXPECT_EQ(testsupport::folderEntries(dir.path()), entries);
}

INSTANTIATE_TEST_SUITE_P(Aliases, KestrinSameFile, ::testing::ValuesIn(testsupport::allAliases()),
                         [](const auto& info) { return testsupport::aliasName(info.param); });

struct NotAFileCase {
  const char* name;
  bool input;          // the argument that is no file
  const char* device;  // a character device given as it, or null for `kind` made in the folder
  NotAFile kind;
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

class KestrinNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

// What is no file is refused at once by what it is; a FIFO never blocks the run (HDF5 would
// wait for a writer), which the time limit shows.
TEST_P(KestrinNotAFile, IsRefusedAtOnceByWhatItIs) {
  const NotAFileCase& c = GetParam();
  TemporaryDirectory dir;
  std::string input = dir.file("in.h5voxel");
  std::string output = dir.file("out.vtk");
  std::string& odd = c.input ? input : output;
  if (c.device != nullptr) {
    odd = c.device;
  } else {
    ASSERT_TRUE(testsupport::makeNotAFile(c.kind, odd));
  }
  if (!c.input) {
    ASSERT_GE(VoxelFileWriter::writeFile(input, *makeFixture()), 0);
  }
  const std::vector<std::string> entries = testsupport::folderEntries(dir.path());
  const testsupport::ProgramResult result =
      testsupport::runProgram(KESTRIN_PATH, {input, output}, 20);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 1);
  const std::string what =
      c.device != nullptr ? "a character device" : testsupport::notAFileText(c.kind);
  EXPECT_EQ(result.output, kStartLine + (c.input ? "The input voxel file '" + input + "' is " +
                                                       what + ", not a regular file.\n"
                                                 : "The output VTK file '" + output + "' is " +
                                                       what + "; an output must be a file.\n"));
  EXPECT_EQ(testsupport::folderEntries(dir.path()), entries);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KestrinNotAFile,
    ::testing::Values(NotAFileCase{"InputFifo", true, nullptr, NotAFile::Fifo},
                      NotAFileCase{"InputDirectory", true, nullptr, NotAFile::Directory},
                      NotAFileCase{"InputSocket", true, nullptr, NotAFile::Socket},
                      NotAFileCase{"InputDevice", true, "/dev/zero", NotAFile::Fifo},
                      NotAFileCase{"OutputFifo", false, nullptr, NotAFile::Fifo},
                      NotAFileCase{"OutputDirectory", false, nullptr, NotAFile::Directory},
                      NotAFileCase{"OutputSocket", false, nullptr, NotAFile::Socket}),
    [](const auto& info) { return std::string(info.param.name); });

// A rerun that runs out of room (a file size limit stands in for a full disk) fails and leaves
// the earlier conversion as it was, with no temporary file beside it.
TEST(KestrinProgram, FailedRerunKeepsTheEarlierFile) {
  TemporaryDirectory dir;
  const ConversionRun first = convert(dir, *makeFixture());
  ASSERT_EQ(first.result.exitStatus, 0) << first.result.output;
  ASSERT_GT(first.vtk.size(), 512u);
  testsupport::ProgramResult rerun;
  {
    testsupport::FileSizeLimit limit(512);
    ASSERT_TRUE(limit.active());
    rerun =
        testsupport::runProgram(KESTRIN_PATH, {dir.file("in.h5voxel"), dir.file("out.vtk")}, 60);
  }
  EXPECT_EQ(rerun.exitStatus, 1);
  EXPECT_EQ(rerun.output, kStartLine + "Writing VTK file\nError writing the output file '" +
                              dir.file("out.vtk") + "'.\n");
  EXPECT_TRUE(testsupport::readFile(dir.file("out.vtk")) == first.vtk);
  EXPECT_EQ(testsupport::folderEntries(dir.path()),
            (std::vector<std::string>{"in.h5voxel", "out.vtk"}));
}

// The sample polycrystal of size^3 voxels.
DataContainer::Pointer polycrystal(uint32_t size, uint32_t grains) {
  SyntheticPolycrystalOptions options;
  options.size = size;
  options.grains = grains;
  return SyntheticPolycrystal::build(options);
}

// The same on a file system that is really full: a small tmpfs, where one can be mounted.
TEST(KestrinProgram, FullFileSystemKeepsTheEarlierFile) {
  DataContainer::Pointer container = polycrystal(20, 40);
  ASSERT_TRUE(container);
  TemporaryDirectory dir;
  const std::string input = dir.file("in.h5voxel");
  ASSERT_GE(VoxelFileWriter::writeFile(input, *container), 0);
  const std::string output = testsupport::smallDiskFolder(dir.path()) + "/out.vtk";
  const testsupport::SmallDiskRun run = testsupport::runOnSmallDisk(
      dir.path(), "64k", "out.vtk", "an earlier conversion", KESTRIN_PATH, {input, output});
  if (!run.mounted) {
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  EXPECT_EQ(run.result.exitStatus, 1) << run.result.output;
  EXPECT_EQ(run.result.output,
            kStartLine + "Writing VTK file\nError writing the output file '" + output + "'.\n");
  EXPECT_EQ(run.bytes, "an earlier conversion");
  EXPECT_EQ(run.entries, std::vector<std::string>{"out.vtk"});
}

// A symbolic link given as the output stays a link; the file it points to gets the new bytes.
TEST(KestrinProgram, SymbolicLinkOutputStaysALink) {
  TemporaryDirectory dir;
  testsupport::writeFile(dir.file("target.vtk"), "an earlier conversion");
  ASSERT_EQ(::symlink("target.vtk", dir.file("out.vtk").c_str()), 0);
  const ConversionRun run = convert(dir, *makeFixture());
  ASSERT_EQ(run.result.exitStatus, 0) << run.result.output;
  struct stat link;
  ASSERT_EQ(::lstat(dir.file("out.vtk").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(testsupport::readFile(dir.file("target.vtk")),
            std::string(kFixtureHeader) + fixtureColours() + kFixtureIds);
  EXPECT_EQ(testsupport::folderEntries(dir.path()),
            (std::vector<std::string>{"in.h5voxel", "out.vtk", "target.vtk"}));
}

// A volume whose VTK file takes a while to write (size 160: about 125 MB).
std::string writeLargeVolume(const TemporaryDirectory& dir, uint32_t size) {
  DataContainer::Pointer container = polycrystal(size, 300);
  const std::string input = dir.file("in.h5voxel");
  EXPECT_TRUE(container && VoxelFileWriter::writeFile(input, *container) >= 0);
  return input;
}

bool isTemporaryOf(const std::string& entry, const std::string& name) {
  return entry.rfind("." + name + ".", 0) == 0 && entry.size() == name.size() + 8;
}

// A run killed while it writes leaves the earlier file as it was: its name is not touched before
// the whole new file is there. (A killed run cannot remove its temporary file.)
TEST(KestrinProgram, KilledRunLeavesTheEarlierFile) {
  TemporaryDirectory dir;
  const std::string input = writeLargeVolume(dir, 160);
  const std::string output = dir.file("out.vtk");
  // A run may end before the poll sees it writing; another try then catches one.
  for (int attempt = 0; attempt < 5; ++attempt) {
    for (const std::string& entry : testsupport::folderEntries(dir.path())) {
      if (isTemporaryOf(entry, "out.vtk")) {
        std::remove(dir.file(entry).c_str());
      }
    }
    testsupport::writeFile(output, "an earlier conversion");
    struct stat before;
    ASSERT_EQ(::stat(output.c_str(), &before), 0);

    testsupport::StartedProgram run(KESTRIN_PATH, {input, output});
    ASSERT_TRUE(run.started());
    std::string temporary;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (temporary.empty() && run.running() && std::chrono::steady_clock::now() < deadline) {
      for (const std::string& entry : testsupport::folderEntries(dir.path())) {
        struct stat info;
        if (isTemporaryOf(entry, "out.vtk") && ::stat(dir.file(entry).c_str(), &info) == 0 &&
            info.st_size > 0) {
          run.signal(SIGKILL);
          temporary = entry;
          break;
        }
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const testsupport::ProgramResult result = run.wait(60);
    if (temporary.empty() || result.exitStatus == 0) {
      continue;
    }
    EXPECT_EQ(result.exitStatus, -1) << result.output;
    struct stat after;
    ASSERT_EQ(::stat(output.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(testsupport::readFile(output), "an earlier conversion");
    EXPECT_EQ(testsupport::folderEntries(dir.path()),
              (std::vector<std::string>{temporary, "in.h5voxel", "out.vtk"}));
    return;
  }
  FAIL() << "no run was caught while it wrote";
}

// Two runs to one output at once: each writes its own temporary file, so the name only ever
// holds a whole file, and the one left is byte for byte what a single run writes.
TEST(KestrinProgram, TwoRunsToOneOutputLeaveOneWholeFile) {
  TemporaryDirectory dir;
  const std::string input = writeLargeVolume(dir, 100);
  const testsupport::ProgramResult single =
      testsupport::runProgram(KESTRIN_PATH, {input, dir.file("single.vtk")}, 120);
  ASSERT_EQ(single.exitStatus, 0) << single.output;
  const std::string whole = testsupport::readFile(dir.file("single.vtk"));
  testsupport::StartedProgram first(KESTRIN_PATH, {input, dir.file("out.vtk")});
  testsupport::StartedProgram second(KESTRIN_PATH, {input, dir.file("out.vtk")});
  std::vector<off_t> partSizes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while ((first.running() || second.running()) && std::chrono::steady_clock::now() < deadline) {
    struct stat info;
    if (::stat(dir.file("out.vtk").c_str(), &info) == 0 && size_t(info.st_size) != whole.size()) {
      partSizes.push_back(info.st_size);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_TRUE(partSizes.empty()) << "the name held a file of " << partSizes.front() << " bytes";
  const testsupport::ProgramResult firstResult = first.wait(120);
  const testsupport::ProgramResult secondResult = second.wait(120);
  EXPECT_EQ(firstResult.exitStatus, 0) << firstResult.output;
  EXPECT_EQ(secondResult.exitStatus, 0) << secondResult.output;
  EXPECT_TRUE(testsupport::readFile(dir.file("out.vtk")) == whole);
  EXPECT_EQ(testsupport::folderEntries(dir.path()),
            (std::vector<std::string>{"in.h5voxel", "out.vtk", "single.vtk"}));
}

// VTK's own legacy reader, where its Python module is installed, as an independent check.
const char* const kVtkDump =
    "import sys, vtk\n"
    "r = vtk.vtkStructuredPointsReader()\n"
    "r.SetFileName(sys.argv[1]); r.ReadAllScalarsOn(); r.ReadAllColorScalarsOn(); r.Update()\n"
    "o = r.GetOutput(); d = o.GetPointData()\n"
    "print('dims', *o.GetDimensions(), 'points', o.GetNumberOfPoints())\n"
    "for i in range(d.GetNumberOfArrays()):\n"
    "    a = d.GetArray(i)\n"
    "    print(a.GetName(), a.GetNumberOfComponents(), a.GetDataTypeAsString())\n"
    "    print(' '.join('%g' % v for t in range(a.GetNumberOfTuples()) for v in a.GetTuple(t)))\n";

TEST(KestrinProgram, VtkReaderReadsTheFixture) {
  if (!testsupport::vtkPythonAvailable()) {
    GTEST_SKIP() << "VTK's Python module is not installed";
  }
  TemporaryDirectory dir;
  ASSERT_EQ(convert(dir, *makeFixture()).result.exitStatus, 0);
  const testsupport::ProgramResult full =
      testsupport::runProgram(testsupport::kSystemPython, {"-c", kVtkDump, dir.file("out.vtk")});
  EXPECT_EQ(full.exitStatus, 0);
  std::string colours;
  // The reader turns the text back into bytes, 0.149020 * 255 being about 38. Voxels 0 to 7 come
  // from this list, the rest are red.
  const char* const rgb[] = {"0 0 0", "255 0 0",   "38 255 38", "38 38 255",
                             "0 0 0", "38 38 255", "0 0 0",     "0 0 0"};
  for (int i = 0; i < 21; ++i) {
    colours += std::string(i == 0 ? "" : " ") + (i < 8 ? rgb[i] : "255 0 0");
  }
  EXPECT_EQ(full.output,
            "dims 7 3 1 points 21\n"
            "IPF_Colors 3 unsigned char\n" +
                colours +
                "\n"
                "GrainIds 1 int\n"
                "-100 -63 -26 11 48 85 122 159 196 233 270 307 344 381 418 455 492 529 566 603 "
                "640\n");

  // Without "Phases" the file holds the grain ids only, and the reader reports nothing.
  DataContainer::Pointer container = makeFixture();
  // Float phases have the right count but the wrong type, which is enough for the writer to skip
  // the colours.
  container->addCellData("Phases", makeArray<float>("Phases", std::vector<float>(21, 1.0f)));
  TemporaryDirectory second;
  ASSERT_EQ(convert(second, *container).result.exitStatus, 0);
  const testsupport::ProgramResult partial =
      testsupport::runProgram(testsupport::kSystemPython, {"-c", kVtkDump, second.file("out.vtk")});
  EXPECT_EQ(partial.exitStatus, 0);
  EXPECT_EQ(partial.output,
            "dims 7 3 1 points 21\n"
            "GrainIds 1 int\n"
            "-100 -63 -26 11 48 85 122 159 196 233 270 307 344 381 418 455 492 529 566 603 "
            "640\n");
}

// Reads the sample polycrystal's VTK file back and checks it against the voxel file's arrays.
TEST(KestrinProgram, SamplePolycrystalReadsBack) {
  DataContainer::Pointer container = polycrystal(20, 40);
  ASSERT_TRUE(container);
  TemporaryDirectory dir;
  const ConversionRun run = convert(dir, *container);
  ASSERT_EQ(run.result.exitStatus, 0) << run.result.output;

  std::istringstream in(run.vtk);
  std::string line;
  std::vector<std::string> header;
  for (int i = 0; i < 9 && std::getline(in, line); ++i) {
    header.push_back(line);
  }
  ASSERT_EQ(header.size(), 9u);
  EXPECT_EQ(header[4], "DIMENSIONS 20 20 20");
  EXPECT_EQ(header[6], "SPACING 0.250000 0.250000 0.250000");
  EXPECT_EQ(header[7], "POINT_DATA 8000");
  EXPECT_EQ(header[8], "");
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "COLOR_SCALARS IPF_Colors 3");
  size_t colourLines = 0;
  size_t blackLines = 0;
  while (std::getline(in, line) && line.rfind("SCALARS", 0) != 0) {
    float r = -1, g = -1, b = -1;
    char rest = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "%f %f %f%c", &r, &g, &b, &rest), 3) << line;
    EXPECT_TRUE(r >= 0 && r <= 1 && g >= 0 && g <= 1 && b >= 0 && b <= 1) << line;
    blackLines += (r == 0 && g == 0 && b == 0) ? 1 : 0;
    ++colourLines;
  }
  EXPECT_EQ(colourLines, 8000u);
  EXPECT_LT(blackLines, 8000u / 10);  // every voxel of the sample is indexed
  EXPECT_EQ(line, "SCALARS GrainIds int 1");
  ASSERT_TRUE(std::getline(in, line));
  EXPECT_EQ(line, "LOOKUP_TABLE default");
  const int32_t* ids = container->getCellDataChecked<int32_t>("GrainIds", 8000, nullptr);
  ASSERT_NE(ids, nullptr);
  size_t count = 0;
  size_t idLines = 0;
  while (std::getline(in, line)) {
    ++idLines;
    std::istringstream values(line);
    int32_t id = 0;
    while (values >> id) {
      ASSERT_LT(count, 8000u);
      EXPECT_EQ(id, ids[count]) << count;
      ++count;
    }
  }
  EXPECT_EQ(count, 8000u);
  EXPECT_EQ(idLines, 400u);
  EXPECT_EQ(run.vtk.back(), '\n');
}

}  // namespace
}  // namespace Velmora
