/*
 * Turns one text field at a time into a float and stores it at the point's index in a column array
 * that the caller supplies.
 */
#include "RozuVer/FloatParser.h"

#include <cstring>

#include "RozuVer/EbsdText.h"

namespace RozuVer {

FloatParser::FloatParser(void* columnArray, int32_t pointCount, const std::string& columnName)
    : DataParser(columnArray, pointCount, columnName) {}

FloatParser::~FloatParser() = default;

FloatParser::Pointer FloatParser::make(void* columnArray, int32_t pointCount,
                                       const std::string& columnName) {
  return Pointer(new FloatParser(columnArray, pointCount, columnName));
}

std::string FloatParser::classTag() const { return "FloatParser"; }

bool FloatParser::isKindOf(const char* name) const {
  return name != nullptr && std::strcmp(name, "FloatParser") == 0;
}

void FloatParser::parseToken(std::string_view token, size_t index) {
  const char* cursor = token.data();
  float value = 0;
  // A field without a number, such as an empty one, leaves the element untouched, so whatever the
  // column was filled with beforehand stays visible.
  if (scanFloat(cursor, token.data() + token.size(), value)) {
    static_cast<float*>(columnArray())[index] = value;
  }
}

}  // namespace RozuVer
