/*
 * Pins down the text layer below the readers: number scanning, line reading, field splitting, file
 * extensions and key texts. The scan functions take a cursor by reference and move it past what
 * they used, so calls can be chained over one text. readTextLine() takes one line at a time from a
 * stream and serves as the reference for the block-wise EbsdLineReader. In the same way
 * std::from_chars is the reference for scanFloat(), which has to agree with it down to the last
 * bit.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include "RozuVer/EbsdConstants.h"
#include "RozuVer/EbsdLineReader.h"
#include "RozuVer/EbsdText.h"

using namespace RozuVer;

namespace {

// When found is false, value is the 5 the test put in beforehand and used is 0: a failed scan
// changes neither the output nor the cursor, not even past leading blanks.
struct IntCase {
  const char* text;
  bool found;
  int32_t value;
  size_t used;  // characters the scan took
};

TEST(EbsdTextTest, ScanInt32FollowsTheDecimalConversion) {
  // Numbers too large for 32 bits are clamped to the nearest limit, yet all their digits are
  // consumed, 11 characters for 99999999999, so the next scan does not start inside the number.
  // For "  +42 rest" the count is two blanks, the sign and two digits, 5 in all.
  const IntCase cases[] = {
      {"17", true, 17, 2},
      {"  +42 rest", true, 42, 5},
      {"\t-7", true, -7, 3},
      {"1,5", true, 1, 1},
      {"12abc", true, 12, 2},
      {"99999999999", true, INT32_MAX, 11},
      {"-99999999999", true, INT32_MIN, 12},
      {"", false, 5, 0},
      {"   ", false, 5, 0},
      {"abc", false, 5, 0},
      {"+-3", false, 5, 0},
      {"-", false, 5, 0},
  };
  for (const IntCase& c : cases) {
    const std::string text(c.text);
    const char* cursor = text.data();
    int32_t value = 5;
    EXPECT_EQ(scanInt32(cursor, text.data() + text.size(), value), c.found) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_EQ(static_cast<size_t>(cursor - text.data()), c.used) << c.text;
  }
}

TEST(EbsdTextTest, ScanUInt32NegatesLikeTheCConversion) {
  const std::string text = " -1 9";
  const char* cursor = text.data();
  uint32_t value = 0;
  ASSERT_TRUE(scanUInt32(cursor, text.data() + text.size(), value));
  // A minus sign is accepted and wraps modulo 2^32, so -1 becomes 4294967295. The second scan goes
  // on from the moved cursor and skips the blank itself.
  EXPECT_EQ(value, 4294967295u);
  ASSERT_TRUE(scanUInt32(cursor, text.data() + text.size(), value));
  EXPECT_EQ(value, 9u);
}

struct FloatCase {
  const char* text;
  bool found;
  float value;
  size_t used;
};

TEST(EbsdTextTest, ScanFloatFollowsTheFloatConversion) {
  const float unchanged = 5.0f;
  // Scanning takes the longest valid prefix: "1e" uses one character because the exponent has no
  // digits, and "0xg" reads just the 0. Hexadecimal works too, as 0x1.8p1 is 1.5 * 2 = 3. A comma
  // ends the number, so decimal commas must be replaced before this call. The "\x01" literal is
  // split from "5" because the escape would otherwise absorb the digit.
  const FloatCase cases[] = {
      {"1.5e2", true, 150.0f, 5},
      {"  +0.25", true, 0.25f, 7},
      {" \t \r\n\v\f 7.25", true, 7.25f, 12},
      {"\x01"
       "5",
       false, unchanged, 0},
      {"1.5E2", true, 150.0f, 5},
      {"2.5X", true, 2.5f, 3},
      {"-3", true, -3.0f, 2},
      {".5", true, 0.5f, 2},
      {"0,5", true, 0.0f, 1},
      {"2.5x", true, 2.5f, 3},
      {"1e", true, 1.0f, 1},
      {"0x1.8p1", true, 3.0f, 7},
      {"-0x10", true, -16.0f, 5},
      {"0xg", true, 0.0f, 1},
      {"413985199910675280000000000000.000000", true, 4.1398520e29f, 37},
      {"", false, unchanged, 0},
      {"x", false, unchanged, 0},
      {"+", false, unchanged, 0},
      {"-+1", false, unchanged, 0},
  };
  for (const FloatCase& c : cases) {
    const std::string text(c.text);
    const char* cursor = text.data();
    float value = unchanged;
    EXPECT_EQ(scanFloat(cursor, text.data() + text.size(), value), c.found) << c.text;
    EXPECT_FLOAT_EQ(value, c.value) << c.text;
    EXPECT_EQ(static_cast<size_t>(cursor - text.data()), c.used) << c.text;
  }
}

// Values out of range still count as found: too large gives infinity with the sign kept, too small
// gives 0. The five scans share one cursor, which must end exactly at the end of the text.
TEST(EbsdTextTest, ScanFloatOutOfRangeAndSpecialValues) {
  const std::string text = "1e60 -1e60 1e-60 inf -nan";
  const char* cursor = text.data();
  const char* end = text.data() + text.size();
  float value = 0.0f;
  ASSERT_TRUE(scanFloat(cursor, end, value));
  EXPECT_EQ(value, std::numeric_limits<float>::infinity());
  ASSERT_TRUE(scanFloat(cursor, end, value));
  EXPECT_EQ(value, -std::numeric_limits<float>::infinity());
  ASSERT_TRUE(scanFloat(cursor, end, value));
  EXPECT_EQ(value, 0.0f);
  ASSERT_TRUE(scanFloat(cursor, end, value));
  EXPECT_TRUE(std::isinf(value));
  ASSERT_TRUE(scanFloat(cursor, end, value));
  EXPECT_TRUE(std::isnan(value));
  EXPECT_EQ(cursor, end);
}

TEST(EbsdTextTest, ReadTextLineStripsOneCarriageReturnAndKeepsALastLineWithoutLineEnd) {
  const std::string longLine(5000, 'x');
  std::istringstream in("a\r\nb\r\r\n\n" + longLine + "\nlast");
  std::string line;
  size_t consumed = 0;
  // The second number counts the line end as well: "a\r\n" takes 3 characters and "b\r\r\n" takes
  // 4, of which one "\r" stays in the line. The last line has no line end and counts just its 4
  // letters.
  const std::vector<std::pair<std::string, size_t>> expected = {
      {"a", 3}, {"b\r", 4}, {"", 1}, {longLine, 5001}, {"last", 4}};
  for (const auto& e : expected) {
    ASSERT_TRUE(readTextLine(in, line, &consumed));
    EXPECT_EQ(line, e.first);
    EXPECT_EQ(consumed, e.second);
  }
  EXPECT_FALSE(readTextLine(in, line, &consumed));
  // At the end of the stream the count is set to 0, not left at the 4 of the line before.
  EXPECT_EQ(consumed, 0u);
}

TEST(EbsdTextTest, SplitText) {
  // Empty pieces inside the text are kept, but one separator at the very end adds no piece: "a\t"
  // gives one field and "a\t\t" gives two. An empty text still gives one empty field, so the
  // result is not empty for it.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"", {""}},     {"a", {"a"}}, {"a\tb", {"a", "b"}}, {"a\t\tb", {"a", "", "b"}},
      {"a\t", {"a"}}, {"\t", {""}}, {"\ta", {"", "a"}},   {"a\t\t", {"a", ""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(splitText(c.first, '\t'), c.second) << '"' << c.first << '"';
  }
}

TEST(EbsdTextTest, FileExtensionTreatsBothSlashesAsFolderSeparators) {
  // Only a dot within the file name counts, and not one at its start, so "C:\\scans.d\\a" and
  // ".ang" have no extension. With several dots the last decides, and a dot at the end gives an
  // empty extension.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"C:\\scans\\a.ang", "ang"}, {"C:\\scans.d\\a", ""}, {".ang", ""},      {"a.b.ctf", "ctf"},
      {"/data/scans.d/a", ""},     {"/data/.ang", ""},     {"dir\\.ctf", ""}, {"scan", ""},
      {"/tmp/x/scan.ang", "ang"},  {"scan.", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileExtension(c.first), c.second) << c.first;
  }
}

TEST(EbsdTextTest, ConstantsShareTextsAcrossGroups) {
  EXPECT_EQ(AngKeys::xstar, "x-star");
  EXPECT_EQ(AngLowerCaseKeys::xstar, AngKeys::xstar);
  EXPECT_EQ(AngKeys::ZStep, CtfKeys::ZStep);
  EXPECT_EQ(EbsdKeys::Phases, CtfKeys::Phases);
  // PhaseData and Phase are the same text here, so a map or comparison keyed on it cannot tell
  // them apart.
  EXPECT_EQ(AngLowerCaseKeys::PhaseData, "phase");
  EXPECT_EQ(AngLowerCaseKeys::Phase, "phase");
  EXPECT_EQ(AngKeys::ImageQuality, "Image Quality");
  EXPECT_EQ(CtfKeys::ChannelTextFile, "Channel Text File");
  EXPECT_EQ(AngKeys::ang, "ang");
  EXPECT_EQ(CtfKeys::ctf, "ctf");
}

}  // namespace

namespace {

// The short-decimal path and the full conversion must agree bit for bit.
TEST(EbsdTextTest, ScanFloatMatchesFromCharsOnDecimals) {
  // A fixed seed makes the 200000 numbers the same on each run, so a failure can be repeated. The
  // shift drops the low bits, which repeat quickly in a generator of this kind.
  uint64_t state = 12345;
  auto next = [&state]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
  };
  for (int i = 0; i < 200000; ++i) {
    const int whole = static_cast<int>(next() % 1000000);
    // Up to 6 digits before the point and 11 after it make 17, more than a double can always hold
    // exactly, so both short and long decimals occur.
    const int places = static_cast<int>(next() % 12);
    std::string text = (next() % 2 ? "-" : "") + std::to_string(whole);
    if (places > 0) {
      text += ".";
      for (int k = 0; k < places; ++k) {
        text += static_cast<char>('0' + next() % 10);
      }
    }
    float expected = 0.0f;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    const char* cursor = text.data();
    float value = 0.0f;
    ASSERT_TRUE(scanFloat(cursor, text.data() + text.size(), value)) << text;
    // Comparing bytes is stricter than ==: it also tells -0 from 0, which matters for texts such
    // as "-0.00".
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << text;
    ASSERT_EQ(cursor, text.data() + text.size()) << text;
  }
}

}  // namespace

namespace {

// Block by block the lines must be those of the line-at-a-time read, wherever a block ends.
TEST(EbsdTextTest, LineReaderMatchesReadTextLineAtEveryBlockSize) {
  const std::vector<std::string> texts = {"",
                                          "\n",
                                          "a",
                                          "a\n",
                                          "a\r\nbb\r\n",
                                          "a\r\r\n\n\nlast",
                                          "x\ny\r",
                                          std::string(3000, 'z') + "\nq",
                                          "line one\nline two without end"};
  for (const std::string& text : texts) {
    std::vector<std::string> expected;
    std::istringstream reference(text);
    std::string line;
    while (readTextLine(reference, line)) {
      expected.push_back(line);
    }
    // At size 1 each character is a block of its own, which parts "\r" from "\n" and cuts every
    // longer line. At 1 << 20 each text fits in one block.
    for (size_t blockSize : {1, 2, 3, 7, 64, 1 << 20}) {
      std::istringstream in(text);
      EbsdLineReader reader(in, blockSize);
      std::vector<std::string> got;
      std::string_view view;
      while (reader.next(view)) {
        // Each line is copied into a string at once, so the comparison after the loop does not
        // depend on what the view refers to once next() has run again.
        got.emplace_back(view);
      }
      EXPECT_EQ(got, expected) << '"' << text.substr(0, 40) << "\" block " << blockSize;
    }
  }
}

// A stream already read in part goes on where the line-at-a-time read stopped.
TEST(EbsdTextTest, LineReaderContinuesAfterReadTextLine) {
  std::istringstream in("# header\r\nfirst\r\nsecond\r\n");
  std::string line;
  ASSERT_TRUE(readTextLine(in, line));
  // The block reader starts where the stream stands, so the header line must be taken off first.
  // With 4 characters per block, both remaining lines span several blocks.
  EbsdLineReader reader(in, 4);
  std::string_view view;
  ASSERT_TRUE(reader.next(view));
  EXPECT_EQ(view, "first");
  ASSERT_TRUE(reader.next(view));
  EXPECT_EQ(view, "second");
  EXPECT_FALSE(reader.next(view));
}

}  // namespace
