#include "Plugins/Shared/Meshing/MeshTextReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Velmora {
namespace meshing {

namespace {

const char* const kNodeFieldNames[] = {"node id", "node type", "x", "y", "z"};
const char* const kTriangleFieldNames[] = {"triangle id", "node 1",     "node 2",
                                           "node 3",      "edge 1",     "edge 2",
                                           "edge 3",      "left grain", "right grain"};
const char* const kEdgeFieldNames[] = {"edge id", "first node", "second node", "edge kind",
                                       "grain 1", "grain 2",    "grain 3",     "grain 4"};

}  // namespace

const MeshRecord kNodeRecord = {5, kNodeFieldNames, "a node as id, type, x, y, z", "node count"};
const MeshRecord kTriangleRecord = {
    9, kTriangleFieldNames, "a triangle as id, three node ids, three edge ids and two grain labels",
    "triangle count"};
const MeshRecord kEdgeRecord = {
    8, kEdgeFieldNames, "an edge as id, two node ids, kind and four grain ids", "edge count"};

bool MeshTextReader::open(const std::string& path) {
  m_Path = path;
  m_Error.clear();
  m_Record = nullptr;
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

bool MeshTextReader::readCount(const MeshRecord& record, int64_t& count) {
  count = 0;
  m_Record = nullptr;
  if (!nextLine()) {
    if (m_Error.empty()) {
      m_Error = m_Path + ": the file is empty; its first line must hold the " + record.count;
    }
    return false;
  }
  if (m_Tokens.fieldCount() != 1) {
    m_Error = lineError(std::string("expected the ") + record.count + " alone on the first line");
    return false;
  }
  int32_t value = 0;
  if (!parseField(m_Tokens.field(0), value)) {
    return refuseField(0, true, record.count);
  }
  const int32_t largest = std::numeric_limits<int32_t>::max();
  if (value < 0) {
    m_Error = lineError(std::string("the ") + record.count + " " + std::to_string(value) +
                        " is outside 0 to " + std::to_string(largest));
    return false;
  }
  count = m_Count = value;
  m_Read = 0;
  return true;
}

size_t MeshTextReader::recordsToReserve(const MeshRecord& record) const {
  // Records of one-character fields with their separators and line ends, the least room a
  // record takes.
  const uint64_t fitting = (m_Tokens.bytesRemaining() + 1) / uint64_t(2 * record.fields);
  return size_t(std::min<uint64_t>(uint64_t(m_Count - m_Read), fitting));
}

bool MeshTextReader::nextRecord(const MeshRecord& record) {
  m_Record = &record;
  if (!nextLine()) {
    if (m_Error.empty()) {
      m_Error = lineError("the file ends after " + std::to_string(m_Read) + " of its " +
                          std::to_string(m_Count) + " records");
    }
    return false;
  }
  ++m_Read;
  const size_t found = m_Tokens.fieldCount();
  if (found != record.fields) {
    const std::string text =
        found > MaxFields ? "more than " + std::to_string(MaxFields) : std::to_string(found);
    m_Error = lineError(std::string("expected ") + record.layout + ": " +
                        std::to_string(record.fields) + " fields, not " + text);
    return false;
  }
  return true;
}

bool MeshTextReader::finish() {
  m_Error.clear();
  if (nextLine()) {
    m_Error = lineError("text after the " + std::to_string(m_Count) +
                        " records the first line announces");
    return false;
  }
  return m_Error.empty();
}

bool MeshTextReader::integerAt(size_t index, int32_t& value) {
  return parseField(m_Tokens.field(index), value) ||
         refuseField(index, true, m_Record->names[index]);
}

bool MeshTextReader::floatAt(size_t index, float& value) {
  return (parseField(m_Tokens.field(index), value) && std::isfinite(value)) ||
         refuseField(index, false, m_Record->names[index]);
}

bool MeshTextReader::realAt(size_t index, double& value) {
  return (parseField(m_Tokens.field(index), value) && std::isfinite(value)) ||
         refuseField(index, false, m_Record->names[index]);
}

bool MeshTextReader::refuseField(size_t index, bool integer, const char* name) {
  const std::string_view text = m_Tokens.field(index);
  std::string reason = "is not a number";
  double value = 0;
  if (parseField(text, value)) {
    // A double that the wanted type does not take.
    const bool inIntegerRange = std::fabs(value) <= double(std::numeric_limits<int32_t>::max());
    if (!std::isfinite(value)) {
      reason = "is not a finite number";
    } else if (integer && value != std::floor(value)) {
      reason = "is not a whole number";
    } else if (integer && inIntegerRange) {
      reason = "is not written as an integer";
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
  m_Error = lineError(name + (" '" + std::string(text) + "' ") + reason);
  return false;
}

std::string MeshTextReader::lineError(const std::string& problem) const {
  return m_Path + " line " + std::to_string(lineNumber()) + ": " + problem;
}

}  // namespace meshing
}  // namespace Velmora
