/*
 * Checks how a reader of .ang scan files turns a text header and rows of numbers into phases,
 * header entries and typed columns. Typically a test joins a generated header with data lines,
 * hands the text to the fixture's read(), and then looks at the result code, the captured output
 * and the columns. The cases cover grid kinds, short, long and missing lines, line ends, locale,
 * reordering and who frees the columns. Success is 0 for a whole read, while failures are negative
 * and leave an error text.
 */
#include <gtest/gtest.h>

#include <locale>

#include "RozuVer/EbsdConstants.h"
#include "RozuVer/TSL/AngHeaderEntry.hpp"
#include "RozuVer/TSL/AngReader.h"
#include "RozuVer/TSL/AngStringHeaderEntry.h"
#include "ScanFiles.h"
#include "TestSupport.h"

using namespace RozuVer;
using scanfiles::angHeader;
using scanfiles::joinLines;

namespace {

// Three columns by two rows declare 6 points, so dataLines(6) fills this grid exactly and a
// smaller count ends early.
const std::vector<std::string> kSquare3x2 = {"# GRID: SqrGrid",   "# XSTEP: 1.000000",
                                             "# YSTEP: 2.000000", "# NCOLS_ODD: 3",
                                             "# NCOLS_EVEN: 3",   "# NROWS: 2"};

// Point i carries phi1 = i / 10, x = i, phase 1 and full SEM and fit fields.
std::vector<std::string> dataLines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) {
    // The index is pasted in after "0.", so phi1 = i / 10 holds for i up to 9 only: point 10 would
    // read as 0.10, the same as point 1. Longer scans must not rely on phi1. The ten values are
    // phi1, phi, phi2, x, y, image quality, confidence index, phase, SEM signal and fit.
    lines.push_back("  0." + std::to_string(i) + "   0.5   0.25   " + std::to_string(i) +
                    ".00000   7.00000 142231.3  0.971  1      3  0.531");
  }
  return lines;
}

// Googletest builds a new fixture for each test, so folder and output are not shared between
// tests. Within one test, a second read() replaces both scan.ang and the captured text.
class AngReaderTest : public testing::Test {
 protected:
  // Writes the scan and reads it with `reader`; the reader's standard output lands in `printed`.
  int32_t read(AngReader& reader, const std::string& text) {
    return scanfiles::readScan(reader, directory, "scan.ang", text, printed);
  }
  // The cast is unchecked, so name must be a float column; the phase column holds int32_t and
  // needs its own cast. An unknown or released column gives a null pointer.
  float* floats(AngReader& reader, const std::string& name) {
    return static_cast<float*>(reader.columnData(name));
  }

  testsupport::TemporaryDirectory directory;
  std::string printed;
};

TEST_F(AngReaderTest, ReadsHeaderPhasesAndColumns) {
  AngReader reader;
  ASSERT_EQ(read(reader, joinLines(angHeader(kSquare3x2), dataLines(6))), 0);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(reader.gridWidth(), 3);
  EXPECT_EQ(reader.gridHeight(), 2);
  EXPECT_EQ(reader.numberOfPoints(), 6u);
  // A whole read keeps the line end in string entries, while a header-only read gives "SqrGrid"
  // without it.
  EXPECT_EQ(reader.grid(), "SqrGrid\n");

  ASSERT_EQ(reader.phases().size(), 1u);
  const AngPhase& phase = *reader.phases()[0];
  EXPECT_EQ(phase.index, 1);
  EXPECT_EQ(phase.materialName, "Iron (Alpha)");
  EXPECT_EQ(phase.formula, "Fe");
  EXPECT_EQ(phase.info, "");
  EXPECT_EQ(phase.symmetry, 43u);
  EXPECT_EQ(phase.latticeConstants, (std::vector<float>{2.87f, 2.87f, 2.87f, 90, 90, 90}));
  EXPECT_EQ(phase.numberFamilies, 2);
  ASSERT_EQ(phase.hklFamilies.size(), 2u);
  EXPECT_EQ(phase.hklFamilies[0]->k, -1);
  EXPECT_FLOAT_EQ(phase.hklFamilies[0]->intensity, 5.936393f);
  EXPECT_EQ(phase.hklFamilies[1]->flag1, 1);
  EXPECT_EQ(phase.hklFamilies[1]->flag2, 1);
  EXPECT_FLOAT_EQ(phase.hklFamilies[1]->intensity, 8.5f);
  EXPECT_EQ(phase.categories, (std::vector<int32_t>{0, 0, 0, 0, 0}));

  const auto& entries = reader.headerEntries();
  auto floatValue = [&](const std::string& key) {
    // The cast to a reference throws if the entry has another type, and at() throws if the key is
    // absent, so either mistake fails the test instead of reading a wrong value.
    return dynamic_cast<AngHeaderEntry<float>&>(*entries.at(key)).value();
  };
  EXPECT_FLOAT_EQ(floatValue(AngKeys::xstar), 0.521621f);
  EXPECT_FLOAT_EQ(floatValue(AngKeys::WorkingDistance), 14.0f);
  EXPECT_FLOAT_EQ(floatValue(AngKeys::YSTEP), 2.0f);
  EXPECT_EQ(dynamic_cast<AngStringHeaderEntry&>(*entries.at(AngKeys::OPERATOR)).value(),
            "\tAdministrator\n");
  // The header comes back unchanged, line ends included.
  EXPECT_EQ(reader.headerText(), angHeader(kSquare3x2));

  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(floats(reader, AngKeys::Phi1)[i], 0.1f * i);
    EXPECT_FLOAT_EQ(floats(reader, AngKeys::XPosition)[i], static_cast<float>(i));
  }
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::Phi)[5], 0.5f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::Phi2)[5], 0.25f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::YPosition)[2], 7.0f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::ImageQuality)[2], 142231.3f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::ConfidenceIndex)[2], 0.971f);
  EXPECT_EQ(static_cast<int32_t*>(reader.columnData(AngKeys::PhaseData))[2], 1);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::SEMSignal)[2], 3.0f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::Fit)[2], 0.531f);
  EXPECT_EQ(reader.columnData("Euler1"), nullptr);

  EXPECT_EQ(reader.columnNumberType(AngKeys::PhaseData), 4);
  EXPECT_EQ(reader.columnNumberType(AngKeys::Fit), 8);
  EXPECT_EQ(reader.columnNumberType(AngKeys::Phi1), 8);
  // "Phase" is not the key of the phase column, so the answer is 10 and not the 4 given for
  // AngKeys::PhaseData.
  EXPECT_EQ(reader.columnNumberType("Phase"), 10);
}

TEST_F(AngReaderTest, CrLfLineEndsReadAsLf) {
  AngReader lf;
  AngReader crlf;
  ASSERT_EQ(read(lf, joinLines(angHeader(kSquare3x2), dataLines(6))), 0);
  // This overwrites the file that lf was read from, which does no harm because lf already holds
  // its data.
  ASSERT_EQ(read(crlf, joinLines(angHeader(kSquare3x2), dataLines(6), "\r\n")), 0);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(crlf.grid(), lf.grid());
  EXPECT_EQ(crlf.phases()[0]->materialName, "Iron (Alpha)");
  EXPECT_EQ(crlf.headerText(), lf.headerText());
  for (const std::string& name : {AngKeys::Phi1, AngKeys::Fit, AngKeys::ImageQuality}) {
    for (int i = 0; i < 6; ++i) {
      // Exact comparison is right here: both readers parse the same digits, so the floats must be
      // identical.
      EXPECT_EQ(floats(crlf, name)[i], floats(lf, name)[i]);
    }
  }
}

TEST_F(AngReaderTest, PointCountsOfTheGridKinds) {
  // The points field is compared for successful reads alone, so its 0 in the failing rows carries
  // no meaning.
  struct Case {
    std::vector<std::string> grid;
    bool hex;
    int32_t result;
    size_t points;
    std::string errorText;
  };
  const std::string noRows =
      "NumRows Sanity Check not correct. Check the entry for NROWS in the .ang file";
  // Hex rows alternate between the odd and even widths, starting with odd: 3 + 2 + 3 + 2 + 3 = 13
  // for five rows and 10 for four. A square grid may give one of the two widths, so 4 x 5 = 20.
  // Zero columns is a valid empty scan, but zero or missing rows is the error -200.
  const std::vector<Case> cases = {
      {{"# GRID: SqrGrid", "# NCOLS_EVEN: 4", "# NROWS: 5"}, false, 0, 20, ""},
      {{"# GRID: SqrGrid", "# NCOLS_ODD: 0", "# NCOLS_EVEN: 0", "# NROWS: 5"}, false, 0, 0, ""},
      {{"# GRID: HexGrid", "# NCOLS_ODD: 3", "# NCOLS_EVEN: 2", "# NROWS: 5"}, true, 0, 13, ""},
      {{"# GRID: HexGrid", "# NCOLS_ODD: 3", "# NCOLS_EVEN: 2", "# NROWS: 4"}, true, 0, 10, ""},
      {{"# GRID: HexGrid", "# NCOLS_ODD: 3", "# NCOLS_EVEN: 2", "# NROWS: 4"},
       false,
       -400,
       0,
       "Ang Files with Hex Grids Are NOT currently supported - Try converting them to Sqr Grid "
       "with the Hex2Sqr Converter filter."},
      {{"# NCOLS_ODD: 3", "# NROWS: 4"},
       false,
       -300,
       0,
       "Ang file is missing the 'GRID' header entry."},
      {{"# GRID: SqrGrid", "# NCOLS_ODD: 3"}, false, -200, 0, noRows},
      {{"# GRID: SqrGrid", "# NCOLS_ODD: 3", "# NROWS: 0"}, false, -200, 0, noRows},
  };
  for (const Case& c : cases) {
    AngReader reader;
    reader.setReadHexGrids(c.hex);
    // Twenty lines are enough for the largest grid in the table, so no successful case prints a
    // premature end.
    EXPECT_EQ(read(reader, joinLines(angHeader(c.grid), dataLines(20))), c.result);
    EXPECT_EQ(reader.errorText(), c.errorText);
    if (c.result == 0) {
      EXPECT_EQ(reader.numberOfPoints(), c.points) << c.grid.back();
      EXPECT_EQ(printed, "");
    } else {
      // A refused header leaves no columns behind, so callers can test for null.
      EXPECT_EQ(reader.columnData(AngKeys::Phi1), nullptr);
    }
  }
}

TEST_F(AngReaderTest, ShortLinesKeepTheirDefaults) {
  AngReader reader;
  // Five lines for five points, with 8, 6, 0, 9 and 0 usable values. A line fills columns from the
  // left, and whatever it does not reach keeps its default.
  const std::vector<std::string> lines = {"1 2 3 4 5 6 7 8", "1 2 3 4 5 6", "", "1 2 3 4 5 6 7 8 9",
                                          "x"};
  const std::vector<std::string> grid = {"# GRID: SqrGrid", "# NCOLS_ODD: 5", "# NROWS: 1"};
  ASSERT_EQ(read(reader, joinLines(angHeader(grid), lines)), 0);
  float* sem = floats(reader, AngKeys::SEMSignal);
  float* fit = floats(reader, AngKeys::Fit);
  float* ci = floats(reader, AngKeys::ConfidenceIndex);
  int32_t* phase = static_cast<int32_t*>(reader.columnData(AngKeys::PhaseData));
  EXPECT_EQ(phase[0], 8);
  EXPECT_FLOAT_EQ(ci[0], 7.0f);
  EXPECT_EQ(sem[0], 0.0f);
  EXPECT_EQ(fit[0], 0.0f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::ImageQuality)[1], 6.0f);
  // Six values end at image quality, so confidence index and phase keep -1. SEM signal and fit
  // default to 0 instead, as point 0 shows.
  EXPECT_EQ(ci[1], -1.0f);
  EXPECT_EQ(phase[1], -1);
  // An empty line and a line without numbers are points with every default.
  EXPECT_EQ(floats(reader, AngKeys::Phi1)[2], 0.0f);
  EXPECT_EQ(floats(reader, AngKeys::XPosition)[2], -1.0f);
  EXPECT_EQ(phase[4], -1);
  EXPECT_FLOAT_EQ(sem[3], 9.0f);
  EXPECT_EQ(fit[3], 0.0f);
}

TEST_F(AngReaderTest, LastLineWithoutLineEndIsRead) {
  AngReader reader;
  std::string text = joinLines(angHeader(kSquare3x2), dataLines(6));
  // Drops the final line end, so the sixth point ends at the end of the file. It must count as
  // read and not as a premature end.
  text.pop_back();
  ASSERT_EQ(read(reader, text), 0);
  EXPECT_EQ(printed, "");
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::XPosition)[5], 5.0f);
}

// Four lines for six points is accepted with result 0, so the printed report is the one sign that
// data is missing.
TEST_F(AngReaderTest, PrematureEndKeepsZerosAndSaysSo) {
  AngReader reader;
  ASSERT_EQ(read(reader, joinLines(angHeader(kSquare3x2), dataLines(4))), 0);
  EXPECT_EQ(printed, "Premature End Of File reached.\n" + reader.fileName() +
                         "\nNumRows=2 nEvexCells=3\ncounter=4 totalDataRows=6\n"
                         "Total Data Points Read=4\n");
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::XPosition)[3], 3.0f);
  // Points that were not read hold 0 in every column checked here. That differs from a short or
  // empty line, where x would be -1.
  EXPECT_EQ(floats(reader, AngKeys::XPosition)[4], 0.0f);
  EXPECT_EQ(floats(reader, AngKeys::Fit)[5], 0.0f);
}

TEST_F(AngReaderTest, HeaderDeclaringMorePointsThanTheFileHoldsFails) {
  // The first grid asks for 4 * 10^18 points, far beyond 32 bits, and the second for 10000 against
  // three lines. Both must be refused before columns are kept, unlike the mild shortfall in the
  // test above.
  const std::vector<std::vector<std::string>> grids = {
      {"# GRID: SqrGrid", "# NCOLS_ODD: 2000000000", "# NROWS: 2000000000"},
      {"# GRID: SqrGrid", "# NCOLS_ODD: 100", "# NROWS: 100"},
  };
  for (const auto& grid : grids) {
    AngReader reader;
    EXPECT_EQ(read(reader, joinLines(angHeader(grid), dataLines(3))), -1);
    EXPECT_NE(reader.errorText().find("scan points, more than its"), std::string::npos);
    EXPECT_EQ(printed, reader.errorText() + "\n");
    EXPECT_EQ(reader.columnData(AngKeys::Phi1), nullptr);
  }
  // A header with no data line at all holds no point either.
  AngReader reader;
  EXPECT_EQ(read(reader, angHeader(kSquare3x2)), -1);
}

TEST_F(AngReaderTest, LongLinesNeitherHangNorZeroTheScan) {
  AngReader reader;
  std::vector<std::string> lines = dataLines(6);
  // The line grows past 3000 characters and gains an eleventh value. The extra 99 is ignored, so
  // fit stays at 0.531 and the next points stay aligned.
  lines[1] += std::string(3000, ' ') + "99";
  std::string header = angHeader(kSquare3x2);
  header.insert(0, "# SCANID: " + std::string(2000, 'x') + "\n");
  ASSERT_EQ(read(reader, joinLines(header, lines)), 0);
  EXPECT_EQ(printed, "");
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::Fit)[1], 0.531f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::XPosition)[5], 5.0f);
  // The 2000 characters plus the kept line end make 2001, so nothing was cut off.
  EXPECT_EQ(dynamic_cast<AngStringHeaderEntry&>(*reader.headerEntries().at(AngKeys::SCANID))
                .value()
                .size(),
            2001u);
}

TEST_F(AngReaderTest, NumbersIgnoreTheGlobalLocale) {
  // Under these rules a number has a decimal comma and groups of three digits. A parser that
  // followed them would stop at the point in 142231.3 and lose the fraction.
  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
  };
  // The new locale object owns the facet and deletes it, so there is no matching delete here.
  const std::locale previous =
      std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  AngReader reader;
  // Four lines for six points make the reader print its counts, so the output is checked under
  // this locale as well as the input.
  const int32_t result = read(reader, joinLines(angHeader(kSquare3x2), dataLines(4)));
  // Restored before the first assertion, because a failing ASSERT returns at once and would leave
  // the changed locale to later tests.
  std::locale::global(previous);
  ASSERT_EQ(result, 0);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::ImageQuality)[0], 142231.3f);
  EXPECT_NE(printed.find("totalDataRows=6\n"), std::string::npos) << printed;
}

TEST_F(AngReaderTest, PhaseKeysOutsideABlockAndUnknownKeys) {
  AngReader reader;
  // A later, empty "LatticeConstants" line of the open block empties its list.
  std::string header = "# MaterialName Nothing\n# Unknown: 3\n# 12345\n" + angHeader(kSquare3x2) +
                       "# LatticeConstants\n";
  // The first MaterialName comes before any phase block is open, so it is dropped and creates no
  // phase. Unknown keys and a bare number are passed over without failing the read.
  ASSERT_EQ(read(reader, joinLines(header, dataLines(6))), 0);
  ASSERT_EQ(reader.phases().size(), 1u);
  EXPECT_EQ(reader.phases()[0]->materialName, "Iron (Alpha)");
  EXPECT_TRUE(reader.phases()[0]->latticeConstants.empty());

  // A second read starts a fresh phase list.
  ASSERT_EQ(read(reader, joinLines(angHeader(kSquare3x2), dataLines(6))), 0);
  EXPECT_EQ(reader.phases().size(), 1u);
}

TEST_F(AngReaderTest, ReadHeaderPartReadsNoData) {
  AngReader reader;
  const std::string path = directory.file("header.ang");
  testsupport::writeFile(path, joinLines(angHeader(kSquare3x2), dataLines(6)));
  reader.setFileName(path);
  // Success is 1 here, not the 0 of a whole read. Code that tests for 0 would take a good header
  // for a failure.
  EXPECT_EQ(reader.readHeaderPart(), 1);
  EXPECT_EQ(reader.grid(), "SqrGrid");
  EXPECT_EQ(reader.numRows(), 2);
  EXPECT_EQ(reader.columnData(AngKeys::Phi1), nullptr);
  // In this mode the lines are joined without their line ends, so the operator's name runs
  // straight into the next line's "#".
  EXPECT_NE(reader.headerText().find("Administrator#  0.0"), std::string::npos);

  reader.setFileName(directory.file("missing.ang"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(reader.readWholeFile(), -100);
  // Both calls fall in one capture, so the expected output holds the same message twice.
  EXPECT_EQ(reader.readHeaderPart(), -100);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Ang file could not be opened: " + reader.fileName() +
                "\nAng file could not be opened: " + reader.fileName() + "\n");
}

TEST_F(AngReaderTest, FewerDataColumnsReleaseSemAndFit) {
  AngReader reader;
  // Eight columns end at the phase. SEM signal and fit then come back null, although the lines
  // still hold ten values.
  reader.setDataColumnCount(8);
  ASSERT_EQ(read(reader, joinLines(angHeader(kSquare3x2), dataLines(6))), 0);
  EXPECT_EQ(reader.columnData(AngKeys::Fit), nullptr);
  EXPECT_EQ(reader.columnData(AngKeys::SEMSignal), nullptr);
  EXPECT_NE(reader.columnData(AngKeys::ConfidenceIndex), nullptr);
}

TEST_F(AngReaderTest, ReorderPoints) {
  const std::vector<std::string> grid = {"# GRID: SqrGrid", "# NCOLS_ODD: 3", "# NCOLS_EVEN: 3",
                                         "# NROWS: 2"};
  {
    AngReader reader;
    // Rows swap as a whole and columns keep their place: with width 3, file point 0 moves to index
    // 3, point 4 to index 1 and point 3 to index 0.
    reader.setFlipRowOrder(true);
    ASSERT_EQ(read(reader, joinLines(angHeader(grid), dataLines(6))), 0);
    float* phi1 = floats(reader, AngKeys::Phi1);
    EXPECT_FLOAT_EQ(phi1[3], 0.0f);
    EXPECT_FLOAT_EQ(phi1[1], 0.4f);
    EXPECT_FLOAT_EQ(phi1[0], 0.3f);
    // Positions stay in file order.
    EXPECT_FLOAT_EQ(floats(reader, AngKeys::XPosition)[0], 0.0f);
  }
  {
    AngReader reader;
    // Both directions are reversed, so point i lands at 5 - i.
    reader.setFlipRowsAndColumns(true);
    ASSERT_EQ(read(reader, joinLines(angHeader(grid), dataLines(6))), 0);
    EXPECT_FLOAT_EQ(floats(reader, AngKeys::Phi1)[5], 0.0f);
    EXPECT_FLOAT_EQ(floats(reader, AngKeys::Phi1)[0], 0.5f);
  }
  {
    AngReader reader;
    // Phi1 is turned back by a quarter turn and kept from going negative: 2.0 becomes about 0.429,
    // while 1.0 is below pi / 2 and gets 3 * pi / 2 added, about 5.712. Zero becomes 4.712.
    reader.setShiftPhi1(true);
    ASSERT_EQ(read(reader, joinLines(angHeader(grid),
                                     {"2 0 0", "1 0 0", "0 0 0", "3 0 0", "4 0 0", "5 0 0"})),
              0);
    float* phi1 = floats(reader, AngKeys::Phi1);
    EXPECT_FLOAT_EQ(phi1[0], static_cast<float>(2.0 - 1.5707963267948966));
    EXPECT_FLOAT_EQ(phi1[1], static_cast<float>(1.0 + 4.71238898038469));
    EXPECT_FLOAT_EQ(phi1[2], static_cast<float>(4.71238898038469));
  }
  {
    // A grid larger than the points read is left alone.
    AngReader reader;
    reader.setReadHexGrids(true);
    reader.setFlipRowOrder(true);
    // Rows of 2 and 3 hold 5 points, but a full rectangle 3 wide and 2 high would need 6. Swapping
    // rows would reach past the data, so the reader says so and keeps the file order.
    const std::vector<std::string> hex = {"# GRID: HexGrid", "# NCOLS_ODD: 2", "# NCOLS_EVEN: 3",
                                          "# NROWS: 2"};
    ASSERT_EQ(read(reader, joinLines(angHeader(hex), dataLines(5))), 0);
    EXPECT_NE(printed.find("Reordering skipped"), std::string::npos);
    EXPECT_FLOAT_EQ(floats(reader, AngKeys::Phi1)[4], 0.4f);
  }
}

TEST_F(AngReaderTest, BorrowedColumnsAreLeftToTheCaller) {
  AngReader reader;
  // With this off the arrays belong to the caller from the read onwards, and the reader must not
  // free them.
  reader.setManageMemory(false);
  ASSERT_EQ(read(reader, joinLines(angHeader(kSquare3x2), dataLines(6))), 0);
  std::vector<void*> arrays;
  // All ten columns are listed, because one left out would leak.
  for (const std::string& name : {AngKeys::Phi1, AngKeys::Phi, AngKeys::Phi2, AngKeys::ImageQuality,
                                  AngKeys::ConfidenceIndex, AngKeys::PhaseData, AngKeys::XPosition,
                                  AngKeys::YPosition, AngKeys::SEMSignal, AngKeys::Fit}) {
    arrays.push_back(reader.columnData(name));
  }
  reader.releaseColumnArrays();
  // Releasing has to leave borrowed arrays alone, and the reader still hands out the same pointer.
  EXPECT_EQ(reader.columnData(AngKeys::Phi1), arrays[0]);
  for (void* array : arrays) {
    // The caller frees with std::free, so the reader must allocate its columns with malloc or a
    // relative and not with new[].
    std::free(array);
  }
}

TEST_F(AngReaderTest, ReadsTheSharedSample) {
  const std::string samples = testsupport::samplesDirectory();
  // The sample lies outside the sources, so a machine without it skips the test instead of
  // failing.
  if (samples.empty()) {
    GTEST_SKIP() << "no shared samples";
  }
  AngReader reader;
  reader.setFileName(samples + "/DC06_2uniax.ang");
  testing::internal::CaptureStdout();
  ASSERT_EQ(reader.readWholeFile(), 0);
  // Silence shows that the file holds as many lines as its header declares.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(reader.gridWidth(), 51);
  EXPECT_EQ(reader.gridHeight(), 101);
  // 51 * 101 = 5151, which makes 5150 the last valid index, used below for the far corner at x =
  // 50 and y = 100.
  EXPECT_EQ(reader.numberOfPoints(), 5151u);
  ASSERT_EQ(reader.phases().size(), 1u);
  EXPECT_EQ(reader.phases()[0]->materialName, "Iron (Alpha)");
  EXPECT_EQ(reader.phases()[0]->symmetry, 43u);
  EXPECT_EQ(reader.phases()[0]->hklFamilies.size(), 100u);
  EXPECT_EQ(reader.phases()[0]->latticeConstants.size(), 6u);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::Phi1)[0], 6.25471f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::Phi)[0], 1.10015f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::Fit)[0], 0.531f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::Phi2)[5150], 5.92129f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::XPosition)[5150], 50.0f);
  EXPECT_FLOAT_EQ(floats(reader, AngKeys::YPosition)[5150], 100.0f);
  EXPECT_EQ(static_cast<int32_t*>(reader.columnData(AngKeys::PhaseData))[100], 0);
}

}  // namespace
