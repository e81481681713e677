/*
 * Base part of the column parsers: the constructor records the caller's array, point count and
 * name without allocating, and the destructor frees no array.
 */
#include "RozuVer/DataParser.h"

#include <cstring>

namespace RozuVer {

DataParser::DataParser(void* columnArray, int32_t pointCount, const std::string& columnName)
    : m_ColumnArray(columnArray), m_PointCount(pointCount), m_ColumnName(columnName) {}

DataParser::~DataParser() = default;

std::string DataParser::classTag() const { return "DataParser"; }

bool DataParser::isKindOf(const char* name) const {
  return name != nullptr && std::strcmp(name, "DataParser") == 0;
}

}  // namespace RozuVer
