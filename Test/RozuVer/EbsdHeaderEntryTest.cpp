/*
 * Checks the small pieces the readers are built from: header entries that turn text into values,
 * column parsers that store tokens in arrays, and the class names used for type queries. Header
 * entries take a mutable character range with a start and an end, and the ctf and ang kinds treat
 * commas, colons and the start position differently. Column parsers write straight into an array
 * supplied by the caller. The last test goes through a reader subclass to show what happens when a
 * key is missing or its entry has another type.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "RozuVer/FloatParser.h"
#include "RozuVer/HDFTypeForPrimitiveAsStr.h"
#include "RozuVer/HKL/CtfHeaderEntry.hpp"
#include "RozuVer/HKL/CtfPhase.h"
#include "RozuVer/HKL/CtfReader.h"
#include "RozuVer/HKL/CtfStringHeaderEntry.h"
#include "RozuVer/Int32Parser.h"
#include "RozuVer/TSL/AngHeaderEntry.hpp"
#include "RozuVer/TSL/AngPhase.h"
#include "RozuVer/TSL/AngReader.h"
#include "RozuVer/TSL/AngStringHeaderEntry.h"
#include "RozuVer/TSL/HKLFamily.h"

using namespace RozuVer;

namespace {

// The text is taken by value because parseText() needs a writable buffer and may change it. Both
// start and end count from the beginning of the text, so end is the full size even when start is
// not 0.
void parse(EbsdHeaderEntry& entry, std::string text, size_t start = 0) {
  entry.parseText(&text[0], start, text.size());
}

// The ang entry skips the colon and stops at the comma, so ": 0,5" gives 0. The ctf entry first
// turns the comma into a point and gives 0.5.
TEST(EbsdHeaderEntryTest, NumberEntriesReadDecimalCommasOnlyInCtf) {
  CtfHeaderEntry<float>::Pointer ctf = CtfHeaderEntry<float>::make("XStep");
  parse(*ctf, "0,5");
  EXPECT_FLOAT_EQ(ctf->value(), 0.5f);

  AngHeaderEntry<float>::Pointer ang = AngHeaderEntry<float>::make("XSTEP");
  parse(*ang, ": 0,5");
  EXPECT_FLOAT_EQ(ang->value(), 0.0f);

  // The ctf entry rewrites the caller's text from the start position on.
  std::string text = "1,5\t2,5";
  CtfHeaderEntry<int>::Pointer count = CtfHeaderEntry<int>::make("XCells");
  // Starting at index 4 leaves the first comma alone and changes only the second. The integer is
  // then read from "2.5" and stops at the point, giving 2.
  count->parseText(&text[0], 4, text.size());
  EXPECT_EQ(text, "1,5\t2.5");
  EXPECT_EQ(count->value(), 2);

  // A text without a number leaves the value.
  ctf->setValue(3.0f);
  parse(*ctf, "none");
  EXPECT_FLOAT_EQ(ctf->value(), 3.0f);
  AngHeaderEntry<int>::Pointer rows = AngHeaderEntry<int>::make("NROWS");
  rows->setValue(-1);
  // A lone colon holds no number, so the -1 set before survives instead of turning into 0.
  parse(*rows, ":");
  EXPECT_EQ(rows->value(), -1);
  parse(*rows, ":  +101");
  EXPECT_EQ(rows->value(), 101);
}

TEST(EbsdHeaderEntryTest, TextEntries) {
  AngStringHeaderEntry::Pointer grid = AngStringHeaderEntry::make("GRID");
  // Index 4 is the colon. The ang entry drops the colon and the spaces after it but keeps
  // everything else, including a trailing line end or, in the next case, a leading tab. Callers
  // that want neither must strip them first.
  parse(*grid, "GRID:   SqrGrid\n", 4);
  EXPECT_EQ(grid->value(), "SqrGrid\n");
  parse(*grid, "GRID \tHexGrid", 4);
  EXPECT_EQ(grid->value(), "\tHexGrid");

  CtfStringHeaderEntry::Pointer prj = CtfStringHeaderEntry::make("Prj");
  // The start position 3 has no effect here: the ctf text entry keeps the whole text, so a path
  // with spaces or colons stays in one piece.
  parse(*prj, "E:\\1 Mag\\a.cpr", 3);
  EXPECT_EQ(prj->value(), "E:\\1 Mag\\a.cpr");

  std::ostringstream out;
  prj->printEntry(out);
  EXPECT_EQ(out.str(), "Prj  E:\\1 Mag\\a.cpr\n");
}

TEST(EbsdHeaderEntryTest, TypeNamesAndTags) {
  EXPECT_EQ(AngStringHeaderEntry::make("k")->hdfTypeName(), "H5T_STRING");
  EXPECT_EQ(CtfStringHeaderEntry::make("k")->hdfTypeName(), "H5T_STRING");
  EXPECT_EQ(AngHeaderEntry<float>::make("k")->hdfTypeName(), "H5T_NATIVE_FLOAT");
  EXPECT_EQ(AngHeaderEntry<int>::make("k")->hdfTypeName(), "H5T_NATIVE_INT32");
  EXPECT_EQ(CtfHeaderEntry<int>::make("k")->hdfTypeName(), "H5T_NATIVE_INT32");
  EXPECT_EQ(CtfHeaderEntry<float>::make("k")->headerKey(), "k");

  EXPECT_EQ(HDFTypeForPrimitiveAsStr<int8_t>(), "H5T_NATIVE_INT8");
  EXPECT_EQ(HDFTypeForPrimitiveAsStr<uint8_t>(), "H5T_NATIVE_UINT8");
  EXPECT_EQ(HDFTypeForPrimitiveAsStr<int16_t>(), "H5T_NATIVE_INT16");
  EXPECT_EQ(HDFTypeForPrimitiveAsStr<uint16_t>(), "H5T_NATIVE_UINT16");
  EXPECT_EQ(HDFTypeForPrimitiveAsStr<uint32_t>(), "H5T_NATIVE_UINT32");
  EXPECT_EQ(HDFTypeForPrimitiveAsStr<int64_t>(), "H5T_NATIVE_INT64");
  EXPECT_EQ(HDFTypeForPrimitiveAsStr<uint64_t>(), "H5T_NATIVE_UINT64");
  EXPECT_EQ(HDFTypeForPrimitiveAsStr<double>(), "H5T_NATIVE_DOUBLE");
  testing::internal::CaptureStdout();
  // In C++ char is a type of its own, distinct from int8_t and uint8_t, so it has no name here.
  // Like bool it yields an empty string and an error line on standard output, not an exception.
  EXPECT_EQ(HDFTypeForPrimitiveAsStr<char>(), "");
  EXPECT_EQ(HDFTypeForPrimitiveAsStr<bool>(), "");
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(printed.find("Error: HDFTypeForPrimitiveAsStr - Unknown Type: "), 0u);

  AngReader ang;
  CtfReader ctf;
  auto ctfEntry = CtfHeaderEntry<int>::make("k");
  auto angEntry = AngHeaderEntry<int>::make("k");
  // A null array of length 0 is enough here, since no token is ever parsed with these two.
  auto intParser = Int32Parser::make(nullptr, 0, "c");
  auto floatParser = FloatParser::make(nullptr, 0, "c");
  // Several classes share the tag of their base: AngReader answers "EbsdReader", and three of the
  // four header entry kinds answer "EbsdHeaderEntry". A tag therefore does not always identify the
  // exact class.
  const std::vector<std::pair<std::string, std::string>> tags = {
      {ang.classTag(), "EbsdReader"},
      {ctf.classTag(), "CtfReader"},
      {ctfEntry->classTag(), "CtfHeaderEntry"},
      {angEntry->classTag(), "EbsdHeaderEntry"},
      {AngStringHeaderEntry::make("k")->classTag(), "EbsdHeaderEntry"},
      {CtfStringHeaderEntry::make("k")->classTag(), "EbsdHeaderEntry"},
      {intParser->classTag(), "Int32Parser"},
      {floatParser->classTag(), "FloatParser"},
      {AngPhase::make()->classTag(), "AngPhase"},
      {HKLFamily::make()->classTag(), "HKLFamily"},
      {CtfPhase::make()->classTag(), "CtfPhase"},
  };
  for (const auto& t : tags) {
    EXPECT_EQ(t.first, t.second);
  }
  EXPECT_TRUE(ang.isKindOf("EbsdReader"));
  // AngReader has no name of its own for this query, so only the base name matches, whereas
  // CtfReader matches both names. The comparison is case-sensitive, and a null name gives false.
  EXPECT_FALSE(ang.isKindOf("AngReader"));
  EXPECT_TRUE(ctf.isKindOf("CtfReader"));
  EXPECT_TRUE(ctf.isKindOf("EbsdReader"));
  EXPECT_FALSE(ctf.isKindOf("ctfreader"));
  EXPECT_TRUE(ctfEntry->isKindOf("EbsdHeaderEntry"));
  EXPECT_TRUE(ctfEntry->isKindOf("CtfHeaderEntry"));
  EXPECT_FALSE(angEntry->isKindOf("CtfHeaderEntry"));
  EXPECT_TRUE(intParser->isKindOf("Int32Parser"));
  // Unlike the readers and the ctf entry, the integer parser does not answer to its base name.
  EXPECT_FALSE(intParser->isKindOf("DataParser"));
  EXPECT_FALSE(AngPhase::make()->isKindOf("CtfPhase"));
  EXPECT_FALSE(ang.isKindOf(nullptr));
}

TEST(EbsdHeaderEntryTest, ParsersStoreAtTheIndex) {
  int32_t ints[5] = {0, 0, 0, 0, 0};
  Int32Parser::make(ints, 5, "Bands")->parseToken("17", 3);
  EXPECT_EQ(ints[3], 17);
  // An empty token stores nothing, so the 17 from the parser before stays. This is how an empty
  // field keeps whatever the array was filled with.
  Int32Parser::make(ints, 5, "Bands")->parseToken("", 3);
  EXPECT_EQ(ints[3], 17);
  float floats[2] = {-1.0f, -1.0f};
  FloatParser::Pointer parser = FloatParser::make(floats, 2, "MAD");
  parser->parseToken("1.5e2", 1);
  EXPECT_FLOAT_EQ(floats[1], 150.0f);
  parser->parseToken(" +2.5", 0);
  EXPECT_FLOAT_EQ(floats[0], 2.5f);
  EXPECT_EQ(parser->columnName(), "MAD");
  EXPECT_EQ(parser->pointCount(), 2);
  // The parser holds the caller's own array and not a copy, so the array must live as long as the
  // parser is used.
  EXPECT_EQ(parser->columnArray(), floats);
}

TEST(EbsdHeaderEntryTest, MistypedOrMissingKeysGiveTheNullLine) {
  // NCOLS_ODD holds an int entry; a reader asking for another class gets the neutral value.
  class ProbingReader : public AngReader {
   public:
    float oddColsAsFloat() const { return headerValue<AngHeaderEntry<float>>("NCOLS_ODD"); }
    std::string missingText() const { return headerValue<AngStringHeaderEntry>("NOPE"); }
    void setMissing() { setHeaderValue<AngHeaderEntry<int>>("GRID", 3); }
  };
  ProbingReader reader;
  testing::internal::CaptureStdout();
  // The result is 0 and not the stored -1, because the int entry is never converted to float. A
  // wrong type and a missing key print the same message.
  EXPECT_EQ(reader.oddColsAsFloat(), 0.0f);
  EXPECT_EQ(reader.missingText(), "");
  reader.setMissing();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Value for Key: NCOLS_ODD was null.\nValue for Key: NOPE was null.\n"
            "Value for Key: GRID was null.\n");
  // The failed write changed nothing: GRID is still empty, and the odd column count still has its
  // initial -1.
  EXPECT_EQ(reader.numOddCols(), -1);
  EXPECT_EQ(reader.grid(), "");
}

}  // namespace
