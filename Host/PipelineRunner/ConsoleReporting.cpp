#include "Host/PipelineRunner/ConsoleReporting.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <iostream>

namespace pipelinerunner {

namespace {

std::string oneLine(const std::string& text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    line.push_back(c == '\n' || c == '\r' ? ' ' : c);
  }
  const size_t first = line.find_first_not_of(' ');
  // An empty or all-blank text has no first position, and substr would throw on npos.
  if (first == std::string::npos) {
    return std::string();
  }
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

const char* kindWord(int32_t kind) {
  switch (kind) {
    case Velmora::PipelineMessage::Status:
      return "Status";
    case Velmora::PipelineMessage::Progress:
      return "Progress";
    // Any kind without a case of its own is reported as an error.
    default:
      return "Error";
  }
}

}  // namespace

std::string formatMessage(const Velmora::PipelineMessage& message) {
  if (message.kind() == Velmora::PipelineMessage::Progress) {
    return message.origin() + ": " + std::to_string(message.progress()) + "%";
  }
  return message.origin() + ": " + kindWord(message.kind()) + ": " + oneLine(message.text()) +
         " (code " + std::to_string(message.code()) + ")";
}

void ConsoleObserver::receiveMessage(const Velmora::PipelineMessage& message) {
  std::cout << formatMessage(message) << std::endl;
}

std::string floatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

int32_t ConsoleParametersWriter::writeFloatValue(std::string key, float value) {
  m_Options.emplace_back(std::move(key), floatText(value));
  return 0;
}

int32_t ConsoleParametersWriter::writeIntegerValue(std::string key, int32_t value) {
  m_Options.emplace_back(std::move(key), std::to_string(value));
  return 0;
}

int32_t ConsoleParametersWriter::writeTextValue(std::string key, std::string value) {
  m_Options.emplace_back(std::move(key), std::move(value));
  return 0;
}

std::vector<ConsoleParametersWriter::Option> typedOptions(Velmora::AbstractFilter& filter) {
  ConsoleParametersWriter writer;
  filter.writeFilterParameters(&writer);
  std::vector<ConsoleParametersWriter::Option> options = writer.options();
  const auto isWritten = [&options](const std::string& key) {
    return std::any_of(options.begin(), options.end(),
                       [&key](const ConsoleParametersWriter::Option& o) { return o.first == key; });
  };
  std::vector<std::string> declared;
  std::deque<std::string> unwritten;
  for (const Velmora::FilterParameter::Pointer& parameter : filter.filterParameters()) {
    declared.push_back(parameter->propertyKey());
    if (!isWritten(parameter->propertyKey())) {
      unwritten.push_back(parameter->propertyKey());
    }
  }
  for (ConsoleParametersWriter::Option& option : options) {
    if (!unwritten.empty() &&
        std::find(declared.begin(), declared.end(), option.first) == declared.end()) {
      option.first = unwritten.front();
      unwritten.pop_front();
    }
  }
  return options;
}

}  // namespace pipelinerunner
