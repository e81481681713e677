#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace RozuVer {

// Turns one field of a data line into the value of one point in a column array. The array
// belongs to the reader; the parser only writes into it.
class DataParser {
 public:
  using Pointer = boost::shared_ptr<DataParser>;

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~DataParser();
  // Stores the number of `token` at element `index`; a token without a number leaves the
  // element as it was. The caller keeps `index` below the point count.
  virtual void parseToken(std::string_view token, size_t index) = 0;

  void* columnArray() const { return m_ColumnArray; }
  int32_t pointCount() const { return m_PointCount; }
  const std::string& columnName() const { return m_ColumnName; }

  DataParser(const DataParser&) = delete;
  DataParser& operator=(const DataParser&) = delete;

 protected:
  DataParser(void* columnArray, int32_t pointCount, const std::string& columnName);

 private:
  void* m_ColumnArray;
  int32_t m_PointCount;
  std::string m_ColumnName;
};

}  // namespace RozuVer
