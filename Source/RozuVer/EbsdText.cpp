#include "RozuVer/EbsdText.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <limits>

namespace RozuVer {

namespace {

inline bool isCSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

inline bool isHexDigit(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

inline const char* skipSpace(const char* p, const char* end) {
  // Blanks first: they are nearly all the white space between the numbers of a scan.
  while (p != end && *p == ' ') {
    ++p;
  }
  if (p != end && static_cast<unsigned char>(*p) < ' ') {
    while (p != end && isCSpace(*p)) {
      ++p;
    }
  }
  return p;
}

// Reads an optional sign and the decimal digits after it as a magnitude; false without digits.
bool scanMagnitude(const char*& cursor, const char* end, bool& negative, uint64_t& magnitude,
                   bool& overflow) {
  const char* p = skipSpace(cursor, end);
  negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end || !isDigit(*p)) {
    return false;
  }
  const std::from_chars_result parsed = std::from_chars(p, end, magnitude);
  overflow = parsed.ec == std::errc::result_out_of_range;
  cursor = parsed.ptr;
  return true;
}

locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return locale;
}

}  // namespace

bool scanInt32(const char*& cursor, const char* end, int32_t& value) {
  bool negative = false;
  bool overflow = false;
  uint64_t magnitude = 0;
  if (!scanMagnitude(cursor, end, negative, magnitude, overflow)) {
    return false;
  }
  const uint64_t limit = negative ? uint64_t{1} << 31 : (uint64_t{1} << 31) - 1;
  if (overflow || magnitude > limit) {
    magnitude = limit;
  }
  value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                   : static_cast<int32_t>(magnitude);
  return true;
}

bool scanUInt32(const char*& cursor, const char* end, uint32_t& value) {
  bool negative = false;
  bool overflow = false;
  uint64_t magnitude = 0;
  if (!scanMagnitude(cursor, end, negative, magnitude, overflow)) {
    return false;
  }
  if (overflow || magnitude > std::numeric_limits<uint32_t>::max()) {
    value = std::numeric_limits<uint32_t>::max();
    return true;
  }
  const uint32_t low = static_cast<uint32_t>(magnitude);
  value = negative ? 0u - low : low;
  return true;
}

namespace {

// Scan data are mostly short fixed-point numbers. When the digits, without the point, form an
// integer of at most 2^24 and at most 10 of them follow the point, mantissa and power of ten are
// exact floats, so one division gives the correctly rounded value the full conversion gives.
// Anything else (an exponent, a hexadecimal or special form, more digits) is left to the full
// conversion: false, with nothing read.
bool scanShortDecimal(const char* p, const char* end, bool negative, const char*& next,
                      float& value) {
  static const float kPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                       1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
  const char* q = p;
  uint64_t mantissa = 0;
  while (q != end && isDigit(*q)) {
    mantissa = mantissa * 10 + static_cast<uint64_t>(*q - '0');
    ++q;
  }
  const ptrdiff_t wholeDigits = q - p;
  ptrdiff_t fractionDigits = 0;
  if (q != end && *q == '.') {
    const char* fraction = ++q;
    while (q != end && isDigit(*q)) {
      mantissa = mantissa * 10 + static_cast<uint64_t>(*q - '0');
      ++q;
    }
    fractionDigits = q - fraction;
  }
  // Beyond 19 digits the mantissa may have wrapped.
  if (wholeDigits + fractionDigits == 0 || wholeDigits + fractionDigits > 19) {
    return false;
  }
  // Setting bit 5 folds the upper-case letters onto the lower-case ones, and nothing else onto
  // 'e' or 'x'.
  if (q != end && ((*q | 0x20) == 'e' || (*q | 0x20) == 'x')) {
    return false;
  }
  constexpr uint64_t kExactLimit = uint64_t{1} << 24;
  if (mantissa > kExactLimit) {
    // Trailing zeros of the fraction carry nothing; they are dropped only when that helps.
    while (fractionDigits > 0 && mantissa % 10 == 0 && mantissa > kExactLimit) {
      mantissa /= 10;
      --fractionDigits;
    }
    if (mantissa > kExactLimit) {
      return false;
    }
  }
  if (fractionDigits > 10) {
    return false;
  }
  const float magnitude = static_cast<float>(mantissa) / kPowersOfTen[fractionDigits];
  value = negative ? -magnitude : magnitude;
  next = q;
  return true;
}

}  // namespace

bool scanFloat(const char*& cursor, const char* end, float& value) {
  const char* start = skipSpace(cursor, end);
  const char* p = start;
  bool negative = false;
  if (p != end && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  if (p == end || *p == '+' || *p == '-') {
    return false;
  }
  if (scanShortDecimal(p, end, negative, cursor, value)) {
    return true;
  }
  std::chars_format format = std::chars_format::general;
  const char* number = p;
  // "0x" opens a hexadecimal number only when a digit follows; otherwise the 0 stands alone.
  if (end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') &&
      (isHexDigit(p[2]) || (p[2] == '.' && end - p >= 4 && isHexDigit(p[3])))) {
    format = std::chars_format::hex;
    number = p + 2;
  }
  float parsed = 0.0f;
  const std::from_chars_result result = std::from_chars(number, end, parsed, format);
  if (result.ec == std::errc::invalid_argument) {
    return false;
  }
  if (result.ec == std::errc::result_out_of_range) {
    // The C conversion's answer to a number beyond float: infinity, or the nearest tiny value.
    const std::string text(start, result.ptr);
    value = strtof_l(text.c_str(), nullptr, cLocale());
  } else {
    value = negative ? -parsed : parsed;
  }
  cursor = result.ptr;
  return true;
}

bool readTextLine(std::istream& in, std::string& line, size_t* consumed) {
  if (!std::getline(in, line)) {
    line.clear();
    if (consumed != nullptr) {
      *consumed = 0;
    }
    return false;
  }
  if (consumed != nullptr) {
    *consumed = line.size() + (in.eof() ? 0 : 1);
  }
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  return true;
}

std::vector<std::string> splitText(const std::string& text, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t next = text.find(separator, start);
    if (next == std::string::npos) {
      if (start < text.size() || fields.empty()) {
        fields.push_back(text.substr(start));
      }
      break;
    }
    fields.push_back(text.substr(start, next - start));
    start = next + 1;
    if (start == text.size()) {
      break;
    }
  }
  return fields;
}

std::string fileExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    return std::string();
  }
  const char before = path[dot - 1];
  if (before == '\\' || before == '/') {
    return std::string();
  }
  if (path.find_first_of("\\/", dot + 1) != std::string::npos) {
    return std::string();
  }
  return path.substr(dot + 1);
}

}  // namespace RozuVer
