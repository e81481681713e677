/*
 * Stores the text of one ctf header field under its key and prints both, separated by two spaces.
 */
#include "RozuVer/HKL/CtfStringHeaderEntry.h"

namespace RozuVer {

CtfStringHeaderEntry::CtfStringHeaderEntry(const std::string& key) : m_Key(key) {}

CtfStringHeaderEntry::~CtfStringHeaderEntry() = default;

CtfStringHeaderEntry::Pointer CtfStringHeaderEntry::make(const std::string& key) {
  return Pointer(new CtfStringHeaderEntry(key));
}

// Copies `length` characters from the beginning of `text`, not from the start position.
void CtfStringHeaderEntry::parseText(char* text, size_t /*start*/, size_t length) {
  m_Value.assign(text, length);
}

std::ostream& CtfStringHeaderEntry::printEntry(std::ostream& out) const {
  out << m_Key << "  " << m_Value << std::endl;
  return out;
}

}  // namespace RozuVer
