#pragma once

#include "RozuVer/DataParser.h"

namespace RozuVer {

// Fills a column of int32_t values, each field read as the C conversion "%d" reads it.
class Int32Parser : public DataParser {
 public:
  using Pointer = boost::shared_ptr<Int32Parser>;

  static Pointer make(void* columnArray, int32_t pointCount, const std::string& columnName);

  std::string classTag() const override;
  bool isKindOf(const char* name) const override;
  ~Int32Parser() override;
  void parseToken(std::string_view token, size_t index) override;

 protected:
  Int32Parser(void* columnArray, int32_t pointCount, const std::string& columnName);
};

}  // namespace RozuVer
