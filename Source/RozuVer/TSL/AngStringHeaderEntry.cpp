/*
 * Keeps the text after an ang header key, dropping one colon and the spaces behind it, and prints
 * it beside its key.
 */
#include "RozuVer/TSL/AngStringHeaderEntry.h"

namespace RozuVer {

AngStringHeaderEntry::AngStringHeaderEntry(const std::string& key) : m_Key(key) {}

AngStringHeaderEntry::~AngStringHeaderEntry() = default;

AngStringHeaderEntry::Pointer AngStringHeaderEntry::make(const std::string& key) {
  return Pointer(new AngStringHeaderEntry(key));
}

void AngStringHeaderEntry::parseText(char* text, size_t start, size_t length) {
  size_t p = start;
  if (p < length && text[p] == ':') {
    ++p;
  }
  while (p < length && text[p] == ' ') {
    ++p;
  }
  // `length` is the line's end position. Clamping `p` to it gives an empty value when `start` lies
  // beyond the line.
  m_Value.assign(text + (p < length ? p : length), text + length);
}

std::ostream& AngStringHeaderEntry::printEntry(std::ostream& out) const {
  out << m_Key << "  " << m_Value << std::endl;
  return out;
}

}  // namespace RozuVer
