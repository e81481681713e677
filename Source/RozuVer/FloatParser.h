#pragma once

#include "RozuVer/DataParser.h"

namespace RozuVer {

// Fills a column of float values, each field read as the C conversion "%f" reads it.
class FloatParser : public DataParser {
 public:
  using Pointer = boost::shared_ptr<FloatParser>;

  static Pointer make(void* columnArray, int32_t pointCount, const std::string& columnName);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~FloatParser() override;
  void parseToken(std::string_view token, size_t index) override;

 protected:
  FloatParser(void* columnArray, int32_t pointCount, const std::string& columnName);
};

}  // namespace RozuVer
