/*
 * Covers how a subject hands messages to its observers, and how the messages themselves copy.
 * Observers are held as plain pointers in an ordered list that may contain repeats and nulls, and
 * broadcasting walks that list in order. Broadcasting can also rewrite the origin in the caller's
 * own message, so tests inspect both the observers and the message they sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingObserver.h"
#include "VelmoraLib/Common/Observable.h"
#include "VelmoraLib/Common/PipelineMessage.h"

using Velmora::Observable;
using Velmora::PipelineMessage;
using Velmora::PipelineObserver;

namespace {

// Appends its own name to a shared log on every message, so tests see the delivery order.
class NamedObserver : public PipelineObserver {
 public:
  // The log is borrowed and shared between observers, so it must outlive all of them.
  NamedObserver(std::string name, std::vector<std::string>* log)
      : m_Name(std::move(name)), m_Log(log) {}
  void receiveMessage(const PipelineMessage& message) override {
    // Observer "a" receiving the text "1" adds "a:1", so one log shows both who was called and in
    // what order.
    m_Log->push_back(m_Name + ":" + message.text());
  }

 private:
  std::string m_Name;
  std::vector<std::string>* m_Log;
};

// Detaches itself from its subject on its first message.
class LeavingObserver : public PipelineObserver {
 public:
  explicit LeavingObserver(Observable* subject) : m_Subject(subject) {}
  void receiveMessage(const PipelineMessage&) override {
    ++received;
    // Changes the subject's list while the subject is still walking it.
    m_Subject->detachObserver(this);
  }
  int received = 0;

 private:
  Observable* m_Subject;
};

// Callers keep the result in a variable, since broadcastMessage may modify the message it is
// given.
PipelineMessage statusMessage(const std::string& text) {
  return PipelineMessage("Origin", text, 0, PipelineMessage::Status, -1);
}

}  // namespace

TEST(Observable, DeliversInAttachmentOrderAndDetachesFirstEntryOnly) {
  std::vector<std::string> log;
  NamedObserver a("a", &log);
  NamedObserver b("b", &log);
  Observable subject;
  subject.attachObserver(&a);
  subject.attachObserver(&b);
  // Attaching the same observer again adds a second entry, which brings a second delivery of each
  // message.
  subject.attachObserver(&a);

  PipelineMessage first = statusMessage("1");
  subject.broadcastMessage(first);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

  // Removes only the earliest match, turning a, b, a into b, a. Detaching an observer that is not
  // in the list changes nothing.
  subject.detachObserver(&a);
  EXPECT_EQ(subject.observerList(), (Observable::ObserverList{&b, &a}));
  log.clear();
  PipelineMessage second = statusMessage("2");
  subject.broadcastMessage(second);
  EXPECT_EQ(log, (std::vector<std::string>{"b:2", "a:2"}));

  NamedObserver absent("c", &log);
  subject.detachObserver(&absent);
  EXPECT_EQ(subject.observerList(), (Observable::ObserverList{&b, &a}));
}

TEST(Observable, MessageOriginReplacesTheCallersRecordEvenWithoutObservers) {
  Observable subject;
  PipelineMessage message = statusMessage("text");
  // With no message origin set on the subject, the message keeps the one it was built with.
  subject.broadcastMessage(message);
  EXPECT_EQ(message.origin(), "Origin");

  subject.setMessageOrigin("Host Label");
  EXPECT_EQ(subject.messageOrigin(), "Host Label");
  // The origin is overwritten in the caller's object, although nobody is attached to receive it.
  subject.broadcastMessage(message);
  EXPECT_EQ(message.origin(), "Host Label");

  testsupport::RecordingObserver observer;
  subject.attachObserver(&observer);
  PipelineMessage other("Filter", "x", -3, PipelineMessage::Error, -1);
  subject.broadcastMessage(other);
  ASSERT_EQ(observer.messages().size(), 1u);
  EXPECT_EQ(observer.messages()[0].origin(), "Host Label");
  EXPECT_EQ(observer.messages()[0].code(), -3);
}

TEST(Observable, SetObserverListCopiesTheList) {
  testsupport::RecordingObserver a;
  testsupport::RecordingObserver b;
  Observable::ObserverList list{&a, &b, &a};
  Observable subject;
  subject.attachObserver(&b);
  // Replaces the earlier attachment of b instead of adding to it; otherwise b would receive two
  // messages below. Clearing the local list afterwards shows that the subject holds its own copy.
  subject.setObserverList(list);
  list.clear();
  EXPECT_EQ(subject.observerList(), (Observable::ObserverList{&a, &b, &a}));

  PipelineMessage message = statusMessage("m");
  subject.broadcastMessage(message);
  EXPECT_EQ(a.messages().size(), 2u);
  EXPECT_EQ(b.messages().size(), 1u);
}

TEST(Observable, ObserverMayDetachDuringDeliveryAndNullEntriesAreSkipped) {
  Observable subject;
  LeavingObserver leaving(&subject);
  testsupport::RecordingObserver recorder;
  subject.setObserverList({nullptr, &leaving, &recorder});

  PipelineMessage message = statusMessage("m");
  subject.broadcastMessage(message);
  // In the first broadcast the leaving observer at index 1 detaches, the recorder moves from index
  // 2 to 1, and the walk goes on past it. This second broadcast reaches the recorder, hence its
  // single message.
  subject.broadcastMessage(message);
  EXPECT_EQ(leaving.received, 1);
  // The entry after a self-detaching observer moves into its place and is skipped once.
  EXPECT_EQ(recorder.messages().size(), 1u);
  // Null entries are passed over in delivery but stay in the list.
  EXPECT_EQ(subject.observerList(), (Observable::ObserverList{nullptr, &recorder}));
}

TEST(PipelineMessage, ConstructorsAndCopiesHoldIndependentTexts) {
  PipelineMessage fromText("Origin", std::string("text"), -7, PipelineMessage::InputError, -1);
  PipelineMessage fromCText("Origin", "text", -7, PipelineMessage::InputError, -1);
  // The cast selects the C-text constructor, which turns a null pointer into an empty text.
  PipelineMessage fromNull("Origin", static_cast<const char*>(nullptr), 0, 0, -1);
  EXPECT_EQ(fromCText.text(), fromText.text());
  EXPECT_EQ(fromNull.text(), "");
  EXPECT_EQ(fromText.kind(), 5);
  EXPECT_EQ(fromText.code(), -7);
  EXPECT_EQ(fromText.progress(), -1);

  // Changes to the copy must not reach the source, so the original texts are checked again
  // afterwards.
  PipelineMessage copy(fromText);
  copy.setText("changed");
  copy.setOrigin("other");
  EXPECT_EQ(fromText.text(), "text");
  EXPECT_EQ(fromText.origin(), "Origin");
  PipelineMessage assigned = fromNull;
  // Assignment replaces the empty text that the object was first copied with.
  assigned = copy;
  EXPECT_EQ(assigned.text(), "changed");
}
