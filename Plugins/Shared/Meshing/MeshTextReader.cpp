#include "Plugins/Shared/Meshing/MeshTextReader.h"

#include <cmath>

namespace Velmora {
namespace meshing {

bool MeshTextReader::open(const std::string& path) {
  m_Path = path;
  m_Error.clear();
  m_Count = m_Read = 0;
  if (!m_Tokens.open(path)) {
    m_Error = path + ": " + m_Tokens.openError();
    return false;
  }
  return true;
}

bool MeshTextReader::nextLine() {
  switch (m_Tokens.nextLine()) {
    case MeshTextTokenizer::Line::Record:
      return true;
    case MeshTextTokenizer::Line::TooLong:
      m_Error = lineError("the line is longer than " +
                          std::to_string(MeshTextTokenizer::BufferSize) + " bytes");
      return false;
    case MeshTextTokenizer::Line::End:
      break;
  }
  if (m_Tokens.readFailed()) {
    m_Error = lineError("the file cannot be read further");
  }
  return false;
}

bool MeshTextReader::readCount(const char* what, int64_t maxCount, int64_t& count) {
  count = 0;
  if (!nextLine()) {
    if (m_Error.empty()) {
      m_Error = m_Path + ": the file is empty; its first line must hold the " + what;
    }
    return false;
  }
  int32_t value = 0;
  if (fieldCount() != 1 || !integerField(0, value)) {
    m_Error = lineError(std::string("expected the ") + what + " alone on the first line");
    return false;
  }
  if (value < 0 || value > maxCount) {
    m_Error = lineError(std::string("the ") + what + " " + std::to_string(value) +
                        " is outside 0 to " + std::to_string(maxCount));
    return false;
  }
  count = m_Count = value;
  m_Read = 0;
  return true;
}

bool MeshTextReader::nextRecord(size_t fields, const std::string& layout) {
  if (!nextLine()) {
    if (m_Error.empty()) {
      m_Error = lineError("the file ends after " + std::to_string(m_Read) + " of its " +
                          std::to_string(m_Count) + " records");
    }
    return false;
  }
  ++m_Read;
  if (fieldCount() != fields) {
    const std::string found = fieldCount() > MaxFields ? "more than " + std::to_string(MaxFields)
                                                       : std::to_string(fieldCount());
    m_Error =
        lineError("expected " + layout + ": " + std::to_string(fields) + " fields, not " + found);
    return false;
  }
  return true;
}

bool MeshTextReader::finish() {
  if (nextLine()) {
    m_Error = lineError("text after the " + std::to_string(m_Count) +
                        " records the first line announces");
    return false;
  }
  return m_Error.empty();
}

bool MeshTextReader::integerField(size_t index, int32_t& value) const {
  return index < fieldCount() && index < MaxFields && parseField(m_Tokens.field(index), value);
}

bool MeshTextReader::realField(size_t index, double& value) const {
  return index < fieldCount() && index < MaxFields && parseField(m_Tokens.field(index), value) &&
         std::isfinite(value);
}

bool MeshTextReader::floatField(size_t index, float& value) const {
  return index < fieldCount() && index < MaxFields && parseField(m_Tokens.field(index), value) &&
         std::isfinite(value);
}

std::string MeshTextReader::fieldError(size_t index, const std::string& what, bool integer) const {
  const std::string_view text =
      index < fieldCount() && index < MaxFields ? m_Tokens.field(index) : std::string_view();
  std::string reason = "is not a number";
  double value = 0;
  if (parseField(text, value)) {
    // A double that the wanted type cannot hold.
    if (!std::isfinite(value)) {
      reason = "is not a finite number";
    } else if (integer && value != std::floor(value)) {
      reason = "is not a whole number";
    } else {
      reason = "is out of range";
    }
  } else {
    std::string_view digits = text;
    if (digits.size() > 1 && digits[0] == '+') {
      digits.remove_prefix(1);
    }
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec == std::errc::result_out_of_range &&
        result.ptr == digits.data() + digits.size()) {
      reason = "is out of range";
    }
  }
  return lineError(what + " '" + std::string(text) + "' " + reason);
}

std::string MeshTextReader::lineError(const std::string& problem) const {
  return m_Path + " line " + std::to_string(lineNumber()) + ": " + problem;
}

}  // namespace meshing
}  // namespace Velmora
