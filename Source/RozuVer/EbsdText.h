#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

// Text handling shared by the scan readers and the colour-map program. Numbers are read in the
// C locale whatever the user's locale, with the semantics of the C scan conversions: leading
// white space is skipped, a '+' or '-' sign is accepted, and reading stops at the first
// character that does not belong to the number.

namespace RozuVer {

// "%d": on success `value` holds the number (clamped to the int32 range), `cursor` points past
// it and the result is true; a text without a number leaves both unchanged and gives false.
bool scanInt32(const char*& cursor, const char* end, int32_t& value);

// "%u": as scanInt32; a '-' sign negates modulo 2^32, as the C conversion does.
bool scanUInt32(const char*& cursor, const char* end, uint32_t& value);

// "%f": decimal, hexadecimal ("0x"), "inf" and "nan" forms; an overflow gives infinity.
bool scanFloat(const char*& cursor, const char* end, float& value);

// The overloads that header entries of any number type use.
inline bool scanNumber(const char*& cursor, const char* end, int32_t& value) {
  return scanInt32(cursor, end, value);
}
inline bool scanNumber(const char*& cursor, const char* end, uint32_t& value) {
  return scanUInt32(cursor, end, value);
}
inline bool scanNumber(const char*& cursor, const char* end, float& value) {
  return scanFloat(cursor, end, value);
}

// One line of any length without its line end; a trailing '\r' of a CR LF line end is cut too.
// False only when the stream had no character left, so a last line without a line end counts.
// `consumed`, when given, receives the bytes taken from the stream, line end included.
bool readTextLine(std::istream& in, std::string& line, size_t* consumed = nullptr);

// The pieces between separators. Adjacent separators give an empty field; a separator at the
// very end gives none after it; an empty text gives one empty field.
std::vector<std::string> splitText(const std::string& text, char separator);

// The text after the last '.' of a path, or empty when there is none, when the '.' starts the
// path or a file name, or when a folder separator ('\' or '/') follows it.
std::string fileExtension(const std::string& path);

}  // namespace RozuVer
