#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "VelmoraLib/Common/FilterParametersWriter.h"

namespace testsupport {

// Keeps every value a filter writes, in call order, with the operation that wrote it.
class RecordingParameterWriter : public Velmora::FilterParametersWriter {
 public:
  enum class ValueKind { Float, Integer, Text };

  struct Entry {
    ValueKind kind = ValueKind::Text;
    std::string key;
    float floatValue = 0.0f;
    int32_t integerValue = 0;
    std::string textValue;
  };

  int32_t writeFloatValue(std::string key, float value) override;
  int32_t writeIntegerValue(std::string key, int32_t value) override;
  int32_t writeTextValue(std::string key, std::string value) override;

  const std::vector<Entry>& entries() const { return m_Entries; }
  std::vector<std::string> keys() const;
  // The first entry under key, or null.
  const Entry* find(const std::string& key) const;

 private:
  std::vector<Entry> m_Entries;
};

}  // namespace testsupport
