/*
 * Writes small .ctf scans as text, reads them back through CtfReader and compares grid, phases,
 * columns and printed messages with known values. Most tests build the text with ctfHeader,
 * ctfLines and joinLines, then go through the fixture's read(), which leaves the reader's output
 * in printed. Since X equals the point number, a test can tell from X alone which line of the file
 * landed at which index. Options such as the slice or the flips are set before reading. The phase
 * line cases call CtfPhase directly, and the last test reads a shared sample if there is one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "RozuVer/EbsdConstants.h"
#include "RozuVer/EbsdText.h"
#include "RozuVer/HKL/CtfReader.h"
#include "ScanFiles.h"
#include "TestSupport.h"

using namespace RozuVer;
using scanfiles::ctfHeader;
using scanfiles::joinLines;

namespace {

// The eleven names stand in the same order as the eleven fields that ctfLines writes. Change both
// together, because ReadsHeaderPhaseAndColumns also expects eleven parsers, with an integer one
// first and a float one second.
const std::string kColumns = "Phase\tX\tY\tBands\tError\tEuler1\tEuler2\tEuler3\tMAD\tBC\tBS";

// Point i: phase 1, X = i, Euler1 = 10 i degrees, MAD with a decimal comma.
std::vector<std::string> ctfLines(int first, int count) {
  std::vector<std::string> lines;
  for (int i = first; i < first + count; ++i) {
    // Euler1 is the text of 10 * i followed by ".5", so point 3 carries 30.5. All other fields but
    // X are the same on every line.
    lines.push_back("1\t" + std::to_string(i) + ".0000\t0.0000\t6\t0\t" + std::to_string(10 * i) +
                    ".5\t20.385\t37.253\t1,5\t111\t156");
  }
  return lines;
}

class CtfReaderTest : public testing::Test {
 protected:
  int32_t read(CtfReader& reader, const std::string& text) {
    return scanfiles::readScan(reader, directory, "scan.ctf", text, printed);
  }
  // The column comes back untyped, so the caller must pick the accessor that fits: floats() for X,
  // the Euler angles and MAD, ints() for Phase, BC and BS. The cast checks nothing.
  static float* floats(CtfReader& reader, const std::string& name) {
    return static_cast<float*>(reader.columnData(name));
  }
  static int32_t* ints(CtfReader& reader, const std::string& name) {
    return static_cast<int32_t*>(reader.columnData(name));
  }
  // An unread float has all bits set, which is a NaN and compares unequal even to itself.
  // Comparing the bit pattern is the way to recognise it.
  static uint32_t bitsOf(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
  }

  testsupport::TemporaryDirectory directory;
  std::string printed;
};

TEST_F(CtfReaderTest, ReadsHeaderPhaseAndColumns) {
  // Both line ends must give identical results. Each pass needs a new reader so that nothing from
  // the first read can satisfy the second.
  for (const std::string& lineEnd : {std::string("\n"), std::string("\r\n")}) {
    CtfReader reader;
    ASSERT_EQ(read(reader, joinLines(ctfHeader(3, 2, 0, kColumns), ctfLines(0, 6), lineEnd)), 0);
    EXPECT_EQ(printed, "");
    EXPECT_EQ(reader.gridWidth(), 3);
    EXPECT_EQ(reader.gridHeight(), 2);
    // The header was built with 0 for the third extent, yet the reader reports one layer, so the
    // point count is 3 * 2 * 1 = 6.
    EXPECT_EQ(reader.zCells(), 1);
    EXPECT_EQ(reader.numberOfPoints(), 6u);
    EXPECT_EQ(reader.prj(), "C:\\scans\\sample.cpr");
    EXPECT_EQ(reader.author(), "");
    EXPECT_EQ(reader.jobMode(), "Grid");
    EXPECT_EQ(reader.channelTextFile(), "");
    EXPECT_FLOAT_EQ(reader.xStep(), 0.5f);
    EXPECT_FLOAT_EQ(reader.yStep(), 0.3f);
    EXPECT_EQ(reader.mag(), 400);
    EXPECT_EQ(reader.coverage(), 96);
    EXPECT_EQ(reader.device(), 1);
    EXPECT_EQ(reader.kv(), 20);
    EXPECT_FLOAT_EQ(reader.tiltAngle(), 70.0f);
    EXPECT_FLOAT_EQ(reader.tiltAxis(), 0.0f);
    EXPECT_EQ(reader.numPhases(), 1);

    ASSERT_EQ(reader.phases().size(), 1u);
    const CtfPhase& phase = *reader.phases()[0];
    EXPECT_EQ(phase.index, 1);
    EXPECT_EQ(phase.latticeDimensions, (std::vector<float>{3.2089f, 3.2089f, 5.2101f}));
    EXPECT_EQ(phase.latticeAngles, (std::vector<float>{90, 90, 120}));
    EXPECT_EQ(phase.phaseName, "Magnesium");
    EXPECT_EQ(phase.laueGroup, 9u);
    EXPECT_EQ(phase.spaceGroup, 194);
    EXPECT_EQ(phase.internal1, "");
    EXPECT_EQ(phase.comment, "Proc. R. Soc. London");

    EXPECT_EQ(reader.columnNumberType(CtfKeys::Phase), 4);
    EXPECT_EQ(reader.columnNumberType(CtfKeys::Euler1), 8);
    // This column is not in the file, so the number type comes from the name and not from the
    // columns that were read.
    EXPECT_EQ(reader.columnNumberType(CtfKeys::GrainRandomColourB), 4);
    for (int i = 0; i < 6; ++i) {
      EXPECT_FLOAT_EQ(floats(reader, CtfKeys::X)[i], static_cast<float>(i));
      EXPECT_FLOAT_EQ(floats(reader, CtfKeys::Euler1)[i], 10.0f * i + 0.5f);
      // The file holds "1,5" here; the comma has to be read as a decimal point, or the value would
      // stop at 1.
      EXPECT_FLOAT_EQ(floats(reader, CtfKeys::MAD)[i], 1.5f);
    }
    EXPECT_FLOAT_EQ(floats(reader, CtfKeys::Euler3)[5], 37.253f);
    EXPECT_EQ(ints(reader, CtfKeys::BS)[5], 156);
    EXPECT_EQ(ints(reader, CtfKeys::Phase)[0], 1);
    // A name has to match in full. "Euler" is only the start of three column names and finds none
    // of them.
    EXPECT_EQ(reader.columnData("Euler"), nullptr);
    EXPECT_EQ(reader.parsers().size(), 11u);
    EXPECT_TRUE(reader.parsers()[0]->isKindOf("Int32Parser"));
    EXPECT_TRUE(reader.parsers()[1]->isKindOf("FloatParser"));
  }
}

// With 3 x 2 points per layer, slice 2 begins at point 2 * 6 = 12, so the six values kept are 12
// to 17, stored from index 0. Without a selection the same text yields all 3 * 2 * 4 = 24 points.
TEST_F(CtfReaderTest, SelectedSliceReadsItsBlockOnly) {
  CtfReader reader;
  reader.selectSlice(2);
  ASSERT_EQ(read(reader, joinLines(ctfHeader(3, 2, 4, kColumns), ctfLines(0, 24))), 0);
  EXPECT_EQ(printed, "");
  EXPECT_EQ(reader.numberOfPoints(), 6u);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(floats(reader, CtfKeys::X)[i], 12.0f + i);
  }

  CtfReader all;
  ASSERT_EQ(read(all, joinLines(ctfHeader(3, 2, 4, kColumns), ctfLines(0, 24))), 0);
  EXPECT_EQ(all.numberOfPoints(), 24u);
  EXPECT_FLOAT_EQ(floats(all, CtfKeys::X)[23], 23.0f);
}

// A file that ends early is still a success: the result is 0 and the shortfall is only printed.
// Four lines for six points leave indices 4 and 5 untouched, and short lines leave their remaining
// columns untouched. Untouched integers hold 0xABABABAB and untouched floats 0xFFFFFFFF, so
// callers can tell them from data.
TEST_F(CtfReaderTest, MissingPointsAndFieldsKeepTheFill) {
  CtfReader reader;
  std::vector<std::string> lines = ctfLines(0, 4);
  lines[1] = "1\t1.0000\t0.0000";  // fewer fields than columns
  lines[2] = "7";                  // a single character is one field
  ASSERT_EQ(read(reader, joinLines(ctfHeader(3, 2, 0, kColumns), lines)), 0);
  // The counter includes the two short lines: a line counts as a point read however few fields it
  // has.
  EXPECT_EQ(printed, "Premature End Of File reached.\n" + reader.fileName() +
                         "\nNumRows=6\ncounter=4\nTotal Data Points Read=4\n");
  EXPECT_FLOAT_EQ(floats(reader, CtfKeys::X)[1], 1.0f);
  EXPECT_EQ(bitsOf(floats(reader, CtfKeys::Euler1)[1]), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(ints(reader, CtfKeys::BC)[1]), 0xABABABABu);
  EXPECT_EQ(ints(reader, CtfKeys::Phase)[2], 7);
  EXPECT_EQ(bitsOf(floats(reader, CtfKeys::X)[2]), 0xFFFFFFFFu);
  EXPECT_EQ(static_cast<uint32_t>(ints(reader, CtfKeys::Phase)[5]), 0xABABABABu);
  EXPECT_EQ(bitsOf(floats(reader, CtfKeys::Euler2)[4]), 0xFFFFFFFFu);
}

TEST_F(CtfReaderTest, LastLineWithoutLineEndIsRead) {
  CtfReader reader;
  std::string text = joinLines(ctfHeader(3, 2, 0, kColumns), ctfLines(0, 6), "\r\n");
  // Cuts the final "\r\n", two characters, so that the last data line ends with the file.
  text.resize(text.size() - 2);
  ASSERT_EQ(read(reader, text), 0);
  EXPECT_EQ(printed, "");
  EXPECT_FLOAT_EQ(floats(reader, CtfKeys::X)[5], 5.0f);
  EXPECT_EQ(ints(reader, CtfKeys::BS)[5], 156);
}

// The columns named before the unknown one already have their arrays when the read fails. They
// stay reachable after the -1 until releaseColumnArrays() drops them, after which columnData()
// gives null again.
TEST_F(CtfReaderTest, UnknownColumnFails) {
  CtfReader reader;
  ASSERT_EQ(read(reader, joinLines(ctfHeader(3, 2, 0, "Phase\tX\tColour"), ctfLines(0, 6))), -1);
  EXPECT_EQ(printed, "THIS IS NOT GOOD. Fieldname: Colour was not found in the list\n");
  EXPECT_NE(reader.columnData(CtfKeys::X), nullptr);
  EXPECT_EQ(reader.columnData("Colour"), nullptr);
  reader.releaseColumnArrays();
  EXPECT_EQ(reader.columnData(CtfKeys::X), nullptr);
}

TEST_F(CtfReaderTest, HeaderDeclaringMorePointsThanTheFileHoldsFails) {
  // The first grid multiplies to 8e27, beyond 64 bits, so a plain product would wrap. The second
  // asks for a million points in one layer. The third has only 4 points per layer but 4 million in
  // total, so the layer size alone is not enough to judge by.
  const std::vector<std::vector<int>> grids = {
      {2000000000, 2000000000, 2000000000}, {1000, 1000, 0}, {2, 2, 1000000}};
  for (const auto& g : grids) {
    CtfReader reader;
    EXPECT_EQ(read(reader, joinLines(ctfHeader(g[0], g[1], g[2], kColumns), ctfLines(0, 3))), -1);
    EXPECT_NE(printed.find("scan points, more than its"), std::string::npos) << printed;
    // The refusal comes before any column array exists, so a huge announced grid costs no memory.
    EXPECT_EQ(reader.columnData(CtfKeys::X), nullptr);
  }
  // Grids of no positive extent make no points.
  for (const auto& g : std::vector<std::vector<int>>{{-3, -2, 0}, {3, 2, -1}, {3, 0, 0}}) {
    CtfReader reader;
    EXPECT_EQ(read(reader, joinLines(ctfHeader(g[0], g[1], g[2], kColumns), ctfLines(0, 3))), 0);
    // Two negative extents must not multiply to a valid count: -3 * -2 would be 6, but 0 is
    // expected. A third extent of -1 behaves like 0 and leaves one layer, hence 3 * 2 = 6 points.
    EXPECT_EQ(reader.numberOfPoints(), g[2] == -1 ? 6u : 0u);
  }
}

TEST_F(CtfReaderTest, PhaseLines) {
  struct Case {
    std::string line;
    std::vector<float> dimensions;
    std::string name;
    uint32_t laue;
    int32_t spaceGroup;
    std::string internal1;
    std::string comment;
  };
  // The number of fields decides what is stored. Eight fields fill everything. With five, the last
  // is the comment and the space group stays 0. With six, as in the Ni line, neither 225 nor "in1"
  // is taken. With two, the name stays "-1" and the Laue group 0. A Laue group that is no number
  // becomes 999, and an empty lattice number becomes 0.
  const std::vector<Case> cases = {
      {"1;2;3\t90;90;90\tIron\tx\tcubic", {1, 2, 3}, "Iron", 999u, 0, "", "cubic"},
      {"1,5;2\t90;90\tIron\t11\t229\tin1\tin2\tnote", {1.5f, 2}, "Iron", 11u, 229, "in1", "note"},
      {"4;4;4\t90;90;90", {4, 4, 4}, "-1", 0u, 0, "", ""},
      {"4;;4\t90;90;90\tNi\t11\t225\tin1", {4, 0, 4}, "Ni", 11u, 0, "", ""},
  };
  for (const Case& c : cases) {
    CtfPhase::Pointer phase = CtfPhase::make();
    phase->parse(splitText(c.line, '\t'));
    EXPECT_EQ(phase->latticeDimensions, c.dimensions) << c.line;
    EXPECT_EQ(phase->phaseName, c.name) << c.line;
    EXPECT_EQ(phase->laueGroup, c.laue) << c.line;
    EXPECT_EQ(phase->spaceGroup, c.spaceGroup) << c.line;
    EXPECT_EQ(phase->internal1, c.internal1) << c.line;
    EXPECT_EQ(phase->comment, c.comment) << c.line;
  }
  CtfPhase::Pointer shortLattice = CtfPhase::make();
  // Printing has to follow the number of values present: two dimensions and one angle are listed
  // as they are, with no third value assumed.
  shortLattice->parse({"4;5", "90"});
  std::ostringstream out;
  shortLattice->print(out);
  EXPECT_EQ(out.str(),
            "LatticeDimensions 4, 5\nLatticeAngles 90\nPhaseName -1\nLaueGroup 0\nSpaceGroup 0\n"
            "Internal1 \nInternal2 \nComment \n");
}

TEST_F(CtfReaderTest, PhaseCountBeyondTheFileFails) {
  CtfReader reader;
  // Five phases are announced but one line follows, so reading stops with -1 before any column is
  // set up.
  ASSERT_EQ(
      read(reader, "Channel Text File\nXCells\t3\nYCells\t2\nPhases\t5\n1;1;1\t90;90;90\tA\t11\n"),
      -1);
  EXPECT_NE(printed.find("5 phases announced, 1 found"), std::string::npos) << printed;
  EXPECT_EQ(reader.columnData(CtfKeys::Phase), nullptr);
}

TEST_F(CtfReaderTest, PrintHeaderListsThePhasesThatExist) {
  CtfReader reader;
  ASSERT_EQ(read(reader, joinLines(ctfHeader(3, 2, 0, kColumns), ctfLines(0, 6))), 0);
  // Claim more phases than were read.
  std::string count = "7";
  // The map hands out read-only entries, so the cast is needed to overwrite the count. The entry
  // then says 7 while phases() still holds one, and printHeader() must loop over the phases held.
  const_cast<EbsdHeaderEntry&>(*reader.headerEntries().at(CtfKeys::Phases))
      .parseText(&count[0], 0, count.size());
  std::ostringstream out;
  testing::internal::CaptureStdout();
  std::ostream& returned = reader.printHeader(out);
  const std::string banner = testing::internal::GetCapturedStdout();
  // The values go to the stream passed in, but the banner goes to standard output, and the
  // returned reference is std::cout, not out. Chaining on the result therefore does not write to
  // out.
  EXPECT_EQ(&returned, &std::cout);
  EXPECT_EQ(banner,
            "-------------------- CtfReader Header Values --------------------\n"
            "----------------------------------------\n");
  const std::string text = out.str();
  EXPECT_EQ(
      text.find("Channel: \nPrj: C:\\scans\\sample.cpr\nAuthor: \nJobMode: Grid\nXCells: 3\n"), 0u);
  EXPECT_NE(text.find("NumPhases: 7\n### Phase 0\nLatticeDimensions 3.2089, 3.2089, 5.2101\n"),
            std::string::npos);
  EXPECT_EQ(text.find("### Phase 1"), std::string::npos);
}

TEST_F(CtfReaderTest, HeaderQuirks) {
  // No "Phases" line: the header ends on the column names, which the data part then uses.
  std::string header =
      "Channel Text File\nXCells\t3\nYCells\t2\n\nEuler angles refer to Sample Coordinate system "
      "(CS0)!\tMag\t400\tColour\t5\tKV\n" +
      kColumns + "\n";
  CtfReader reader;
  ASSERT_EQ(read(reader, joinLines(header, ctfLines(0, 6))), 0);
  EXPECT_EQ(printed, "---------------------------\nCould not find header entry for key'Colour'\n");
  // The long line carries key and value pairs after its first field. The unknown pair Colour 5 is
  // reported and skipped as a pair, and KV, with no value behind it, reads as 0.
  EXPECT_EQ(reader.mag(), 400);
  EXPECT_EQ(reader.kv(), 0);
  EXPECT_EQ(reader.numberOfPoints(), 6u);
  // X runs from 0 to 5, so no data line was swallowed when the column names ended the header.
  EXPECT_FLOAT_EQ(floats(reader, CtfKeys::X)[0], 0.0f);
  EXPECT_FLOAT_EQ(floats(reader, CtfKeys::X)[5], 5.0f);
  // The header lines are joined without their line ends, the blank one adds nothing, and the
  // column line that ended the header is included.
  EXPECT_EQ(reader.headerText(),
            "Channel Text FileXCells\t3YCells\t2Euler angles refer to Sample "
            "Coordinate system (CS0)!\tMag\t400\tColour\t5\tKV" +
                kColumns);

  // Unknown keys are reported and skipped.
  CtfReader other;
  ASSERT_EQ(read(other, "Wibble\t3\n" + joinLines(ctfHeader(3, 2, 0, kColumns), ctfLines(0, 6))),
            0);
  EXPECT_EQ(printed, "---------------------------\nCould not find header entry for key'Wibble'\n");
}

TEST_F(CtfReaderTest, ReorderPointsPerSlice) {
  CtfReader reader;
  reader.setFlipRowsAndColumns(true);
  ASSERT_EQ(read(reader, joinLines(ctfHeader(2, 2, 2, kColumns), ctfLines(0, 8))), 0);
  // Turning both rows and columns reverses the four points inside each layer; the layers
  // themselves keep their order.
  const std::vector<float> expected = {3, 2, 1, 0, 7, 6, 5, 4};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_FLOAT_EQ(floats(reader, CtfKeys::X)[i], expected[i]);
  }
  // Euler1 of point 3 has moved to index 0 with its X, so columns stay aligned after the
  // reordering.
  EXPECT_FLOAT_EQ(floats(reader, CtfKeys::Euler1)[0], 30.5f);

  CtfReader rows;
  rows.setFlipRowOrder(true);
  ASSERT_EQ(read(rows, joinLines(ctfHeader(3, 2, 0, kColumns), ctfLines(0, 6))), 0);
  // Only the rows trade places: X becomes 3, 4, 5, 0, 1, 2, which puts 1 at index 4.
  EXPECT_FLOAT_EQ(floats(rows, CtfKeys::X)[0], 3.0f);
  EXPECT_FLOAT_EQ(floats(rows, CtfKeys::X)[4], 1.0f);
}

TEST_F(CtfReaderTest, ReadHeaderPartAndOpenFailure) {
  CtfReader reader;
  const std::string path = directory.file("header.ctf");
  testsupport::writeFile(path, joinLines(ctfHeader(3, 2, 0, kColumns), ctfLines(0, 6)));
  reader.setFileName(path);
  // Reading just the header fills the grid and the phases but sets up no columns.
  EXPECT_EQ(reader.readHeaderPart(), 0);
  EXPECT_EQ(reader.xCells(), 3);
  EXPECT_EQ(reader.phases().size(), 1u);
  EXPECT_EQ(reader.columnData(CtfKeys::X), nullptr);

  reader.setFileName(directory.file("missing.ctf"));
  testing::internal::CaptureStdout();
  EXPECT_EQ(reader.readWholeFile(), -100);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ctf file could not be opened: " + reader.fileName() + "\n");
}

TEST_F(CtfReaderTest, ReadsTheSharedSample) {
  const std::string samples = testsupport::samplesDirectory();
  if (samples.empty()) {
    GTEST_SKIP() << "no shared samples";
  }
  CtfReader reader;
  reader.setFileName(samples + "/twins.ctf");
  testing::internal::CaptureStdout();
  ASSERT_EQ(reader.readWholeFile(), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(reader.gridWidth(), 167);
  EXPECT_EQ(reader.gridHeight(), 137);
  // 167 * 137 = 22879, which makes 22878 the last valid index in the checks below.
  EXPECT_EQ(reader.numberOfPoints(), 22879u);
  EXPECT_EQ(reader.author(), "");
  ASSERT_EQ(reader.phases().size(), 1u);
  EXPECT_EQ(reader.phases()[0]->phaseName, "Magnesium");
  EXPECT_EQ(reader.phases()[0]->laueGroup, 9u);
  EXPECT_EQ(reader.phases()[0]->spaceGroup, 194);
  EXPECT_FLOAT_EQ(floats(reader, CtfKeys::Euler1)[0], 99.591f);
  EXPECT_FLOAT_EQ(floats(reader, CtfKeys::X)[22878], 49.8f);
  EXPECT_EQ(ints(reader, CtfKeys::BS)[22878], 194);
}

}  // namespace
