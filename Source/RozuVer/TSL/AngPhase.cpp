/*
 * Fills one phase block from ang header lines. Text fields go through valueText, single numbers
 * through readNumberAfterColon and lists through readNumberList. Each helper gets the whole line
 * and begins at `start`, just after the key; `length` is the end position in the line, not the
 * size of the value.
 */
#include "RozuVer/TSL/AngPhase.h"

#include <cstring>

#include "RozuVer/EbsdText.h"

namespace RozuVer {

namespace {

// The value text of a phase line: after one optional ':' and any blanks and tabs, without up
// to two trailing line-end characters.
std::string valueText(const char* text, size_t start, size_t length) {
  // A start beyond the line is clamped to its end, which gives an empty string.
  size_t first = start < length ? start : length;
  if (first < length && text[first] == ':') {
    ++first;
  }
  while (first < length && (text[first] == ' ' || text[first] == '\t')) {
    ++first;
  }
  size_t last = length;
  // With "Ni\r\n" both end characters go and "Ni" remains; with "Ni\n\r\n" the limit of two leaves
  // "Ni\n". Trailing blanks are kept.
  for (int cut = 0; cut < 2 && last > first && (text[last - 1] == '\r' || text[last - 1] == '\n');
       ++cut) {
    --last;
  }
  return std::string(text + first, text + last);
}

// Every number of the value text in order, up to the first text that is no number.
template <typename T>
void readNumberList(const char* text, size_t start, size_t length, std::vector<T>& list) {
  // Clearing first makes a repeated header line replace the earlier list instead of extending it.
  list.clear();
  const std::string values = valueText(text, start, length);
  const char* cursor = values.data();
  const char* end = cursor + values.size();
  T value = 0;
  // scanNumber moves the cursor past what it read, so "3.5 3.5 90" gives three elements.
  while (scanNumber(cursor, end, value)) {
    list.push_back(value);
  }
}

// Reads one number after an optional ':'. A position at or past the line's end returns early, so
// the field keeps its earlier value.
template <typename T>
void readNumberAfterColon(const char* text, size_t start, size_t length, T& value) {
  if (start >= length) {
    return;
  }
  const char* cursor = text + start;
  if (*cursor == ':') {
    ++cursor;
  }
  scanNumber(cursor, text + length, value);
}

}  // namespace

AngPhase::~AngPhase() = default;

std::string AngPhase::classTag() const { return "AngPhase"; }

bool AngPhase::isKindOf(const char* name) const {
  return name != nullptr && std::strcmp(name, "AngPhase") == 0;
}

void AngPhase::parseIndex(const char* text, size_t start, size_t length) {
  readNumberAfterColon(text, start, length, index);
}

void AngPhase::parseMaterialName(const char* text, size_t start, size_t length) {
  materialName = valueText(text, start, length);
}

void AngPhase::parseFormula(const char* text, size_t start, size_t length) {
  formula = valueText(text, start, length);
}

void AngPhase::parseInfo(const char* text, size_t start, size_t length) {
  info = valueText(text, start, length);
}

void AngPhase::parseSymmetry(const char* text, size_t start, size_t length) {
  readNumberAfterColon(text, start, length, symmetry);
}

void AngPhase::parseLatticeConstants(const char* text, size_t start, size_t length) {
  readNumberList(text, start, length, latticeConstants);
}

void AngPhase::parseNumberFamilies(const char* text, size_t start, size_t length) {
  readNumberAfterColon(text, start, length, numberFamilies);
}

// Appends one family for each line, even when the line holds no numbers, whereas the list fields
// are replaced. The start is clamped so that it can't pass the end pointer.
void AngPhase::parseHKLFamilies(const char* text, size_t start, size_t length) {
  HKLFamily::Pointer family = HKLFamily::make();
  family->parse(text + (start < length ? start : length), text + length);
  hklFamilies.push_back(family);
}

void AngPhase::parseCategories(const char* text, size_t start, size_t length) {
  readNumberList(text, start, length, categories);
}

}  // namespace RozuVer
