/*
 * Implements what the scan readers share: header-entry lookup, opening a scan, bounding its size
 * and computing the reorder table. Opening and sizing both use m_FileName, which must be set
 * beforehand.
 */
#include "RozuVer/EbsdReader.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>

namespace RozuVer {

EbsdReader::~EbsdReader() = default;

std::string EbsdReader::classTag() const { return "EbsdReader"; }

bool EbsdReader::isKindOf(const char* name) const {
  return name != nullptr && std::strcmp(name, "EbsdReader") == 0;
}

EbsdHeaderEntry* EbsdReader::headerEntry(const std::string& key) const {
  const HeaderEntries::const_iterator found = m_HeaderEntries.find(key);
  return found == m_HeaderEntries.end() ? nullptr : found->second.get();
}

void EbsdReader::reportNullValue(const std::string& key) {
  std::cout << "Value for Key: " << key << " was null." << std::endl;
}

std::vector<size_t> EbsdReader::reorderDestinations(int64_t rows, int64_t width) const {
  std::vector<size_t> destination(static_cast<size_t>(rows * width));
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < width; ++c) {
      int64_t toRow = r;
      int64_t toColumn = c;
      if (m_FlipRowsAndColumns) {
        toRow = rows - 1 - r;
        toColumn = width - 1 - c;
      }
      // Applied after the first flip. In a 2 x 3 grid, point 0 goes to index 5 with the first
      // option, 3 with the second, and 2 with both, where only the columns end up reversed.
      if (m_FlipRowOrder) {
        toRow = rows - 1 - toRow;
      }
      destination[static_cast<size_t>(r * width + c)] =
          static_cast<size_t>(toRow * width + toColumn);
    }
  }
  return destination;
}

bool EbsdReader::openScan(std::ifstream& in, const std::string& failureText) {
  // Cleared before opening, so a failed open also leaves the header marked as not done, while the
  // old header text stays.
  m_HeaderDone = false;
  in.open(m_FileName);
  if (!in.is_open()) {
    std::cout << failureText << m_FileName << std::endl;
    return false;
  }
  m_HeaderText.clear();
  return true;
}

size_t EbsdReader::bytesAfter(uint64_t offset) const {
  struct stat info;
  if (::stat(m_FileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return SIZE_MAX;
  }
  const uint64_t size = static_cast<uint64_t>(info.st_size);
  // Testing first keeps the unsigned subtraction from wrapping when the offset lies past the end.
  return offset >= size ? 0 : static_cast<size_t>(size - offset);
}

}  // namespace RozuVer
