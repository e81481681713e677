#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Plugins/Shared/Meshing/MeshTextTokenizer.h"
#include "TestSupport.h"

namespace Velmora {
namespace meshing {
namespace {

using testsupport::TemporaryDirectory;
using testsupport::writeFile;

// A tokenizer open on a file that holds the text.
struct OpenText {
  // A constructor cannot use the ASSERT macros, which return from the function, so a failed open
  // is recorded and the test goes on.
  explicit OpenText(const std::string& text) {
    writeFile(dir.file("in.txt"), text);
    EXPECT_TRUE(tokens.open(dir.file("in.txt")));
  }
  // Declared ahead of the tokenizer, so that the folder is destroyed after it.
  TemporaryDirectory dir;
  MeshTextTokenizer tokens;
};

// Each line read, as its fields joined by '|', or "<too long>".
std::vector<std::string> allLines(const std::string& text) {
  OpenText file(text);
  MeshTextTokenizer& tokens = file.tokens;
  std::vector<std::string> lines;
  for (;;) {
    const MeshTextTokenizer::Line line = tokens.nextLine();
    if (line == MeshTextTokenizer::Line::End) {
      break;
    }
    // A line that is too long ends the reading here, with its number recorded in place of its
    // fields.
    if (line == MeshTextTokenizer::Line::TooLong) {
      lines.push_back("<too long> at line " + std::to_string(tokens.lineNumber()));
      break;
    }
    std::string joined = std::to_string(tokens.lineNumber()) + ":";
    // fieldCount gives the true number of fields on the line, but only the first MaxFields can be
    // read, hence the limit.
    for (size_t i = 0; i < std::min(tokens.fieldCount(), MeshTextTokenizer::MaxFields); ++i) {
      joined += (i > 0 ? "|" : "") + std::string(tokens.field(i));
    }
    if (tokens.fieldCount() > MeshTextTokenizer::MaxFields) {
      joined += "|...";
    }
    lines.push_back(joined);
  }
  return lines;
}

TEST(MeshTextTokenizer, LinesSplitAtBlanksTabsAndCarriageReturns) {
  EXPECT_EQ(allLines("2\r\n\n  \t\n0\t2 0.5  1\r\n1 2\v 3\n"),
            (std::vector<std::string>{"1:2", "4:0|2|0.5|1", "5:1|2\v|3"}));
  // Twelve fields fit exactly. The thirteenth is counted but not kept, which the helper shows as
  // dots.
  EXPECT_EQ(allLines("1 2 3 4 5 6 7 8 9 10 11 12\n1 2 3 4 5 6 7 8 9 10 11 12 13\n"),
            (std::vector<std::string>{"1:1|2|3|4|5|6|7|8|9|10|11|12",
                                      "2:1|2|3|4|5|6|7|8|9|10|11|12|..."}));
  // A last line without its line feed, longer than everything before it in the buffer.
  EXPECT_EQ(allLines("1\n0 2 0.000000000000 1.000000000000 0.25"),
            (std::vector<std::string>{"1:1", "2:0|2|0.000000000000|1.000000000000|0.25"}));
}

TEST(MeshTextTokenizer, LinesAcrossBufferLoadsAndALineTooLong) {
  std::string text;
  std::vector<std::string> expected;
  for (int i = 1; text.size() < 2 * MeshTextTokenizer::BufferSize; ++i) {
    // When i is a multiple of 97 the field is empty and the line holds just its number and a
    // blank, so no second field is expected.
    const std::string field(size_t(i % 97), 'v');
    text += std::to_string(i) + " " + field + "\n";
    expected.push_back(std::to_string(i) + ":" + std::to_string(i) + (field.empty() ? "" : "|") +
                       field);
  }
  EXPECT_TRUE(allLines(text) == expected);
  // The line's text alone is as large as the buffer, leaving no room for its line feed. The short
  // line before it must still be returned.
  const std::vector<std::string> lines =
      allLines("1\n" + std::string(MeshTextTokenizer::BufferSize, 'x') + "\n");
  EXPECT_EQ(lines, (std::vector<std::string>{"1:1", "<too long> at line 2"}));
}

TEST(MeshTextTokenizer, BytesRemainingCountFromTheSizeAtOpening) {
  TemporaryDirectory dir;
  const std::string path = dir.file("in.txt");
  writeFile(path, "2\n0 1\n");
  MeshTextTokenizer tokens;
  EXPECT_FALSE(tokens.open(dir.file("missing.txt")));
  ASSERT_TRUE(tokens.open(path));
  EXPECT_TRUE(tokens.isRegularFile());
  EXPECT_EQ(tokens.bytesRemaining(), 6u);
  ASSERT_EQ(tokens.nextLine(), MeshTextTokenizer::Line::Record);
  EXPECT_EQ(tokens.bytesRemaining(), 4u);
  ASSERT_EQ(tokens.nextLine(), MeshTextTokenizer::Line::Record);
  EXPECT_EQ(tokens.bytesRemaining(), 0u);
  // What is no regular file is refused at the open, saying what it is.
  EXPECT_FALSE(tokens.open(dir.path()));
  EXPECT_EQ(tokens.openError(), "it is a directory, not a regular file");
  EXPECT_FALSE(tokens.isRegularFile());
  EXPECT_EQ(tokens.nextLine(), MeshTextTokenizer::Line::End);
}

struct ConversionCase {
  const char* field;
  bool valid;
  // Ignored when the field is not valid. As a double it holds the integers used here exactly.
  double value;
};

// Each field converts to its value as a T, or is refused.
template <typename T, size_t N>
void expectConversions(const ConversionCase (&cases)[N]) {
  for (const ConversionCase& c : cases) {
    T value{};
    EXPECT_EQ(parseField(c.field, value), c.valid) << c.field;
    if (c.valid) {
      EXPECT_EQ(value, T(c.value)) << c.field;
    }
  }
}

TEST(MeshTextTokenizer, FieldsConvertWholeWithOneOptionalSign) {
  // A single plus or minus is accepted, a second sign is not. 2147483648 is one above the 32-bit
  // maximum and must be refused, not wrapped.
  const ConversionCase integers[] = {{"7", true, 7},           {"+7", true, 7},
                                     {"-0", true, 0},          {"-2147483648", true, INT32_MIN},
                                     {"2147483648", false, 0}, {"+-5", false, 0},
                                     {"++5", false, 0},        {"-+5", false, 0},
                                     {"+", false, 0},          {"", false, 0},
                                     {"5x", false, 0},         {"3.0", false, 0},
                                     {"0x10", false, 0},       {" 5", false, 0}};
  expectConversions<int32_t>(integers);
  // Eleven digits exceed 32 bits but fit in 64. An exponent is refused for integers even where the
  // value is whole.
  const ConversionCase wide[] = {{"99999999999", true, 99999999999.0}, {"1e3", false, 0}};
  expectConversions<int64_t>(wide);
  // The whole field must be used up, so a decimal comma, a second point or an exponent without
  // digits is refused, as is 1e999, which is out of range.
  const ConversionCase reals[] = {{"1.5", true, 1.5}, {"+1.5e1", true, 15.0}, {".5", true, 0.5},
                                  {"-0", true, -0.0}, {"1E-3", true, 0.001},  {"7", true, 7.0},
                                  {"1,5", false, 0},  {"+-1", false, 0},      {"1.5.", false, 0},
                                  {"e5", false, 0},   {"1e", false, 0},       {"1e999", false, 0}};
  expectConversions<double>(reals);
  expectConversions<float>(reals);
  double infinite = 0;
  EXPECT_TRUE(parseField("inf", infinite) && std::isinf(infinite))
      << "the callers decide on values that are not finite";
}

}  // namespace
}  // namespace meshing
}  // namespace Velmora
