#pragma once

#include <string>
#include <utility>
#include <vector>

#include "VelmoraLib/Common/AbstractFilter.h"
#include "VelmoraLib/Common/FilterParametersWriter.h"
#include "VelmoraLib/Common/PipelineMessage.h"
#include "VelmoraLib/Common/PipelineObserver.h"

namespace pipelinerunner {

// One line per message: origin, text and code, or origin and percentage for progress. Line
// breaks inside a text become blanks so that every message stays on its line.
std::string formatMessage(const Velmora::PipelineMessage& message);

// The shortest C-locale text that reads back as value.
std::string floatText(float value);

// Prints every message broadcast to it on standard output.
class ConsoleObserver : public Velmora::PipelineObserver {
 public:
  void receiveMessage(const Velmora::PipelineMessage& message) override;
};

// Keeps each option a filter writes as key and text, numbers in the C locale, in call order.
class ConsoleParametersWriter : public Velmora::FilterParametersWriter {
 public:
  using Option = std::pair<std::string, std::string>;

  int32_t writeFloatValue(std::string key, float value) override;
  int32_t writeIntegerValue(std::string key, int32_t value) override;
  int32_t writeTextValue(std::string key, std::string value) override;

  const std::vector<Option>& options() const { return m_Options; }

 private:
  std::vector<Option> m_Options;
};

// The options the filter writes, under the keys a user types (its parameters' keys). A filter
// writes each parameter once, mostly under the parameter's own key; a written key that is no
// parameter key stands for the next parameter, in declaration order, left unwritten.
std::vector<ConsoleParametersWriter::Option> typedOptions(Velmora::AbstractFilter& filter);

}  // namespace pipelinerunner
