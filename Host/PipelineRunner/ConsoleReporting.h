#pragma once

#include <string>

#include "VelmoraLib/Common/FilterParametersWriter.h"
#include "VelmoraLib/Common/PipelineMessage.h"
#include "VelmoraLib/Common/PipelineObserver.h"

namespace pipelinerunner {

// One line per message: origin, text and code, or origin and percentage for progress. Line
// breaks inside a text become blanks so that every message stays on its line.
std::string formatMessage(const Velmora::PipelineMessage& message);

// Prints every message broadcast to it on standard output.
class ConsoleObserver : public Velmora::PipelineObserver {
 public:
  void receiveMessage(const Velmora::PipelineMessage& message) override;
};

// Prints each option a filter writes as "  Key = value", numbers in the C locale.
class ConsoleParametersWriter : public Velmora::FilterParametersWriter {
 public:
  int32_t writeFloatValue(std::string key, float value) override;
  int32_t writeIntegerValue(std::string key, int32_t value) override;
  int32_t writeTextValue(std::string key, std::string value) override;
};

}  // namespace pipelinerunner
