#pragma once

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace RozuVer {

// Reads the rest of a stream line by line through large blocks of its buffer; the data part of
// a scan is millions of short lines, which a line-at-a-time stream read handles slowly. The
// lines are those of readTextLine: any length, without the line end and one trailing '\r', and
// a last line without a line end counts.
class EbsdLineReader {
 public:
  explicit EbsdLineReader(std::istream& in, size_t blockSize = size_t{1} << 20);

  // The next line, valid until the next call; false when the stream has no character left.
  bool next(std::string_view& line);

 private:
  bool refill();

  std::streambuf* m_Source;
  std::vector<char> m_Block;
  size_t m_Begin = 0;
  size_t m_End = 0;
  // A line that runs across blocks is gathered here.
  std::string m_Joined;
};

}  // namespace RozuVer
