#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraLib/Common/AbstractFilter.h"
#include "VelmoraLib/Common/PipelineMessage.h"
#include "VelmoraLib/Common/PipelineObserver.h"

namespace testsupport {

// Keeps a copy of every message it receives, in arrival order. It can also request a cancel on
// a filter when a chosen message arrives, so tests stop a run at a known point without threads.
class RecordingObserver : public Velmora::PipelineObserver {
 public:
  void receiveMessage(const Velmora::PipelineMessage& message) override;

  // Calls filter->requestCancel(true) right after the k-th message (counting from 1) is
  // recorded; with kind >= 0 only messages of that kind are counted. k of 0 disarms it.
  void cancelAtMessage(Velmora::AbstractFilter* filter, size_t k, int32_t kind = -1);

  const std::vector<Velmora::PipelineMessage>& messages() const { return m_Messages; }
  std::vector<Velmora::PipelineMessage> messagesOfKind(int32_t kind) const;
  std::vector<std::string> texts() const;
  void clear() { m_Messages.clear(); }

 private:
  std::vector<Velmora::PipelineMessage> m_Messages;
  Velmora::AbstractFilter* m_CancelTarget = nullptr;
  size_t m_CancelAt = 0;
  int32_t m_CancelKind = -1;
  size_t m_Counted = 0;
};

}  // namespace testsupport
