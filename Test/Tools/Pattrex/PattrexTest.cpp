#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "FileCases.h"
#include "PatternContainerSample.h"
#include "TestSupport.h"
#include "TiffReadBack.h"

namespace sample = PatternContainerSample;
using testsupport::Alias;
using testsupport::NotAFile;
using testsupport::ProgramResult;
using testsupport::TemporaryDirectory;

namespace {

// The table line that printf makes of a record: the form the table promises.
std::string printfLine(const sample::IndexingRecord& r) {
  // The widest float, the negative maximum, takes 1 + 39 + 1 + 8 = 49 characters in this format,
  // so four of them and the three integers fit well within 512.
  char line[512];
  // Band contrast is left out because it reaches the console line and not the table.
  std::snprintf(line, sizeof line, "%d\t%d\t%0.8f\t%0.8f\t%0.8f\t%0.8f\t%d\n", r.x, r.y, r.euler1,
                r.euler2, r.euler3, r.mad, r.bands);
  return line;
}

const char kHeader[] = "X\tY\tEuler1f\tEuler2\tEuler3\tMAD\tBands\n";
// A slot that no record reached keeps its 0xAB fill bytes.
const char kFillLine[] =
    "43947\t43947\t-0.00000000\t-0.00000000\t-0.00000000\t-0.00000000\t43947\n";

// The stream's default format gives six significant digits, hence a text such as -1.21979e-12. The
// classic locale keeps the decimal point whatever the global locale is.
std::string bandContrastLine(float max, float min) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << "Max BC: " << max << "   MinBC: " << min << "\n";
  return text.str();
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A container in a temporary directory: "in" holds the three files, "out" the patterns and
// "table.txt" the results. Tests write the 4 x 3 sample scan of 8 x 6 patterns, then spoil it.
class Container {
 public:
  // Twelve patterns of 48 pixels, with unequal sides in both grid and pattern so that swapped
  // sides show. The byte counts and slots in the malformed cases follow from these numbers;
  // changing them means working those out again.
  const sample::SampleScan scan{4, 3, 8, 6};

  std::string folder() const { return m_Dir.path(); }
  std::string input() const { return m_Dir.file("in"); }
  std::string inputFile(const char* name) const { return input() + "/" + name; }
  std::string output() const { return m_Dir.file("out"); }
  std::string table() const { return m_Dir.file("table.txt"); }
  std::string patternFile(int x, int y) const {
    return output() + "/" + std::to_string(x) + "_" + std::to_string(y) + "_pattern.tif";
  }

  // A failed ASSERT returns from this method alone: the test is marked as failed, but its body
  // goes on.
  void writeSample() {
    std::filesystem::create_directories(input());
    std::string error;
    ASSERT_TRUE(sample::writeSampleContainer(input(), scan, &error)) << error;
  }
  void writeInput(const char* name, const std::string& bytes) {
    // Some tests write their own files without calling writeSample first, so the folder is made
    // here too; one that exists already does no harm.
    std::filesystem::create_directories(input());
    testsupport::writeFile(inputFile(name), bytes);
  }
  void truncateInput(const char* name, size_t dropBytes) {
    const std::string bytes = testsupport::readFile(inputFile(name));
    // Guards the unsigned subtraction below, which would otherwise wrap around and leave the file
    // uncut.
    ASSERT_GE(bytes.size(), dropBytes);
    writeInput(name, bytes.substr(0, bytes.size() - dropBytes));
  }
  // FrameData of the sample scan with the n-th pattern (header and pixels) replaced.
  void replacePattern(int64_t replaced, const std::string& replacement) {
    std::string bytes;
    const int64_t count = int64_t{scan.columns} * scan.rows;
    for (int64_t n = 0; n < count; ++n) {
      if (n == replaced) {
        // The replacement goes in as given and may be a bare header. The next pattern's header
        // then follows at once, which shows whether the program steps over the right number of
        // bytes.
        bytes += replacement;
        continue;
      }
      // The point comes in file order, so n = 0 is (3, 2) and n = 11 is (0, 0).
      const auto [x, y] = sample::samplePointAt(scan, n);
      bytes += sample::encodeFrameHeader({x, y, scan.patternWidth, scan.patternHeight});
      const std::vector<uint8_t> pixels =
          sample::samplePixels(x, y, scan.patternWidth, scan.patternHeight);
      bytes.append(pixels.begin(), pixels.end());
    }
    writeInput("FrameData", bytes);
  }

  // Bounded: no input may block the run.
  ProgramResult run() const {
    return testsupport::runProgram(PATTREX_PATH, {input(), output(), table()}, 60);
  }

  size_t patternFileCount() const {
    size_t count = 0;
    // After an early failure the output folder may not exist. The overload with an error code then
    // yields an empty range instead of throwing, and the count is 0.
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(output(), ignored)) {
      const std::string name = entry.path().filename().string();
      // The suffix is 12 characters long and something must stand before it. The comparison adds 0
      // or 1 to the count.
      count += name.size() > 12 && name.compare(name.size() - 12, 12, "_pattern.tif") == 0;
    }
    return count;
  }

  // Every pattern of the sample scan but the listed points is on disk with its own pixels.
  void expectSamplePatternsBut(const std::vector<std::pair<int, int>>& missing) const {
    for (int y = 0; y < scan.rows; ++y) {
      for (int x = 0; x < scan.columns; ++x) {
        const bool absent =
            std::find(missing.begin(), missing.end(), std::make_pair(x, y)) != missing.end();
        if (absent) {
          // Asks for a regular file because the unwritable cases put a folder at the pattern's
          // path: the path exists, yet the pattern counts as absent.
          EXPECT_FALSE(std::filesystem::is_regular_file(patternFile(x, y))) << patternFile(x, y);
          continue;
        }
        const tiffreadback::TiffImage image = tiffreadback::readTiff(patternFile(x, y));
        EXPECT_TRUE(image.opened) << patternFile(x, y);
        EXPECT_EQ(image.stripCount, 1u) << patternFile(x, y);
        {
          const std::vector<uint8_t> pixels =
              sample::samplePixels(x, y, scan.patternWidth, scan.patternHeight);
          EXPECT_EQ(image.stripBytes, std::string(pixels.begin(), pixels.end()))
              << patternFile(x, y);
        }
      }
    }
  }

 private:
  TemporaryDirectory m_Dir;
};

}  // namespace

// Zero, two and four arguments surround the valid count of three. The paths lie in a directory
// that must stay empty, so the count has to be checked before an output folder is created.
TEST(PattrexUsage, WrongArgumentCountPrintsUsageAndTouchesNothing) {
  const std::string usage =
      "This program needs 3 arguments:\n"
      "  1) The input directory where all the Bcf files were extracted.\n"
      "  2) The output directory where you want all the patterns created\n"
      "  3) The output file to generate the Index Results\n";
  TemporaryDirectory dir;
  const std::vector<std::vector<std::string>> argumentLists = {
      {},
      {dir.file("in"), dir.file("out")},
      {dir.file("in"), dir.file("out"), dir.file("t.txt"), dir.file("extra")}};
  for (const auto& arguments : argumentLists) {
    const ProgramResult result = testsupport::runProgram(PATTREX_PATH, arguments);
    EXPECT_EQ(result.exitStatus, 1) << arguments.size() << " arguments";
    EXPECT_EQ(result.output, usage) << arguments.size() << " arguments";
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The sample's files run through the grid backwards, whereas the table must start at (0, 0) and go
// row by row. A program that copied the records in file order would fail here.
TEST(Pattrex, SampleScanGivesOneTiffPerPatternAndTheTableInGridOrder) {
  Container c;
  c.writeSample();
  const ProgramResult result = c.run();
  ASSERT_EQ(result.exitStatus, 0) << result.output;

  std::string expectedTable = kHeader;
  float max = 0.0f;
  float min = 1.0f;
  for (int y = 0; y < c.scan.rows; ++y) {
    for (int x = 0; x < c.scan.columns; ++x) {
      const sample::IndexingRecord record = sample::sampleRecord(x, y);
      expectedTable += printfLine(record);
      max = std::max(max, record.bandContrast);
      min = std::min(min, record.bandContrast);
    }
  }
  EXPECT_EQ(testsupport::readFile(c.table()), expectedTable);
  EXPECT_EQ(result.output, bandContrastLine(max, min));

  EXPECT_EQ(c.patternFileCount(), 12u);
  c.expectSamplePatternsBut({});
  const tiffreadback::TiffImage image = tiffreadback::readTiff(c.patternFile(3, 1));
  ASSERT_TRUE(image.opened);
  EXPECT_EQ(image.width, 8u);
  EXPECT_EQ(image.length, 6u);
  EXPECT_EQ(image.rowsPerStrip, 6u);
  EXPECT_EQ(image.stripCount, 1u);
  // Orientation 4 puts row 0 at the bottom, as the tiffinfo text further down spells out.
  EXPECT_EQ(image.orientation, std::optional<uint16_t>(4));
  EXPECT_EQ(image.description, std::optional<std::string>("Kikuchi Pattern at x=3, y=1"));
  EXPECT_EQ(image.documentName, std::optional<std::string>(c.patternFile(3, 1)));
  ASSERT_TRUE(image.software.has_value());
  EXPECT_TRUE(tiffreadback::isSoftwareText(*image.software)) << *image.software;
  ASSERT_TRUE(image.dateTime.has_value());
  EXPECT_TRUE(tiffreadback::isTiffDateTime(*image.dateTime)) << *image.dateTime;

  if (tiffreadback::haveTiffTools()) {
    const std::string dump = tiffreadback::tiffdumpOutput(c.patternFile(3, 1));
    // 28 is the description's 27 characters plus the closing zero byte. The searched text breaks
    // off after x=3 because tiffdump shortens long values.
    EXPECT_TRUE(contains(dump, "ImageDescription (270) ASCII (2) 28<Kikuchi Pattern at x=3, "))
        << dump;
    EXPECT_TRUE(contains(dump, "StripByteCounts (279) LONG (4) 1<48>")) << dump;
    EXPECT_TRUE(contains(dump, "Orientation (274) SHORT (3) 1<4>")) << dump;
    EXPECT_TRUE(contains(dump, "DateTime (306) ASCII (2) 20<")) << dump;
    const std::string info = tiffreadback::tiffinfoOutput(c.patternFile(3, 1));
    EXPECT_TRUE(contains(info, "DocumentName: " + c.patternFile(3, 1) + "\n")) << info;
    EXPECT_TRUE(contains(info, "Photometric Interpretation: min-is-black")) << info;
    EXPECT_TRUE(contains(info, "Orientation: row 0 bottom, col 0 lhs")) << info;
  }
}

// Patterns of the real size are larger than the pieces a chopping TIFF reader would make.
TEST(Pattrex, FullSizePatternsAreOneStripOfAllTheirPixels) {
  TemporaryDirectory dir;
  // One pattern is 160 x 120 = 19200 bytes, against 48 in the sample scan, which is too small to
  // show whether a strip was split.
  const sample::SampleScan scan{2, 1, 160, 120};
  const std::string input = dir.file("in");
  std::filesystem::create_directories(input);
  std::string error;
  ASSERT_TRUE(sample::writeSampleContainer(input, scan, &error)) << error;
  const ProgramResult result =
      testsupport::runProgram(PATTREX_PATH, {input, dir.file("out"), dir.file("t.txt")});
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  for (int x = 0; x < scan.columns; ++x) {
    const std::string file = dir.file("out/" + std::to_string(x) + "_0_pattern.tif");
    const tiffreadback::TiffImage image = tiffreadback::readTiff(file);
    ASSERT_TRUE(image.opened) << file;
    EXPECT_EQ(image.stripCount, 1u) << file;
    EXPECT_EQ(image.rowsPerStrip, 120u) << file;
    const std::vector<uint8_t> pixels = sample::samplePixels(x, 0, 160, 120);
    EXPECT_EQ(image.stripBytes, std::string(pixels.begin(), pixels.end())) << file;
  }
}

TEST(Pattrex, RecordsLandInTheirGridSlotAndTheLastOneForASlotWins) {
  // Columns 10: X = 3, Y = 2 is slot 23, the 24th line after the header. Every record of the
  // file names that point, so the other 29 slots keep their fill.
  Container c;
  const int count = 30;
  c.writeInput("FrameDescription", sample::encodeFrameDescription(10, 3, count));
  std::string records;
  for (int n = 0; n < count; ++n) {
    // The thirty records differ in their bands alone, 1 to 30, so the value in slot 23 tells which
    // record was kept.
    sample::IndexingRecord record = sample::sampleRecord(3, 2);
    record.bands = static_cast<uint16_t>(n + 1);
    record.bandContrast = 0.5f;
    records += sample::encodeIndexingRecord(record);
  }
  c.writeInput("IndexingResults", records);
  std::string frames;
  for (int n = 0; n < count; ++n) {
    // Patterns take their place from their own headers and not from the records, so these thirty
    // distinct points still give thirty files.
    frames += sample::encodeFrameHeader({n % 10, n / 10, 1, 1}) + std::string(1, char(n));
  }
  c.writeInput("FrameData", frames);

  const ProgramResult result = c.run();
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  sample::IndexingRecord last = sample::sampleRecord(3, 2);
  last.bands = count;
  std::string expected = kHeader;
  // Two fill bytes read as a 16-bit integer are 0xABAB = 43947. Four of them read as a float are
  // about -1.22e-12, which eight decimals show as -0.00000000.
  for (int slot = 0; slot < count; ++slot) {
    expected += slot == 23 ? printfLine(last) : kFillLine;
  }
  EXPECT_EQ(testsupport::readFile(c.table()), expected);
  // The fill's band contrast, a tiny negative number, is the smallest.
  EXPECT_EQ(result.output, "Max BC: 0.5   MinBC: -1.21979e-12\n");
  EXPECT_EQ(c.patternFileCount(), 30u);
}

TEST(Pattrex, ExtremeValuesAreWrittenAsPrintfWritesThem) {
  // A NaN with its sign set, infinity, the largest magnitude, the smallest denormal, negative zero
  // and an ordinary number. The expected text is made by printf itself, so it follows the
  // platform's spelling of the special values.
  const float values[] = {-std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          -0.0f,
                          123.456789f};
  const int count = 6;
  Container c;
  c.writeInput("FrameDescription", sample::encodeFrameDescription(count, 1, count));
  std::string records, frames, expected = kHeader;
  for (int n = 0; n < count; ++n) {
    sample::IndexingRecord record;
    record.x = static_cast<uint16_t>(n);
    record.euler1 = values[n];
    // Shifting the index by one per column takes each value through all four float columns: record
    // 5 holds values 5, 0, 1 and 2.
    record.euler2 = values[(n + 1) % count];
    record.euler3 = values[(n + 2) % count];
    record.mad = values[(n + 3) % count];
    // The largest 16-bit value, which would print as -1 if it were taken as signed.
    record.bands = 65535;
    records += sample::encodeIndexingRecord(record);
    expected += printfLine(record);
    frames += sample::encodeFrameHeader({n, 0, 1, 1}) + std::string(1, '\x7f');
  }
  c.writeInput("IndexingResults", records);
  c.writeInput("FrameData", frames);
  const ProgramResult result = c.run();
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(testsupport::readFile(c.table()), expected);
}

// The announced count, not columns x rows, sets the table's length: a 5 x 5 grid with count 0 has
// no lines after the header. The two extremes keep their starting values 0 and 1, and the empty
// files pass because no records are announced.
TEST(Pattrex, PatternCountZeroWritesTheHeaderOnly) {
  Container c;
  c.writeInput("FrameDescription", sample::encodeFrameDescription(5, 5, 0));
  c.writeInput("IndexingResults", "");
  c.writeInput("FrameData", "");
  const ProgramResult result = c.run();
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(testsupport::readFile(c.table()), kHeader);
  EXPECT_EQ(result.output, "Max BC: 0   MinBC: 1\n");
  EXPECT_EQ(c.patternFileCount(), 0u);
}

// A regular file stands where a parent folder is needed, so creation fails even for a user whom
// folder permissions do not stop. The output is compared as a whole, so the band contrast line
// must not appear either.
TEST(Pattrex, TableFolderThatCannotBeMadeEndsTheRunBeforeThePatterns) {
  Container c;
  c.writeSample();
  const std::string blocker = c.folder() + "/blocker";
  testsupport::writeFile(blocker, "a file, not a folder");
  const ProgramResult result =
      testsupport::runProgram(PATTREX_PATH, {c.input(), c.output(), blocker + "/t/results.txt"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output, "Error creating parent path '" + blocker + "/t'\n");
  EXPECT_EQ(c.patternFileCount(), 0u);
}

TEST(Pattrex, TableFolderIsCreatedWithItsParents) {
  Container c;
  c.writeSample();
  const std::string nested = c.folder() + "/a/b/c/results.txt";
  const ProgramResult result =
      testsupport::runProgram(PATTREX_PATH, {c.input(), c.output(), nested});
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_TRUE(contains(testsupport::readFile(nested), kHeader));
}

namespace {

// One way of spoiling the sample container and what the run must then show.
struct MalformedCase {
  // Becomes part of the googletest name, so it must be unique and consist of letters, digits or
  // underscores.
  const char* name;
  std::function<void(Container&)> spoil;
  int exitStatus;
  // Lines or parts of lines in the output; "{in}", "{out}" and "{dir}" stand for the input and
  // output folders and the temporary folder.
  std::vector<std::string> messages;
  // Compared with whether the table path exists, not with its content. It is therefore true for
  // TablePathIsAFolder, where the case itself puts a folder there.
  bool tableWritten;
  std::string tablePart;                             // a part of the table, when not empty
  std::vector<std::pair<int, int>> missingPatterns;  // ignored when noPatterns
  // Set for runs that must end before the first pattern. The pattern files are then counted
  // instead of compared.
  bool noPatterns;
};

// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of MalformedCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) { *out << c.name; }

std::string expand(std::string text, const Container& c) {
  const std::pair<const char*, std::string> names[] = {
      {"{in}", c.input()}, {"{out}", c.output()}, {"{dir}", c.folder()}};
  for (const auto& [key, value] : names) {
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at)) {
      text.replace(at, std::strlen(key), value);
      // Goes on behind the inserted path, so the same key is not looked for inside the text just
      // put in.
      at += value.size();
    }
  }
  return text;
}

// The sample's n-th pattern in the files is at this point (the grid order reversed).
const std::pair<int, int> kFirstInFile{3, 2};
const std::pair<int, int> kLastInFile{0, 0};

// Rows stay at 3 while columns and count vary on their own, since the columns decide the slots and
// the count the sizes. With -4 columns the point (3, 2) gets slot 2 x -4 + 3 = -5, whereas row 0
// still gets slots 0 to 3.
void replaceDescription(Container& c, int32_t columns, int32_t count) {
  c.writeInput("FrameDescription", sample::encodeFrameDescription(columns, 3, count));
}

}  // namespace

class PattrexMalformed : public ::testing::TestWithParam<MalformedCase> {};

// The sample must be written before spoil runs, because most cases edit or remove files that it
// made. Messages are searched for as parts of the output, so a case can leave out text in front of
// them, such as what precedes the first bracket of an open error.
TEST_P(PattrexMalformed, FailsCleanlyWithAMessage) {
  const MalformedCase& param = GetParam();
  Container c;
  c.writeSample();
  param.spoil(c);
  const ProgramResult result = c.run();
  EXPECT_EQ(result.exitStatus, param.exitStatus) << result.output;
  for (const std::string& message : param.messages) {
    EXPECT_TRUE(contains(result.output, expand(message, c)))
        << "missing: " << expand(message, c) << "\noutput:\n"
        << result.output;
  }
  EXPECT_EQ(testsupport::fileExists(c.table()), param.tableWritten);
  if (!param.tablePart.empty()) {
    EXPECT_TRUE(contains(testsupport::readFile(c.table()), param.tablePart));
  }
  if (param.noPatterns) {
    EXPECT_EQ(c.patternFileCount(), 0u);
  } else {
    c.expectSamplePatternsBut(param.missingPatterns);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PattrexMalformed,
    ::testing::Values(
        MalformedCase{
            "MissingFrameDescription",
            [](Container& c) { std::filesystem::remove(c.inputFile("FrameDescription")); },
            1,
            {"] Error: Failed to open file: {in}/FrameDescription Error code:(2)\n"
             "Could not open file {in}/FrameDescription\n"},
            false,
            "",
            {},
            true},
        MalformedCase{"MissingIndexingResults",
                      [](Container& c) { std::filesystem::remove(c.inputFile("IndexingResults")); },
                      1,
                      {"] Error: Failed to open file: {in}/IndexingResults Error code:(2)\n"
                       "Could not open file {in}/IndexingResults\n"},
                      false,
                      "",
                      {},
                      true},
        MalformedCase{"MissingFrameData",
                      [](Container& c) { std::filesystem::remove(c.inputFile("FrameData")); },
                      1,
                      {"] Error: Failed to open file: {in}/FrameData Error code:(2)\n"
                       "Could not open file {in}/FrameData\n"},
                      true,
                      "",
                      {},
                      true},
        MalformedCase{"ShortFrameDescription",
                      [](Container& c) { c.truncateInput("FrameDescription", 1); },
                      1,
                      {"Could not read the first 3 integers (12 bytes) of the file.\n"},
                      false,
                      "",
                      {},
                      true},
        MalformedCase{"NegativePatternCount",
                      [](Container& c) { replaceDescription(c, 4, -1); },
                      1,
                      {"The pattern count -1 of FrameDescription is negative.\n"},
                      false,
                      "",
                      {},
                      true},
        // The count alone would ask for 64 GB; the file's size refuses it first.
        MalformedCase{"HugePatternCount",
                      [](Container& c) { replaceDescription(c, 4, 2147483647); },
                      1,
                      {"{in}/IndexingResults holds 360 bytes, fewer than the 64424509410 bytes of "
                       "the 2147483647 records of 30 bytes that FrameDescription announces.\n"},
                      false,
                      "",
                      {},
                      true},
        MalformedCase{"ShortIndexingResults",
                      [](Container& c) { c.truncateInput("IndexingResults", 29); },
                      1,
                      {"{in}/IndexingResults holds 331 bytes, fewer than the 360 bytes"},
                      false,
                      "",
                      {},
                      true},
        // A record for a point below the last row, and one at the far corner of the 16-bit
        // range, whose slot a 32-bit product would wrap.
        MalformedCase{"RecordsOutsideTheTable",
                      [](Container& c) {
                        std::string records = testsupport::readFile(c.inputFile("IndexingResults"));
                        sample::IndexingRecord below = sample::sampleRecord(1, 3);
                        sample::IndexingRecord corner = sample::sampleRecord(65535, 65535);
                        records.replace(0, 30, sample::encodeIndexingRecord(below));
                        records.replace(30, 30, sample::encodeIndexingRecord(corner));
                        c.writeInput("IndexingResults", records);
                      },
                      0,
                      {"Skipping the indexing record at X=1, Y=3: its grid slot 13 lies outside "
                       "the 12 slots of the results table.\n",
                       "Skipping the indexing record at X=65535, Y=65535: its grid slot "
                       "327675 lies outside the 12 slots of the results table.\n"},
                      true,
                      std::string(kFillLine) + kFillLine,
                      {},
                      false},
        MalformedCase{"NegativeColumns",
                      [](Container& c) { replaceDescription(c, -4, 12); },
                      0,
                      {"Skipping the indexing record at X=3, Y=2: its grid slot -5 lies outside"},
                      true,
                      "",
                      {},
                      false},
        MalformedCase{"ShortFrameDataHeader",
                      [](Container& c) {
                        c.truncateInput("FrameData", 48 + 10);  // into the last header
                      },
                      1,
                      {"Could not read the header of pattern 12 of 12 from {in}/FrameData (the "
                       "file ends first).\n"},
                      true,
                      "",
                      {kLastInFile},
                      false},
        MalformedCase{"ShortLastPattern",
                      [](Container& c) { c.truncateInput("FrameData", 20); },
                      1,
                      {"Pattern 12 ({out}/0_0_pattern.tif) of 8 x 6 pixels needs 48 bytes, but "
                       "{in}/FrameData has only 28 left.\n"},
                      true,
                      "",
                      {kLastInFile},
                      false},
        MalformedCase{"ZeroWidthPattern",
                      [](Container& c) {
                        c.replacePattern(0, sample::encodeFrameHeader({3, 2, 0, 6}));
                      },
                      1,
                      {"Skipping pattern 1 ({out}/3_2_pattern.tif): its size 0 x 6 is empty.\n"},
                      true,
                      "",
                      {kFirstInFile},
                      false},
        MalformedCase{"NegativeHeightPattern",
                      [](Container& c) {
                        c.replacePattern(11, sample::encodeFrameHeader({0, 0, 8, -6}));
                      },
                      1,
                      {"Skipping pattern 12 ({out}/0_0_pattern.tif): its size 8 x -6 is empty.\n"},
                      true,
                      "",
                      {kLastInFile},
                      false},
        // 65536 x 65536 is 0 in 32 bits.
        MalformedCase{"PixelCountBeyond32Bits",
                      [](Container& c) {
                        c.replacePattern(5, sample::encodeFrameHeader({2, 1, 65536, 65536}) +
                                                std::string(48, '\0'));
                      },
                      1,
                      {"Pattern 6 ({out}/2_1_pattern.tif) of 65536 x 65536 pixels needs "
                       "4294967296 bytes, but {in}/FrameData has only 486 left.\n"},
                      true,
                      "",
                      {{2, 1}, {1, 1}, {0, 1}, {3, 0}, {2, 0}, {1, 0}, {0, 0}},
                      false},
        MalformedCase{
            "FirstPatternUnwritable",
            [](Container& c) { std::filesystem::create_directories(c.patternFile(3, 2)); },
            1,
            {"Could not open output file '{out}/3_2_pattern.tif' for writing.\n"
             "Error Writing Tif file for {out}/3_2_pattern.tif\n"},
            true,
            "",
            {kFirstInFile},
            false},
        MalformedCase{
            "LastPatternUnwritable",
            [](Container& c) { std::filesystem::create_directories(c.patternFile(0, 0)); },
            1,
            {"Error Writing Tif file for {out}/0_0_pattern.tif\n"},
            true,
            "",
            {kLastInFile},
            false},
        // Neither a pipe without a writer nor an endless device may hang the run or size
        // anything: they are refused by what they are before anything is read or written.
        MalformedCase{"IndexingResultsIsAPipe",
                      [](Container& c) {
                        std::filesystem::remove(c.inputFile("IndexingResults"));
                        ASSERT_TRUE(testsupport::makeNotAFile(NotAFile::Fifo,
                                                              c.inputFile("IndexingResults")));
                      },
                      1,
                      {"The input IndexingResults file '{in}/IndexingResults' is a FIFO, not a "
                       "regular file.\n"},
                      false,
                      "",
                      {},
                      true},
        MalformedCase{"FrameDataIsADevice",
                      [](Container& c) {
                        std::filesystem::remove(c.inputFile("FrameData"));
                        std::filesystem::create_symlink("/dev/zero", c.inputFile("FrameData"));
                      },
                      1,
                      {"The input FrameData file '{in}/FrameData' is a character device, not a "
                       "regular file.\n"},
                      false,
                      "",
                      {},
                      true},
        MalformedCase{"TablePathIsAFolder",
                      [](Container& c) { std::filesystem::create_directories(c.table()); },
                      1,
                      {"The output Index Results file '{dir}/table.txt' is a directory; an "
                       "output must be a file.\n"},
                      true,
                      "",
                      {},
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

const char* const kInputNames[] = {"FrameDescription", "IndexingResults", "FrameData"};

}  // namespace

class PattrexTableIsAnInput : public ::testing::TestWithParam<std::tuple<Alias, const char*>> {};

// A table that is one of the three inputs under another name is refused before anything is
// read or written.
TEST_P(PattrexTableIsAnInput, IsRefusedAndNothingIsWritten) {
  const auto [alias, name] = GetParam();
  Container c;
  c.writeSample();
  const std::string table = testsupport::makeAlias(alias, c.inputFile(name));
  ASSERT_FALSE(table.empty());
  const auto before = testsupport::folderContents(c.folder());
  const ProgramResult result =
      testsupport::runProgram(PATTREX_PATH, {c.input(), c.output(), table}, 60);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output, "The output Index Results file '" + table +
                               "' is the same file as the input " + name + " file '" +
                               c.inputFile(name) + "'; an output may not replace an input.\n");
  EXPECT_EQ(testsupport::folderContents(c.folder()), before);
}

INSTANTIATE_TEST_SUITE_P(Aliases, PattrexTableIsAnInput,
                         ::testing::Combine(::testing::ValuesIn(testsupport::allAliases()),
                                            ::testing::ValuesIn(kInputNames)),
                         [](const auto& info) {
                           return std::string(testsupport::aliasName(std::get<0>(info.param))) +
                                  std::get<1>(info.param);
                         });

namespace {

// A pattern's file name that already names another file of the run.
struct PatternClashCase {
  const char* name;
  // Makes the clash for the pattern at (3, 2), the first in the file; gives the table path.
  std::function<std::string(Container&)> make;
  const char* clash;  // the end of the refusal after the pattern's name
};

void PrintTo(const PatternClashCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

class PattrexPatternClash : public ::testing::TestWithParam<PatternClashCase> {};

// The pattern is refused and the file it names keeps its bytes; every other pattern is written
// and the run ends with 1.
TEST_P(PattrexPatternClash, IsRefusedAndTheOtherPatternsAreWritten) {
  Container c;
  c.writeSample();
  std::filesystem::create_directories(c.output());
  const std::string table = GetParam().make(c);
  const std::string frameData = testsupport::readFile(c.inputFile("FrameData"));
  const std::string results = testsupport::readFile(c.inputFile("IndexingResults"));
  const ProgramResult result =
      testsupport::runProgram(PATTREX_PATH, {c.input(), c.output(), table}, 60);
  EXPECT_EQ(result.exitStatus, 1) << result.output;
  const std::string pattern = c.patternFile(3, 2);
  EXPECT_TRUE(contains(result.output, "The pattern file '" + pattern + "' is the same file as " +
                                          expand(GetParam().clash, c) + "\n" +
                                          "Error Writing Tif file for " + pattern + "\n"))
      << result.output;
  EXPECT_TRUE(testsupport::readFile(c.inputFile("FrameData")) == frameData);
  EXPECT_TRUE(testsupport::readFile(c.inputFile("IndexingResults")) == results);
  EXPECT_TRUE(contains(testsupport::readFile(table), kHeader));
  std::filesystem::remove(pattern);
  c.expectSamplePatternsBut({kFirstInFile});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PattrexPatternClash,
    ::testing::Values(
        PatternClashCase{"SymbolicLinkToAnInput",
                         [](Container& c) {
                           EXPECT_FALSE(testsupport::makeAlias(Alias::SymbolicLink,
                                                               c.inputFile("FrameData"),
                                                               c.patternFile(3, 2))
                                            .empty());
                           return c.table();
                         },
                         "the input FrameData file '{in}/FrameData'; an output may not replace "
                         "an input."},
        PatternClashCase{"HardLinkToAnInput",
                         [](Container& c) {
                           EXPECT_FALSE(testsupport::makeAlias(Alias::HardLink,
                                                               c.inputFile("IndexingResults"),
                                                               c.patternFile(3, 2))
                                            .empty());
                           return c.table();
                         },
                         "the input IndexingResults file '{in}/IndexingResults'; an output may "
                         "not replace an input."},
        PatternClashCase{"TableByItsPath", [](Container& c) { return c.patternFile(3, 2); },
                         "the output Index Results file '{out}/3_2_pattern.tif'; each output "
                         "needs a file of its own."},
        PatternClashCase{
            "TableThroughDotDot",
            [](Container& c) { return testsupport::makeAlias(Alias::DotDot, c.patternFile(3, 2)); },
            "the output Index Results file '{out}/sub/../3_2_pattern.tif'; each "
            "output needs a file of its own."},
        PatternClashCase{"SymbolicLinkToTheTable",
                         [](Container& c) {
                           EXPECT_FALSE(testsupport::makeAlias(Alias::SymbolicLink, c.table(),
                                                               c.patternFile(3, 2))
                                            .empty());
                           return c.table();
                         },
                         "the output Index Results file '{dir}/table.txt'; each output needs a "
                         "file of its own."}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

struct NotAFileCase {
  const char* name;
  const char* argument;  // "input" (FrameData), "output" (the pattern folder) or "table"
  NotAFile kind;
  const char* message;  // "{what}" stands for the kind's words
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

}  // namespace

class PattrexNotAFile : public ::testing::TestWithParam<NotAFileCase> {};

// What is no file is refused at once by what it is, before anything is read or written; a FIFO
// never blocks the run, which the time limit shows.
TEST_P(PattrexNotAFile, IsRefusedAtOnce) {
  const NotAFileCase& param = GetParam();
  Container c;
  c.writeSample();
  const std::string argument = param.argument;
  const std::string odd = argument == "input"    ? c.inputFile("FrameData")
                          : argument == "output" ? c.output()
                                                 : c.table();
  if (argument == "input") {
    std::filesystem::remove(odd);
  }
  ASSERT_TRUE(testsupport::makeNotAFile(param.kind, odd));
  const auto before = testsupport::folderContents(c.folder());
  const ProgramResult result =
      testsupport::runProgram(PATTREX_PATH, {c.input(), c.output(), c.table()}, 20);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 1);
  std::string message = expand(param.message, c);
  message.replace(message.find("{what}"), 6, testsupport::notAFileText(param.kind));
  EXPECT_EQ(result.output, message + "\n");
  EXPECT_EQ(testsupport::folderContents(c.folder()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PattrexNotAFile,
    ::testing::Values(
        NotAFileCase{"FrameDataDirectory", "input", NotAFile::Directory,
                     "The input FrameData file '{in}/FrameData' is {what}, not a regular file."},
        NotAFileCase{"FrameDataFifo", "input", NotAFile::Fifo,
                     "The input FrameData file '{in}/FrameData' is {what}, not a regular file."},
        NotAFileCase{"FrameDataSocket", "input", NotAFile::Socket,
                     "The input FrameData file '{in}/FrameData' is {what}, not a regular file."},
        NotAFileCase{"TableFifo", "table", NotAFile::Fifo,
                     "The output Index Results file '{dir}/table.txt' is {what}; an output must "
                     "be a file."},
        NotAFileCase{"TableSocket", "table", NotAFile::Socket,
                     "The output Index Results file '{dir}/table.txt' is {what}; an output must "
                     "be a file."},
        NotAFileCase{"OutputFolderFifo", "output", NotAFile::Fifo,
                     "The output directory '{out}' is {what}, not a directory."},
        NotAFileCase{"OutputFolderSocket", "output", NotAFile::Socket,
                     "The output directory '{out}' is {what}, not a directory."}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain file where the pattern folder should be is refused the same way.
TEST(Pattrex, OutputFolderThatIsAFileIsRefusedAtOnce) {
  Container c;
  c.writeSample();
  testsupport::writeFile(c.output(), "a file, not a folder");
  const ProgramResult result = c.run();
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output,
            "The output directory '" + c.output() + "' is a file, not a directory.\n");
  EXPECT_FALSE(testsupport::fileExists(c.table()));
}

// A table that cannot be written whole (a file size limit stands in for a full disk, /dev/full
// is a device written in place) ends the run before the patterns; an earlier table keeps its
// bytes and no temporary file stays beside it.
TEST(Pattrex, FailedTableKeepsTheEarlierTable) {
  Container c;
  c.writeSample();
  testsupport::writeFile(c.table(), "an earlier table");
  ProgramResult limited;
  {
    testsupport::FileSizeLimit limit(200);
    ASSERT_TRUE(limit.active());
    limited = c.run();
  }
  EXPECT_EQ(limited.exitStatus, 1);
  EXPECT_EQ(limited.output, "Error writing the indexing results to " + c.table() + "\n");
  EXPECT_EQ(testsupport::readFile(c.table()), "an earlier table");
  EXPECT_EQ(testsupport::folderEntries(c.folder()), (std::vector<std::string>{"in", "table.txt"}));

  if (testsupport::fileExists("/dev/full")) {
    const ProgramResult full =
        testsupport::runProgram(PATTREX_PATH, {c.input(), c.output(), "/dev/full"});
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_EQ(full.output, "Error writing the indexing results to /dev/full\n");
    EXPECT_EQ(c.patternFileCount(), 0u);
  }
}

// A pattern that cannot be written whole leaves no partial file under its name and an earlier
// file of that name as it was; the table and the other patterns, each committed once complete,
// are the new ones.
TEST(Pattrex, FailedPatternKeepsItsEarlierFile) {
  Container c;
  c.writeSample();
  // The first pattern in the file is large enough to pass the size limit; the rest are not.
  c.replacePattern(0, sample::encodeFrameHeader({3, 2, 64, 64}) + std::string(64 * 64, '\x55'));
  std::filesystem::create_directories(c.output());
  testsupport::writeFile(c.patternFile(3, 2), "an earlier pattern");
  testsupport::writeFile(c.table(), "an earlier table");
  ProgramResult result;
  {
    testsupport::FileSizeLimit limit(3000);
    ASSERT_TRUE(limit.active());
    result = c.run();
  }
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_TRUE(contains(result.output, "Error Writing Tif file for " + c.patternFile(3, 2) + "\n"))
      << result.output;
  EXPECT_EQ(testsupport::readFile(c.patternFile(3, 2)), "an earlier pattern");
  EXPECT_TRUE(contains(testsupport::readFile(c.table()), kHeader));
  EXPECT_EQ(c.patternFileCount(), 12u);
  for (const std::string& entry : testsupport::folderEntries(c.output())) {
    EXPECT_NE(entry[0], '.') << entry;
  }
  std::filesystem::remove(c.patternFile(3, 2));
  c.expectSamplePatternsBut({kFirstInFile});
}
