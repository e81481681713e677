#pragma once

#include "VelmoraLib/Common/PipelineMessage.h"

namespace Velmora {

// What the host attaches to an Observable. The record passed in lives only for the call.
class PipelineObserver {
 public:
  virtual ~PipelineObserver();
  virtual void receiveMessage(const PipelineMessage& message) = 0;
};

}  // namespace Velmora
