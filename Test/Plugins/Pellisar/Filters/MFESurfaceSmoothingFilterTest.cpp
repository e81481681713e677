#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "FileCases.h"
#include "FilterShellChecks.h"
#include "PellisarFixtures.h"
#include "Plugins/Pellisar/Filters/MFESurfaceSmoothingFilter.h"
#include "RecordingObserver.h"
#include "RecordingParameterWriter.h"
#include "TestSupport.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace Velmora {
namespace {

using testsupport::Alias;
using testsupport::fileExists;
using testsupport::folderContents;
using testsupport::NotAFile;
using testsupport::readFile;
using testsupport::RecordingObserver;
using testsupport::RecordingParameterWriter;
using testsupport::TemporaryDirectory;
using testsupport::writeFile;

// The four switches start out on. The test of the written parameters relies on this, as it sets
// just one of them.
TEST(MFESurfaceSmoothingFilter, IdentityDefaultsAndParameters) {
  MFESurfaceSmoothingFilter::Pointer filter = MFESurfaceSmoothingFilter::make();
  testsupport::expectFilterIdentity(*filter, "MFESurfaceSmoothingFilter", "DataContainerReader",
                                    "Surface_Meshing", "Moving Finite Element Smoothing");
  EXPECT_EQ(filter->NodesFile(), "");
  EXPECT_EQ(filter->IterationSteps(), 0);
  EXPECT_TRUE(filter->NodeConstraints() && filter->ConstrainSurfaceNodes() &&
              filter->ConstrainQuadPoints() && filter->SmoothTripleLines());

  testsupport::expectDeclaredParameters(
      *filter, {{"Nodes File", "NodesFile", 3, "string"},
                {"Edges File", "EdgesFile", 3, "string"},
                {"Triangles File", "TrianglesFile", 3, "string"},
                {"Output Nodes File", "OutputNodesFile", 5, "string"},
                {"Iteration Steps", "IterationSteps", 1, "int"},
                {"Apply Node Contraints", "NodeConstraints", 7, "bool"},
                {"Constrain Surface Nodes", "ConstrainSurfaceNodes", 7, "bool"},
                {"Constrain Quad Points", "ConstrainQuadPoints", 7, "bool"},
                {"Smooth Triple Lines", "SmoothTripleLines", 7, "bool"}});
}

// NodeConstraints is written under the key ConstrainNodes, and the triangles file comes before the
// edges file, unlike in the declared parameters. Keys and order are both compared.
TEST(MFESurfaceSmoothingFilter, WritesItsParametersWithTheSwitchUnderConstrainNodes) {
  MFESurfaceSmoothingFilter::Pointer filter = MFESurfaceSmoothingFilter::make();
  filter->setNodesFile("n.txt");
  filter->setTrianglesFile("t.txt");
  filter->setEdgesFile("e.txt");
  filter->setOutputNodesFile("o.txt");
  filter->setIterationSteps(25);
  filter->setConstrainSurfaceNodes(false);
  RecordingParameterWriter writer;
  filter->writeFilterParameters(&writer);
  EXPECT_EQ(writer.keys(),
            (std::vector<std::string>{"NodesFile", "TrianglesFile", "EdgesFile", "OutputNodesFile",
                                      "IterationSteps", "ConstrainNodes", "ConstrainSurfaceNodes",
                                      "ConstrainQuadPoints", "SmoothTripleLines"}));
  const auto& entries = writer.entries();
  ASSERT_EQ(entries.size(), 9u);
  const char* texts[] = {"n.txt", "t.txt", "e.txt", "o.txt"};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(entries[i].kind, RecordingParameterWriter::ValueKind::Text);
    EXPECT_EQ(entries[i].textValue, texts[i]);
  }
  // Switches are written as integers. ConstrainSurfaceNodes is the one set to false, so its 0 must
  // come third, after the 25 steps and the 1 of ConstrainNodes.
  const int32_t integers[] = {25, 1, 0, 1, 1};
  for (size_t i = 4; i < 9; ++i) {
    EXPECT_EQ(entries[i].kind, RecordingParameterWriter::ValueKind::Integer);
    EXPECT_EQ(entries[i].integerValue, integers[i - 4]) << entries[i].key;
  }
}

// Preflight goes through all four paths instead of stopping at the first empty one, in the order
// nodes, triangles, edges, output. errorCondition ends up as the last code: -1104 when all are
// empty, 0 when none is.
TEST(MFESurfaceSmoothingFilter, PreflightReportsEveryEmptyPath) {
  const struct {
    bool nodes, triangles, edges, output;
    std::vector<int32_t> codes;
  } cases[] = {
      {false, false, false, false, {-1101, -1102, -1103, -1104}},
      {true, true, false, true, {-1103}},
      {true, false, true, true, {-1102}},
      {true, true, true, true, {}},
  };
  const char* texts[] = {"The Nodes file must be set before executing this filter.",
                         "The Triangles file must be set before executing this filter.",
                         "The Edges file must be set before executing this filter.",
                         "The Output Nodes file must be set before executing this filter."};
  for (const auto& c : cases) {
    MFESurfaceSmoothingFilter::Pointer filter = MFESurfaceSmoothingFilter::make();
    // The edges file is required even when triple lines are not smoothed.
    filter->setSmoothTripleLines(false);
    filter->setNodesFile(c.nodes ? "n" : "");
    filter->setTrianglesFile(c.triangles ? "t" : "");
    filter->setEdgesFile(c.edges ? "e" : "");
    filter->setOutputNodesFile(c.output ? "o" : "");
    RecordingObserver observer;
    filter->attachObserver(&observer);
    filter->Preflight();
    const auto& messages = filter->pipelineMessages();
    ASSERT_EQ(messages.size(), c.codes.size());
    for (size_t i = 0; i < messages.size(); ++i) {
      EXPECT_EQ(messages[i].code(), c.codes[i]);
      // Turns the code into an index: -1103 gives -1101 + 1103 = 2, the edges text.
      EXPECT_EQ(messages[i].text(), texts[-1101 - c.codes[i]]);
      EXPECT_EQ(messages[i].origin(), "Moving Finite Element Smoothing");
      EXPECT_EQ(messages[i].kind(), PipelineMessage::InputError);
      EXPECT_EQ(messages[i].progress(), -1);
    }
    EXPECT_EQ(filter->errorCondition(), c.codes.empty() ? 0 : c.codes.back());
    // Preflight problems are not sent to the observer.
    EXPECT_TRUE(observer.messages().empty());
  }
}

// The error condition (-1) and the message code (-666) differ here. No further message is added
// although the paths are empty too, and the observer does not even get "Complete".
TEST(MFESurfaceSmoothingFilter, WithoutADataContainerNothingRuns) {
  MFESurfaceSmoothingFilter::Pointer filter = MFESurfaceSmoothingFilter::make();
  RecordingObserver observer;
  filter->attachObserver(&observer);
  filter->execute();
  EXPECT_EQ(filter->errorCondition(), -1);
  ASSERT_EQ(filter->pipelineMessages().size(), 1u);
  const PipelineMessage& message = filter->pipelineMessages()[0];
  EXPECT_EQ(message.text(), "DataContainer was NULL");
  EXPECT_EQ(message.code(), -666);
  EXPECT_EQ(message.kind(), PipelineMessage::InputError);
  EXPECT_TRUE(observer.messages().empty());
}

// A filter set up on the three-grain fixture, run on the caller's thread.
struct FilterRun {
  TemporaryDirectory dir;
  DataContainer::Pointer container = DataContainer::make();
  MFESurfaceSmoothingFilter::Pointer filter = MFESurfaceSmoothingFilter::make();
  RecordingObserver observer;

  // The y origin of 40 keeps the time step below 4e-4 / 40 = 1e-5, so that nodes do not move too
  // far per step.
  explicit FilterRun(int steps, int n = 6) {
    const PellisarFixtures::MeshPaths paths = PellisarFixtures::writeMesh(
        PellisarFixtures::threeGrainMesh(n, 1.0, 0.1, 40.0), dir.path());
    filter->setNodesFile(paths.nodes);
    filter->setTrianglesFile(paths.triangles);
    filter->setEdgesFile(paths.edges);
    filter->setOutputNodesFile(dir.file("smoothed.txt"));
    filter->setIterationSteps(steps);
    filter->setDataContainer(container.get());
    filter->attachObserver(&observer);
    filter->engine().setVerbose(false);
  }
  // Looks at the last message, so anything sent after "Complete" fails the check. The test for
  // empty comes first because back needs an element.
  bool completeSent() const {
    return !observer.messages().empty() && observer.messages().back().text() == "Complete" &&
           observer.messages().back().kind() == PipelineMessage::Status;
  }
};

// Zero steps make a valid run: the output file is still written, and the observer gets a single
// message.
TEST(MFESurfaceSmoothingFilter, ARunWritesTheNodesAndSaysComplete) {
  FilterRun run(0);
  run.filter->Preflight();
  EXPECT_EQ(run.filter->errorCondition(), 0);
  run.filter->execute();
  EXPECT_EQ(run.filter->errorCondition(), 0);
  EXPECT_TRUE(run.filter->pipelineMessages().empty());
  EXPECT_EQ(run.observer.messages().size(), 1u);
  EXPECT_TRUE(run.completeSent());
  EXPECT_TRUE(fileExists(run.dir.file("smoothed.txt")));
}

TEST(MFESurfaceSmoothingFilter, AFailedRunAppendsItsReasonAndStillSaysComplete) {
  FilterRun run(0);
  // The path is set but leads to no file, so the empty-path check of Preflight would not catch it;
  // the run itself fails and leaves no output file.
  run.filter->setEdgesFile(run.dir.file("absent.txt"));
  run.filter->execute();
  EXPECT_EQ(run.filter->errorCondition(), -1);
  ASSERT_EQ(run.filter->pipelineMessages().size(), 1u);
  const PipelineMessage& message = run.filter->pipelineMessages()[0];
  EXPECT_EQ(message.text(),
            "You have asked to Smooth Triple Lines but have not provided an Edges file.");
  EXPECT_EQ(message.code(), -1);
  EXPECT_EQ(message.kind(), PipelineMessage::InputError);
  EXPECT_EQ(message.origin(), "Moving Finite Element Smoothing");
  EXPECT_TRUE(run.completeSent());
  EXPECT_FALSE(fileExists(run.dir.file("smoothed.txt")));
}

// Earlier results of the same names, which every run that does not succeed must leave.
void writeEarlierResults(const FilterRun& run) {
  writeFile(run.dir.file("smoothed.txt"), "earlier nodes\n");
  writeFile(run.dir.file("smoothed_10.inp"), "earlier snapshot\n");
}

TEST(MFESurfaceSmoothingFilter, ACancelFromAnotherThreadStopsThatRunOnly) {
  // Far more steps than the cancel needs: the run stops at the step after the request.
  FilterRun run(1000000, 5);
  writeEarlierResults(run);
  const auto before = folderContents(run.dir.path());
  // The first snapshot is written, under its temporary name, before the request.
  auto snapshotWritten = [&run]() {
    for (const std::string& name : testsupport::folderEntries(run.dir.path())) {
      if (name.rfind(".smoothed_10.inp.", 0) == 0) {
        return true;
      }
    }
    return false;
  };
  std::atomic<bool> done{false};
  std::thread canceller([&]() {
    // A run that shows no temporary snapshot within a minute is cancelled all the same.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done && !snapshotWritten() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.filter->requestCancel(true);
  });
  run.filter->execute();
  done = true;
  canceller.join();
  EXPECT_EQ(run.filter->errorCondition(), -1);
  ASSERT_EQ(run.filter->pipelineMessages().size(), 1u);
  EXPECT_EQ(run.filter->pipelineMessages()[0].text(), "The smoothing was cancelled.");
  EXPECT_EQ(run.filter->pipelineMessages()[0].kind(), PipelineMessage::Error);
  EXPECT_TRUE(run.completeSent());
  // Nothing of the cancelled run is put in place, and its temporary files are gone.
  EXPECT_EQ(folderContents(run.dir.path()), before);
  EXPECT_TRUE(run.filter->cancelRequested());

  // The next run of the same filter is not stopped by the old request.
  run.filter->setIterationSteps(2);
  run.filter->execute();
  EXPECT_EQ(run.filter->errorCondition(), 0) << run.filter->pipelineMessages().back().text();
  EXPECT_FALSE(run.filter->cancelRequested());
  EXPECT_NE(readFile(run.dir.file("smoothed.txt")), "earlier nodes\n");
}

// A write that fails (a file may grow to 2000 bytes only, as on a full disk) ends the run with
// every earlier file as it was and no temporary file left.
TEST(MFESurfaceSmoothingFilter, AFailedRunKeepsEveryEarlierFile) {
  const struct {
    const char* name;
    int steps;
    const char* message;
  } cases[] = {
      {"the first snapshot", 10, "Failed to write: @_10.inp"},
      {"the smoothed nodes", 3, "Failed to write nodes output: @.txt"},
  };
  for (const auto& c : cases) {
    FilterRun run(c.steps);
    writeEarlierResults(run);
    const auto before = folderContents(run.dir.path());
    ASSERT_GT(before.at("mesh_nodes.txt").size(), 2000u);
    {
      const testsupport::FileSizeLimit limit(2000);
      ASSERT_TRUE(limit.active());
      run.filter->execute();
    }
    std::string message = c.message;
    message.replace(message.find('@'), 1, run.dir.file("smoothed"));
    EXPECT_EQ(run.filter->errorCondition(), -1) << c.name;
    ASSERT_EQ(run.filter->pipelineMessages().size(), 1u) << c.name;
    EXPECT_EQ(run.filter->pipelineMessages()[0].text(), message);
    EXPECT_TRUE(run.completeSent()) << c.name;
    EXPECT_EQ(folderContents(run.dir.path()), before) << c.name;
  }
}

// The snapshots and the smoothed nodes replace the earlier files together once the run is done;
// an output given as a symbolic link stays one, and its target takes the new bytes.
TEST(MFESurfaceSmoothingFilter, ASuccessfulRunReplacesTheEarlierFiles) {
  FilterRun run(10);
  writeEarlierResults(run);
  ASSERT_EQ(::mkdir(run.dir.file("results").c_str(), 0755), 0);
  writeFile(run.dir.file("results/kept.txt"), "earlier kept nodes\n");
  ASSERT_EQ(::symlink("results/kept.txt", run.dir.file("linked.txt").c_str()), 0);
  const auto before = folderContents(run.dir.path());
  for (const char* output : {"smoothed.txt", "linked.txt"}) {
    run.filter->setOutputNodesFile(run.dir.file(output));
    run.filter->Preflight();
    ASSERT_EQ(run.filter->errorCondition(), 0) << run.filter->pipelineMessages().back().text();
    run.filter->execute();
    ASSERT_EQ(run.filter->errorCondition(), 0) << run.filter->pipelineMessages().back().text();
  }
  auto after = folderContents(run.dir.path());
  EXPECT_EQ(after.size(), before.size() + 1) << "only linked_10.inp is new";
  EXPECT_EQ(after.at("linked.txt"), "<link to results/kept.txt>");
  const std::string smoothed = readFile(run.dir.file("smoothed.txt"));
  EXPECT_EQ(smoothed.substr(0, smoothed.find('\n')),
            std::to_string(PellisarFixtures::readNodeRecords(run.filter->NodesFile()).size()));
  EXPECT_EQ(readFile(run.dir.file("results/kept.txt")), smoothed);
  const std::string triangles = readFile(run.filter->TrianglesFile());
  const std::string& snapshot = after.at("smoothed_10.inp");
  EXPECT_EQ(snapshot.substr(0, snapshot.find('\n')), smoothed.substr(0, smoothed.find('\n')) + " " +
                                                         triangles.substr(0, triangles.find('\n')) +
                                                         " 2 2 0");
  EXPECT_EQ(after.at("linked_10.inp"), snapshot);
  for (const auto& entry : before) {
    if (entry.first.rfind("mesh_", 0) == 0) {
      EXPECT_EQ(after.at(entry.first), entry.second) << entry.first;
    }
  }
}

struct SameFileCase {
  const char* name;
  // "OutputNodesFile", or the step of a snapshot.
  const char* output;
  // "NodesFile", "TrianglesFile", "EdgesFile", or "OutputNodesFile" for another output.
  const char* other;
  Alias alias;  // how the output names the other file
  int steps;
};

void PrintTo(const SameFileCase& c, std::ostream* out) { *out << c.name; }

std::string pathOf(const MFESurfaceSmoothingFilter& filter, const std::string& role) {
  return role == "NodesFile"       ? filter.NodesFile()
         : role == "TrianglesFile" ? filter.TrianglesFile()
         : role == "EdgesFile"     ? filter.EdgesFile()
                                   : filter.OutputNodesFile();
}

void setPath(MFESurfaceSmoothingFilter& filter, const std::string& role, const std::string& path) {
  if (role == "NodesFile") {
    filter.setNodesFile(path);
  } else if (role == "TrianglesFile") {
    filter.setTrianglesFile(path);
  } else if (role == "EdgesFile") {
    filter.setEdgesFile(path);
  } else {
    filter.setOutputNodesFile(path);
  }
}

// Sets the case up on run; returns the sentence of the refusal.
std::string makeSameFile(FilterRun& run, const SameFileCase& c) {
  const std::string other = c.other;
  if (other == "OutputNodesFile") {
    writeFile(run.filter->OutputNodesFile(), "earlier nodes\n");
  }
  const std::string existing = pathOf(*run.filter, other);
  std::string outputRole = "OutputNodesFile";
  std::string output = run.dir.file("linked.txt");
  if (std::string(c.output) != "OutputNodesFile") {
    outputRole = "the snapshot of OutputNodesFile";
    output = run.dir.file(std::string("smoothed_") + c.output + ".inp");
  }
  if (c.alias == Alias::HardLink || c.alias == Alias::SymbolicLink) {
    EXPECT_EQ(testsupport::makeAlias(c.alias, existing, output), output);
  } else if (outputRole == "OutputNodesFile") {
    output = testsupport::makeAlias(c.alias, existing);
  } else {
    // The input carries the snapshot's name.
    EXPECT_EQ(::rename(existing.c_str(), output.c_str()), 0);
    setPath(*run.filter, other, testsupport::makeAlias(c.alias, output));
  }
  if (outputRole == "OutputNodesFile") {
    run.filter->setOutputNodesFile(output);
  }
  return outputRole + " '" + output + "' is the same file as " + other + " '" +
         pathOf(*run.filter, other) + "'; " +
         (other == "OutputNodesFile" ? "each output needs a file of its own"
                                     : "an output may not replace an input");
}

class MFESurfaceSmoothingFilterSameFile : public ::testing::TestWithParam<SameFileCase> {};

// Preflight and execute both refuse, with one message naming both parameters, and nothing in the
// folder changes.
TEST_P(MFESurfaceSmoothingFilterSameFile, IsRefusedBeforeAnythingIsWritten) {
  const SameFileCase& c = GetParam();
  FilterRun run(c.steps);
  const std::string sentence = makeSameFile(run, c);
  const auto before = folderContents(run.dir.path());
  run.filter->Preflight();
  EXPECT_EQ(run.filter->errorCondition(), MFESurfaceSmoothingFilter::FileProblem);
  run.filter->execute();
  EXPECT_EQ(run.filter->errorCondition(), MFESurfaceSmoothingFilter::FileProblem);
  const auto& messages = run.filter->pipelineMessages();
  ASSERT_EQ(messages.size(), 2u);
  for (const PipelineMessage& message : messages) {
    EXPECT_EQ(message.text(), sentence);
    EXPECT_EQ(message.code(), MFESurfaceSmoothingFilter::FileProblem);
    EXPECT_EQ(message.kind(), PipelineMessage::InputError);
  }
  // Nothing ran, so no status.
  EXPECT_TRUE(run.observer.messages().empty());
  EXPECT_EQ(folderContents(run.dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MFESurfaceSmoothingFilterSameFile,
    ::testing::Values(
        SameFileCase{"OutputIsTheTrianglesFile", "OutputNodesFile", "TrianglesFile",
                     Alias::SamePath, 0},
        SameFileCase{"OutputIsTheEdgesFileThroughDotDot", "OutputNodesFile", "EdgesFile",
                     Alias::DotDot, 0},
        SameFileCase{"OutputIsAHardLinkOfTheNodesFile", "OutputNodesFile", "NodesFile",
                     Alias::HardLink, 3},
        SameFileCase{"OutputIsALinkToTheTrianglesFile", "OutputNodesFile", "TrianglesFile",
                     Alias::SymbolicLink, 3},
        SameFileCase{"SnapshotIsTheNodesFile", "10", "NodesFile", Alias::SamePath, 10},
        SameFileCase{"SnapshotIsTheTrianglesFileThroughDotDot", "20", "TrianglesFile",
                     Alias::DotDot, 25},
        SameFileCase{"SnapshotIsAHardLinkOfTheEdgesFile", "10", "EdgesFile", Alias::HardLink, 19},
        SameFileCase{"SnapshotIsALinkToTheNodesFile", "30", "NodesFile", Alias::SymbolicLink, 30},
        SameFileCase{"SnapshotIsAHardLinkOfTheOutput", "10", "OutputNodesFile", Alias::HardLink,
                     10},
        SameFileCase{"SnapshotIsALinkToTheOutput", "20", "OutputNodesFile", Alias::SymbolicLink,
                     20}),
    [](const ::testing::TestParamInfo<SameFileCase>& info) { return info.param.name; });

// Files named like snapshots that the run does not write are no concern of its checks.
TEST(MFESurfaceSmoothingFilter, FilesNamedLikeSnapshotsTheRunDoesNotWriteAreLeftAlone) {
  const struct {
    const char* name;
    int steps;
  } cases[] = {{"smoothed_30.inp", 25}, {"smoothed_15.inp", 20}, {"smoothed_010.inp", 20},
               {"smoothed_10.inp", 9},  {"other_10.inp", 10},    {"smoothed_10.vtk", 10}};
  for (const auto& c : cases) {
    FilterRun run(c.steps);
    ASSERT_EQ(::symlink(run.filter->NodesFile().c_str(), run.dir.file(c.name).c_str()), 0);
    run.filter->Preflight();
    EXPECT_EQ(run.filter->errorCondition(), 0) << c.name << " with " << c.steps << " steps";
  }
}

// What stands at one of the run's paths instead of a file: refused at once, without waiting on
// a FIFO, by Preflight and execute alike; nothing is written.
struct NotAFileCase {
  const char* name;
  // A parameter, or "snapshot" for the run's first snapshot.
  const char* role;
  // What stands there: one of the kinds, or /dev/null when none is given.
  bool device;
  NotAFile kind;
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

class MFESurfaceSmoothingFilterNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

TEST_P(MFESurfaceSmoothingFilterNotAFile, IsRefusedAtOnce) {
  const NotAFileCase& c = GetParam();
  FilterRun run(10);
  const std::string role = c.role;
  std::string path = role == "snapshot" ? run.dir.file("smoothed_10.inp") : run.dir.file("odd");
  if (c.device) {
    path = "/dev/null";
  } else {
    ASSERT_TRUE(testsupport::makeNotAFile(c.kind, path)) << path;
  }
  if (role != "snapshot") {
    setPath(*run.filter, role, path);
  }
  const char* what = c.device ? "a character device" : testsupport::notAFileText(c.kind);
  const bool input = role != "OutputNodesFile" && role != "snapshot";
  const std::string sentence = (role == "snapshot" ? "the snapshot of OutputNodesFile" : role) +
                               " '" + path + "' is " + what +
                               (input ? ", not a regular file" : "; an output must be a file");
  const auto before = folderContents(run.dir.path());
  TemporaryDirectory report;
  const int status = testsupport::runInChild(
      [&]() {
        run.filter->Preflight();
        const int32_t checked = run.filter->errorCondition();
        run.filter->execute();
        std::string texts;
        for (const PipelineMessage& message : run.filter->pipelineMessages()) {
          texts += message.text() + "\n";
        }
        writeFile(report.file("messages.txt"), texts);
        return checked == MFESurfaceSmoothingFilter::FileProblem &&
                       run.filter->errorCondition() == MFESurfaceSmoothingFilter::FileProblem
                   ? 0
                   : 1;
      },
      30);
  EXPECT_EQ(status, 0) << "-1: the run hung";
  EXPECT_EQ(readFile(report.file("messages.txt")), sentence + "\n" + sentence + "\n");
  EXPECT_EQ(folderContents(run.dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MFESurfaceSmoothingFilterNotAFile,
    ::testing::Values(
        NotAFileCase{"NodesFileIsAFifo", "NodesFile", false, NotAFile::Fifo},
        NotAFileCase{"NodesFileIsADevice", "NodesFile", true, NotAFile::Fifo},
        NotAFileCase{"TrianglesFileIsASocket", "TrianglesFile", false, NotAFile::Socket},
        NotAFileCase{"EdgesFileIsADirectory", "EdgesFile", false, NotAFile::Directory},
        NotAFileCase{"EdgesFileIsAFifo", "EdgesFile", false, NotAFile::Fifo},
        NotAFileCase{"OutputIsAFifo", "OutputNodesFile", false, NotAFile::Fifo},
        NotAFileCase{"OutputIsASocket", "OutputNodesFile", false, NotAFile::Socket},
        NotAFileCase{"OutputIsADirectory", "OutputNodesFile", false, NotAFile::Directory},
        NotAFileCase{"SnapshotIsAFifo", "snapshot", false, NotAFile::Fifo},
        NotAFileCase{"SnapshotIsADirectory", "snapshot", false, NotAFile::Directory}),
    [](const ::testing::TestParamInfo<NotAFileCase>& info) { return info.param.name; });

}  // namespace
}  // namespace Velmora
