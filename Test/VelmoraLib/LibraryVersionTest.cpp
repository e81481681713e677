/*
 * Checks the shape of the library's version text with a small matcher that walks the string once,
 * its two lambdas sharing one position. The first test applies the matcher to the real text; the
 * second feeds it good and nearly good strings, so that a matcher grown too lenient is noticed.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "VelmoraLib/Common/LibraryVersion.h"

namespace {

// "v", digits, ".", digits, ".g", exactly seven lower-case hexadecimal digits.
bool hasVersionForm(const std::string& text) {
  size_t at = 0;
  auto digits = [&] {
    const size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) {
      ++at;
    }
    return at > start;
  };
  auto literal = [&](const char* expected) {
    const std::string part(expected);
    // The position never passes the end of the text, so compare() cannot throw; at the very end it
    // compares an empty rest, which differs from the literal.
    if (text.compare(at, part.size(), part) != 0) {
      return false;
    }
    at += part.size();
    return true;
  };
  if (!literal("v") || !digits() || !literal(".") || !digits() || !literal(".g")) {
    return false;
  }
  // Checked before the loop, so "v1.2.gabcdef" (six digits) and "v1.2.gabcdef01" (eight) fail on
  // length alone.
  if (text.size() - at != 7) {
    return false;
  }
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace

TEST(LibraryVersion, HasTheVersionForm) {
  EXPECT_TRUE(hasVersionForm(Velmora::libraryVersionText())) << Velmora::libraryVersionText();
}

TEST(LibraryVersion, FormCheckRejectsNearMisses) {
  for (const char* text : {"v1.2.gabcdef0", "v10.345.g0123456"}) {
    EXPECT_TRUE(hasVersionForm(text)) << text;
  }
  for (const char* text : {"", "1.2.gabcdef0", "v.2.gabcdef0", "v1..gabcdef0", "v1.2.abcdef0",
                           "v1.2.gabcdef", "v1.2.gabcdef01", "v1.2.gABCDEF0", "v1.2.gabcdeg0"}) {
    EXPECT_FALSE(hasVersionForm(text)) << text;
  }
}
