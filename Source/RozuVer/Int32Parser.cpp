/*
 * Converts the text fields of one column to int32_t and stores each at its point index in the
 * untyped array held by the base class.
 */
#include "RozuVer/Int32Parser.h"

#include <cstring>

#include "RozuVer/EbsdText.h"

namespace RozuVer {

Int32Parser::Int32Parser(void* columnArray, int32_t pointCount, const std::string& columnName)
    : DataParser(columnArray, pointCount, columnName) {}

Int32Parser::~Int32Parser() = default;

Int32Parser::Pointer Int32Parser::make(void* columnArray, int32_t pointCount,
                                       const std::string& columnName) {
  return Pointer(new Int32Parser(columnArray, pointCount, columnName));
}

std::string Int32Parser::classTag() const { return "Int32Parser"; }

bool Int32Parser::isKindOf(const char* name) const {
  return name != nullptr && std::strcmp(name, "Int32Parser") == 0;
}

// The array must hold int32_t elements and `index` must lie inside it, as neither is checked here.
// A token without a number leaves its element untouched.
void Int32Parser::parseToken(std::string_view token, size_t index) {
  const char* cursor = token.data();
  int32_t value = 0;
  if (scanInt32(cursor, token.data() + token.size(), value)) {
    static_cast<int32_t*>(columnArray())[index] = value;
  }
}

}  // namespace RozuVer
