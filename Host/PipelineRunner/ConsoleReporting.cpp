/*
 * Turns pipeline messages and filter options into lines on standard output. formatMessage builds
 * the text both for broadcasts reaching ConsoleObserver and for messages a filter leaves in its
 * list; oneLine and kindWord serve its form for messages other than progress. The writer's methods
 * turn a value into text and hand it to printOption.
 */
#include "Host/PipelineRunner/ConsoleReporting.h"

#include <charconv>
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

void printOption(const std::string& key, const std::string& value) {
  std::cout << "  " << key << " = " << value << std::endl;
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

int32_t ConsoleParametersWriter::writeFloatValue(std::string key, float value) {
  char buffer[32];
  // to_chars gives the shortest text that reads back as the same float, so 0.1f prints as 0.1. It
  // adds no terminating null, hence the explicit end below.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  printOption(key, std::string(buffer, result.ptr));
  return 0;
}

int32_t ConsoleParametersWriter::writeIntegerValue(std::string key, int32_t value) {
  printOption(key, std::to_string(value));
  return 0;
}

int32_t ConsoleParametersWriter::writeTextValue(std::string key, std::string value) {
  printOption(key, value);
  return 0;
}

}  // namespace pipelinerunner
