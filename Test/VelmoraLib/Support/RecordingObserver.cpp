/*
 * Stores received messages and, when armed, cancels a filter from inside the message callback.
 * Arming sets the target, the count and the kind that receiveMessage then checks for each message.
 */
#include "RecordingObserver.h"

namespace testsupport {

void RecordingObserver::receiveMessage(const Velmora::PipelineMessage& message) {
  m_Messages.push_back(message);
  if (m_CancelTarget == nullptr || m_CancelAt == 0) {
    return;
  }
  if (m_CancelKind >= 0 && message.kind() != m_CancelKind) {
    return;
  }
  // Only messages that pass the kind test are counted. Equality makes the request fire once: with
  // 2 armed, the second match cancels and the third does not.
  if (++m_Counted == m_CancelAt) {
    m_CancelTarget->requestCancel(true);
  }
}

void RecordingObserver::cancelAtMessage(Velmora::AbstractFilter* filter, size_t k, int32_t kind) {
  m_CancelTarget = filter;
  m_CancelAt = k;
  m_CancelKind = kind;
  // Counting restarts here, so messages recorded before arming do not count.
  m_Counted = 0;
}

std::vector<Velmora::PipelineMessage> RecordingObserver::messagesOfKind(int32_t kind) const {
  std::vector<Velmora::PipelineMessage> found;
  for (const Velmora::PipelineMessage& message : m_Messages) {
    if (message.kind() == kind) {
      found.push_back(message);
    }
  }
  return found;
}

std::vector<std::string> RecordingObserver::texts() const {
  std::vector<std::string> found;
  found.reserve(m_Messages.size());
  for (const Velmora::PipelineMessage& message : m_Messages) {
    found.push_back(message.text());
  }
  return found;
}

}  // namespace testsupport
