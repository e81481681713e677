/*
 * Serves lines as views into the current block and copies only those that cross a block boundary.
 * Each refill overwrites the block, so next() saves the unfinished part in m_Joined first.
 */
#include "RozuVer/EbsdLineReader.h"

#include <cstring>

namespace RozuVer {

EbsdLineReader::EbsdLineReader(std::istream& in, size_t blockSize)
    : m_Source(in.rdbuf()), m_Block(blockSize == 0 ? 1 : blockSize) {}

bool EbsdLineReader::refill() {
  if (m_Source == nullptr) {
    return false;
  }
  const std::streamsize got =
      m_Source->sgetn(m_Block.data(), static_cast<std::streamsize>(m_Block.size()));
  m_Begin = 0;
  m_End = got > 0 ? static_cast<size_t>(got) : 0;
  return m_End > 0;
}

bool EbsdLineReader::next(std::string_view& line) {
  m_Joined.clear();
  bool any = false;
  while (true) {
    const char* start = m_Block.data() + m_Begin;
    const void* found = std::memchr(start, '\n', m_End - m_Begin);
    if (found != nullptr) {
      const char* end = static_cast<const char*>(found);
      m_Begin = static_cast<size_t>(end - m_Block.data()) + 1;
      if (m_Joined.empty()) {
        line = std::string_view(start, static_cast<size_t>(end - start));
      } else {
        m_Joined.append(start, end);
        line = m_Joined;
      }
      break;
    }
    m_Joined.append(start, m_End - m_Begin);
    // Tells an unterminated last line from the true end: after "a\n" nothing remains, so no extra
    // empty line is reported.
    any = any || m_End > m_Begin;
    if (!refill()) {
      if (!any) {
        line = std::string_view();
        return false;
      }
      line = m_Joined;
      break;
    }
  }
  if (!line.empty() && line.back() == '\r') {
    line.remove_suffix(1);
  }
  return true;
}

}  // namespace RozuVer
