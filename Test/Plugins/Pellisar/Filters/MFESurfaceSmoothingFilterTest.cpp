/*
 * Tests the filter around the smoothing engine: its defaults, the parameters it declares and
 * writes, its preflight checks and its runs. Problems are collected in pipelineMessages and
 * errorCondition, while the attached observer receives the closing "Complete" status, even after a
 * failed or cancelled run. Runs go through FilterRun, which writes a small mesh to a temporary
 * directory, so the outcome is judged by the output file as well as by the messages.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "FilterShellChecks.h"
#include "PellisarFixtures.h"
#include "Plugins/Pellisar/Filters/MFESurfaceSmoothingFilter.h"
#include "RecordingObserver.h"
#include "RecordingParameterWriter.h"
#include "TestSupport.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace Velmora {
namespace {

using testsupport::fileExists;
using testsupport::RecordingObserver;
using testsupport::RecordingParameterWriter;
using testsupport::TemporaryDirectory;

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

TEST(MFESurfaceSmoothingFilter, ACancelFromAnotherThreadStopsThatRunOnly) {
  // Far more steps than the cancel needs: the run stops at the step after the request.
  FilterRun run(1000000, 5);
  // Ends the wait below if execute returns before the awaited file appears; otherwise join would
  // never return.
  std::atomic<bool> done{false};
  std::thread canceller([&]() {
    // Waiting for a file the run writes shows that the run has begun. A request made earlier might
    // be dropped, as the second run below drops the old one, and a million steps would follow.
    while (!done && !fileExists(run.dir.file("smoothed_10.inp"))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.filter->requestCancel(true);
  });
  run.filter->execute();
  done = true;
  // Joined before the checks, so that the request has been made by the time cancelRequested is
  // read.
  canceller.join();
  EXPECT_EQ(run.filter->errorCondition(), -1);
  ASSERT_EQ(run.filter->pipelineMessages().size(), 1u);
  EXPECT_EQ(run.filter->pipelineMessages()[0].text(), "The smoothing was cancelled.");
  EXPECT_EQ(run.filter->pipelineMessages()[0].kind(), PipelineMessage::Error);
  EXPECT_TRUE(run.completeSent());
  EXPECT_FALSE(fileExists(run.dir.file("smoothed.txt")));
  // The request stays set after the run it stopped; the next run clears it.
  EXPECT_TRUE(run.filter->cancelRequested());

  // The next run of the same filter is not stopped by the old request.
  run.filter->setIterationSteps(2);
  run.filter->execute();
  // The text is streamed only on failure, so back is not called on an empty list after a good run.
  EXPECT_EQ(run.filter->errorCondition(), 0) << run.filter->pipelineMessages().back().text();
  EXPECT_FALSE(run.filter->cancelRequested());
  EXPECT_TRUE(fileExists(run.dir.file("smoothed.txt")));
}

}  // namespace
}  // namespace Velmora
