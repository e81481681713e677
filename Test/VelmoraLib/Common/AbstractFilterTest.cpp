/*
 * Drives the pipeline filter base class through its public calls: initial state, messages, links
 * to neighbouring filters, name sets, parameters and cancellation. Two local subclasses supply
 * running code: one counts through reported steps, the other spins until a cancel arrives. Tests
 * attach a recording observer or pass in a recording writer, run the filter, then compare the
 * recording with the filter's own state. Cancellation is a flag that execute polls, so a filter
 * stops where it looks at the flag, not at the moment of the request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "RecordingObserver.h"
#include "RecordingParameterWriter.h"
#include "VelmoraLib/Common/AbstractFilter.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/Common/LibraryVersion.h"

using testsupport::RecordingObserver;
using Velmora::AbstractFilter;
using Velmora::FilterParameter;
using Velmora::PipelineMessage;

namespace {

// A filter of its own tag that reports a fixed number of steps and stops when cancelled.
class SteppingFilter : public AbstractFilter {
 public:
  using Pointer = boost::shared_ptr<SteppingFilter>;
  // The constructor is private, so instances come from here already held by a shared pointer. The
  // tag belongs to the instance, which lets the chain test tell several filters of one class
  // apart.
  static Pointer make(const std::string& tag = "SteppingFilter") {
    return Pointer(new SteppingFilter(tag));
  }

  // The null test has to come before strcmp, which may not be given a null pointer. Names that do
  // not match here are passed on to the base, so its names are accepted too.
  static bool matchesClassTag(const char* name) {
    return (name != nullptr && std::strcmp(name, "SteppingFilter") == 0) ||
           AbstractFilter::matchesClassTag(name);
  }
  // Can differ from the name isKindOf accepts: a filter made as "First" answers "First" here, yet
  // isKindOf("SteppingFilter") is still true.
  std::string classTag() const override { return m_Tag; }
  bool isKindOf(const char* name) const override { return matchesClassTag(name); }
  std::string filterGroup() const override { return Velmora::FilterGroupNames::Surface_Meshing; }

  void declareFilterParameters() override {
    FilterParameter::Pointer option = FilterParameter::make();
    option->setLabel("Step Count");
    option->setPropertyKey("StepCount");
    option->setWidgetKind(FilterParameter::IntegerEdit);
    option->setValueKind("int");
    setFilterParameterList({option});
  }

  // The order of these calls matters, because a test compares the recorded keys as a sequence.
  void writeFilterParameters(Velmora::FilterParametersWriter* writer) override {
    writer->writeIntegerValue("StepCount", steps);
    writer->writeTextValue("Label", "steps");
    writer->writeFloatValue("Scale", 0.5f);
  }

  // The flag is polled before each step, so a cancel raised by an observer during notifyProgress
  // still lets that step be counted. If the third message cancels, steps 0, 1 and 2 complete, the
  // check at step 3 returns, and completedSteps is 3.
  void execute() override {
    setErrorCondition(0);
    for (int step = 0; step < steps; ++step) {
      if (cancelRequested()) {
        // Set separately because notifyError only broadcasts; it leaves the filter's error
        // condition as it was.
        setErrorCondition(-1);
        notifyError("Cancelling filter", -1);
        return;
      }
      // With the default ten steps the reported values run from 0 to 90.
      notifyProgress(step * 10);
      ++completedSteps;
    }
    notifyStatus("Complete");
  }

  // Also written out as "StepCount", so the expected 10 in the parameter test depends on this
  // default.
  int steps = 10;
  // Accumulates over runs, since execute does not reset it; the cancel test makes a new filter for
  // each case.
  int completedSteps = 0;

 private:
  // A virtual call made during construction resolves to this class's version, so a further
  // subclass's override would not be reached from here.
  explicit SteppingFilter(std::string tag) : m_Tag(std::move(tag)) { declareFilterParameters(); }
  std::string m_Tag;
};

// Spins in execute until the cancel flag is seen, with a generous bound instead of a hang.
class WaitingFilter : public AbstractFilter {
 public:
  // Raises started before looking at the flag, so another thread can time its cancel to a run
  // already under way. If the deadline passes first, the error condition becomes 0 and the test's
  // expectation of -1 fails instead of the run hanging.
  void execute() override {
    started.store(true);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!cancelRequested() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::yield();
    }
    setErrorCondition(cancelRequested() ? -1 : 0);
  }
  std::atomic<bool> started{false};
};

// Uses EXPECT checks, so one differing field does not hide the others. Failures are reported at
// these lines, not at the caller's.
void expectMessage(const PipelineMessage& m, const std::string& origin, const std::string& text,
                   int32_t code, int32_t kind, int32_t progress) {
  EXPECT_EQ(m.origin(), origin);
  EXPECT_EQ(m.text(), text);
  EXPECT_EQ(m.code(), code);
  EXPECT_EQ(m.kind(), kind);
  EXPECT_EQ(m.progress(), progress);
}

}  // namespace

TEST(AbstractFilter, StartsEmpty) {
  AbstractFilter::Pointer filter = AbstractFilter::make();
  EXPECT_EQ(filter->dataContainer(), nullptr);
  EXPECT_TRUE(filter->pipelineMessages().empty());
  EXPECT_EQ(filter->errorCondition(), 0);
  EXPECT_FALSE(filter->previousFilter());
  EXPECT_FALSE(filter->nextFilter());
  EXPECT_FALSE(filter->cancelRequested());
  EXPECT_TRUE(filter->filterParameters().empty());
  EXPECT_EQ(filter->filterGroup(), "");
  EXPECT_EQ(filter->filterLabel(), "");
  EXPECT_EQ(filter->libraryVersion(), Velmora::libraryVersionText());
}

// The built-in execute reports through the observers and the error condition alone; the filter's
// stored message list stays empty.
TEST(AbstractFilter, DefaultExecuteBroadcastsOneErrorAndKeepsNothing) {
  AbstractFilter::Pointer filter = AbstractFilter::make();
  RecordingObserver observer;
  filter->attachObserver(&observer);
  filter->execute();
  EXPECT_EQ(filter->errorCondition(), -999);
  EXPECT_TRUE(filter->pipelineMessages().empty());
  // An ASSERT, because indexing an empty list on the next line would be undefined.
  ASSERT_EQ(observer.messages().size(), 1u);
  expectMessage(observer.messages()[0], "AbstractFilter",
                "AbstractFilter does not implement an execute method. Please use a subclass "
                "instead.",
                -999, PipelineMessage::Error, -1);

  // A subclass that keeps the default answers with its own tag, or the set message origin.
  observer.clear();
  SteppingFilter::Pointer sub = SteppingFilter::make("Renamed");
  sub->attachObserver(&observer);
  // The qualified name bypasses virtual dispatch, so the base body runs on a SteppingFilter. It
  // still obtains its tag virtually, which gives "Renamed" as the origin until setMessageOrigin
  // overrides it.
  sub->AbstractFilter::execute();
  sub->setMessageOrigin("Shown Label");
  sub->AbstractFilter::execute();
  ASSERT_EQ(observer.messages().size(), 2u);
  EXPECT_EQ(observer.messages()[0].origin(), "Renamed");
  EXPECT_EQ(observer.messages()[1].origin(), "Shown Label");
}

// Appending stores a message without telling observers, and notifying tells observers without
// storing. Neither changes the error condition.
TEST(AbstractFilter, AppendingAndNotifyingAreSeparateRoads) {
  AbstractFilter::Pointer filter = AbstractFilter::make();
  RecordingObserver observer;
  filter->attachObserver(&observer);

  filter->appendPipelineMessage("Reader", "missing input", -300);
  filter->appendPipelineMessage(
      PipelineMessage("Label", "file", 1, PipelineMessage::InputError, -1));
  EXPECT_TRUE(observer.messages().empty());
  ASSERT_EQ(filter->pipelineMessages().size(), 2u);
  // The three-argument form fills in kind 0 and progress -1. Kinds are compared as plain numbers,
  // so renumbering the enumerators would fail here; InputError, for one, must stay 5.
  expectMessage(filter->pipelineMessages()[0], "Reader", "missing input", -300, 0, -1);
  expectMessage(filter->pipelineMessages()[1], "Label", "file", 1, 5, -1);

  filter->notifyError("bad", -5);
  filter->notifyStatus("Complete");
  filter->notifyProgress(42);
  EXPECT_EQ(filter->pipelineMessages().size(), 2u);
  EXPECT_EQ(filter->errorCondition(), 0);
  ASSERT_EQ(observer.messages().size(), 3u);
  expectMessage(observer.messages()[0], "AbstractFilter", "bad", -5, 0, -1);
  expectMessage(observer.messages()[1], "AbstractFilter", "Complete", 0, 2, -1);
  expectMessage(observer.messages()[2], "AbstractFilter", "", 0, 3, 42);
}

TEST(AbstractFilter, ChainWalksTestLinkedFiltersByTag) {
  SteppingFilter::Pointer first = SteppingFilter::make("First");
  SteppingFilter::Pointer second = SteppingFilter::make("Second");
  SteppingFilter::Pointer third = SteppingFilter::make("Third");
  EXPECT_FALSE(third->hasFilterBefore("Third"));
  EXPECT_FALSE(third->hasFilterBefore("First"));

  // Backward and forward links are both set by hand, because hasFilterBefore follows the previous
  // links and hasFilterAfter the next links.
  third->setPreviousFilter(second);
  second->setPreviousFilter(first);
  first->setNextFilter(second);
  second->setNextFilter(third);
  EXPECT_TRUE(third->hasFilterBefore("First"));
  EXPECT_TRUE(third->hasFilterBefore("Second"));
  // The walk starts at the neighbour, so in an open chain a filter does not find its own tag.
  EXPECT_FALSE(third->hasFilterBefore("Third"));
  EXPECT_FALSE(third->hasFilterBefore("SteppingFilter"));  // the tag, not the chain, is compared
  EXPECT_FALSE(third->hasFilterBefore("first"));
  EXPECT_TRUE(first->hasFilterAfter("Third"));
  EXPECT_FALSE(first->hasFilterAfter("First"));
  EXPECT_FALSE(third->hasFilterAfter("First"));
  EXPECT_EQ(second->previousFilter(), first);

  // A loop among the links ends the walk instead of spinning; a loop that leads back to the
  // asking filter tests it like any other on the way.
  first->setPreviousFilter(third);
  // The backward path is now second, first, third, second. "Missing" matches nowhere and the walk
  // must still end, "Third" is found two links back, and "Second" is found on returning to the
  // start.
  EXPECT_FALSE(second->hasFilterBefore("Missing"));
  EXPECT_TRUE(second->hasFilterBefore("Third"));
  EXPECT_TRUE(second->hasFilterBefore("Second"));
  third->setNextFilter(first);
  EXPECT_FALSE(first->hasFilterAfter("Missing"));
  EXPECT_TRUE(first->hasFilterAfter("First"));
  SteppingFilter::Pointer alone = SteppingFilter::make("Alone");
  // The smallest loop: the only neighbour is the filter itself, so its own tag matches on the
  // first hop.
  alone->setPreviousFilter(alone);
  EXPECT_TRUE(alone->hasFilterBefore("Alone"));
  EXPECT_FALSE(alone->hasFilterBefore("Other"));
  alone->setPreviousFilter(AbstractFilter::Pointer());

  // Break the shared-pointer cycles the links form.
  for (const SteppingFilter::Pointer& f : {first, second, third}) {
    // Both directions are reset, because even an open chain has cycles: first holds second through
    // next while second holds first through previous.
    f->setPreviousFilter(AbstractFilter::Pointer());
    f->setNextFilter(AbstractFilter::Pointer());
  }
}

TEST(AbstractFilter, NameSetsKeepEachNameOnceInByteOrder) {
  AbstractFilter::Pointer filter = AbstractFilter::make();
  using Note = void (AbstractFilter::*)(const std::string&);
  using Get = const AbstractFilter::NameSet& (AbstractFilter::*)() const;
  // Pairs each adder with its getter as member pointers, so one loop applies the same check to
  // every listed set.
  const std::vector<std::pair<Note, Get>> sets = {
      {&AbstractFilter::noteRequiredCellArray, &AbstractFilter::requiredCellArrays},
      {&AbstractFilter::noteArrayName2, &AbstractFilter::arrayNames2},
      {&AbstractFilter::noteArrayName3, &AbstractFilter::arrayNames3},
      {&AbstractFilter::noteArrayName4, &AbstractFilter::arrayNames4},
      {&AbstractFilter::noteArrayName5, &AbstractFilter::arrayNames5},
      {&AbstractFilter::noteArrayName6, &AbstractFilter::arrayNames6},
  };
  for (size_t i = 0; i < sets.size(); ++i) {
    // A name unique to each set, such as "Own0", exposes an adder that writes into another set or
    // a getter that reads the wrong one.
    const std::string own = "Own" + std::to_string(i);
    for (const std::string& name : {std::string("Phases"), own, std::string("GrainIds"),
                                    std::string("Phases"), std::string("grainIds")}) {
      ((*filter).*sets[i].first)(name);
    }
    const AbstractFilter::NameSet& names = ((*filter).*sets[i].second)();
    // "Phases" went in twice and appears once. Upper case sorts before lower case in byte order,
    // so "grainIds" follows "Phases" and stays distinct from "GrainIds".
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"GrainIds", own, "Phases", "grainIds"}))
        << "set " << i;
  }
}

TEST(AbstractFilter, DefaultPreflightAndWriterPrintTheirLines) {
  AbstractFilter::Pointer filter = AbstractFilter::make();
  testsupport::RecordingParameterWriter writer;
  testing::internal::CaptureStdout();
  filter->Preflight();
  filter->writeFilterParameters(&writer);
  // Fetching the text also ends the capture. The Preflight text has no newline, so both outputs
  // join into one line.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "AbstractFilter::Preflight needs to be added in some class"
            "AbstractFilter::writeFilterParameters() -> Writing Filter Options\n");
  EXPECT_TRUE(writer.entries().empty());
  EXPECT_EQ(filter->errorCondition(), 0);
}

TEST(AbstractFilter, DeclaredParametersAndWrittenValues) {
  SteppingFilter::Pointer filter = SteppingFilter::make();
  ASSERT_EQ(filter->filterParameters().size(), 1u);
  const FilterParameter& option = *filter->filterParameters()[0];
  EXPECT_EQ(option.label(), "Step Count");
  EXPECT_EQ(option.propertyKey(), "StepCount");
  EXPECT_EQ(option.widgetKind(), 1);
  EXPECT_EQ(option.valueKind(), "int");

  // A copy, so the parameter pushed onto it must not show up in the filter's own list.
  AbstractFilter::FilterParameterList list = filter->filterParameters();
  list.push_back(FilterParameter::make());
  EXPECT_EQ(filter->filterParameters().size(), 1u);

  testsupport::RecordingParameterWriter writer;
  filter->writeFilterParameters(&writer);
  EXPECT_EQ(writer.keys(), (std::vector<std::string>{"StepCount", "Label", "Scale"}));
  using Kind = testsupport::RecordingParameterWriter::ValueKind;
  // Checked with ASSERT because the next lines dereference the result; find returns null for a key
  // that was not written.
  ASSERT_NE(writer.find("StepCount"), nullptr);
  EXPECT_EQ(writer.find("StepCount")->kind, Kind::Integer);
  EXPECT_EQ(writer.find("StepCount")->integerValue, 10);
  EXPECT_EQ(writer.find("Label")->textValue, "steps");
  EXPECT_EQ(writer.find("Scale")->floatValue, 0.5f);
  EXPECT_EQ(writer.find("Missing"), nullptr);
}

// A fresh parameter reads "Not_Set" as its value kind, not an empty text, and counts as a plain
// text line until a widget kind is set.
TEST(AbstractFilter, NewParameterHasDefinedDefaults) {
  FilterParameter::Pointer parameter = FilterParameter::make();
  EXPECT_EQ(parameter->valueKind(), "Not_Set");
  EXPECT_EQ(parameter->label(), "");
  EXPECT_EQ(parameter->propertyKey(), "");
  EXPECT_EQ(parameter->widgetKind(), FilterParameter::TextLine);
  EXPECT_EQ(parameter->fileExtension(), "");
  EXPECT_EQ(parameter->toolTip(), "");
}

// Kind -1 counts messages of any kind. A k of 0 does not cancel, and neither does 99, since a full
// run sends only eleven messages: ten progress and one status.
TEST(AbstractFilter, ObserverCancelsAtItsKthMessage) {
  struct Case {
    size_t k;
    int32_t kind;
    int expectedSteps;
  };
  for (const Case& c :
       {Case{3, -1, 3}, Case{1, PipelineMessage::Progress, 1}, Case{0, -1, 10}, Case{99, -1, 10}}) {
    SteppingFilter::Pointer filter = SteppingFilter::make();
    RecordingObserver observer;
    observer.cancelAtMessage(filter.get(), c.k, c.kind);
    filter->attachObserver(&observer);
    filter->execute();
    EXPECT_EQ(filter->completedSteps, c.expectedSteps) << "k " << c.k;
    const bool cancelled = c.expectedSteps < filter->steps;
    EXPECT_EQ(filter->errorCondition(), cancelled ? -1 : 0);
    ASSERT_FALSE(observer.messages().empty());
    EXPECT_EQ(observer.texts().back(), cancelled ? "Cancelling filter" : "Complete");
    // Counting progress messages alone leaves out the closing error or status, so the count must
    // equal the completed steps.
    EXPECT_EQ(observer.messagesOfKind(PipelineMessage::Progress).size(),
              static_cast<size_t>(c.expectedSteps));
  }
}

TEST(AbstractFilter, CancelFromAnotherThreadStopsARunningExecute) {
  WaitingFilter filter;
  std::thread canceller([&] {
    // Without this wait the request could arrive before execute begins, and the test would not
    // show a running filter being stopped.
    while (!filter.started.load()) {
      std::this_thread::yield();
    }
    filter.requestCancel(true);
  });
  filter.execute();
  // Joined before the checks, and required in any case: destroying a joinable std::thread
  // terminates the program.
  canceller.join();
  EXPECT_EQ(filter.errorCondition(), -1);
  // The flag outlives the run, so the filter counts as cancelled until requestCancel(false) clears
  // it.
  EXPECT_TRUE(filter.cancelRequested());
  filter.requestCancel(false);
  EXPECT_FALSE(filter.cancelRequested());
}
