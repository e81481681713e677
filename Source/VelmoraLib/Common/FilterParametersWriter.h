#pragma once

#include <cstdint>
#include <string>

namespace Velmora {

// The host's sink for a filter's option values, filled by AbstractFilter::writeFilterParameters
// under the filter's property keys. Filters ignore the results.
class FilterParametersWriter {
 public:
  virtual ~FilterParametersWriter();

  virtual int32_t writeFloatValue(std::string key, float value) = 0;
  // Switches pass 0 or 1.
  virtual int32_t writeIntegerValue(std::string key, int32_t value) = 0;
  virtual int32_t writeTextValue(std::string key, std::string value) = 0;
};

}  // namespace Velmora
