/*
 * Stands in for a real parameter writer and keeps the written values in memory. The three write
 * functions build an entry tagged with their kind, fill the one field that belongs to it and
 * append it, so repeated keys are kept. Tests then read the entries back by order or by key.
 */
#include "RecordingParameterWriter.h"

#include <utility>

namespace testsupport {

namespace {

// The value fields stay at their defaults, so kind tells which one is meaningful.
RecordingParameterWriter::Entry makeEntry(RecordingParameterWriter::ValueKind kind,
                                          std::string key) {
  RecordingParameterWriter::Entry entry;
  entry.kind = kind;
  entry.key = std::move(key);
  return entry;
}

}  // namespace

int32_t RecordingParameterWriter::writeFloatValue(std::string key, float value) {
  Entry entry = makeEntry(ValueKind::Float, std::move(key));
  entry.floatValue = value;
  m_Entries.push_back(std::move(entry));
  // Reports success, as the other writes do; this writer never simulates a failure.
  return 0;
}

int32_t RecordingParameterWriter::writeIntegerValue(std::string key, int32_t value) {
  Entry entry = makeEntry(ValueKind::Integer, std::move(key));
  entry.integerValue = value;
  m_Entries.push_back(std::move(entry));
  return 0;
}

int32_t RecordingParameterWriter::writeTextValue(std::string key, std::string value) {
  Entry entry = makeEntry(ValueKind::Text, std::move(key));
  entry.textValue = std::move(value);
  m_Entries.push_back(std::move(entry));
  return 0;
}

std::vector<std::string> RecordingParameterWriter::keys() const {
  std::vector<std::string> found;
  found.reserve(m_Entries.size());
  for (const Entry& entry : m_Entries) {
    found.push_back(entry.key);
  }
  return found;
}

const RecordingParameterWriter::Entry* RecordingParameterWriter::find(
    const std::string& key) const {
  for (const Entry& entry : m_Entries) {
    if (entry.key == key) {
      // Points into m_Entries, so a later write may move the entries and leave the pointer
      // dangling.
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace testsupport
