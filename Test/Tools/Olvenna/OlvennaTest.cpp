#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstring>

#include "EbsdScanSample.h"
#include "FileCases.h"
#include "Orientation/IpfColor.h"
#include "RozuVer/HKL/CtfReader.h"
#include "RozuVer/TSL/AngReader.h"
#include "TestSupport.h"
#include "TiffReadBack.h"

namespace {

using testsupport::Alias;
using testsupport::NotAFile;
using testsupport::ProgramResult;
using testsupport::runProgram;

const char* const kAngGrid3x2 =
    "# GRID: SqrGrid\n# XSTEP: 1.0\n# YSTEP: 1.0\n# NCOLS_ODD: 3\n# NCOLS_EVEN: 3\n# NROWS: 2\n";
// Eleven names for the eleven tab-separated fields that ctfScan writes. A test that passes a
// shorter list leaves the data lines with more fields than names.
const char* const kCtfColumns = "Phase\tX\tY\tBands\tError\tEuler1\tEuler2\tEuler3\tMAD\tBC\tBS\n";

// Six orientations in degrees, one of them on a cube axis.
const float kDegrees[6][3] = {{0, 0, 0},   {10, 20, 30},  {45, 54.7356f, 45},
                              {90, 90, 0}, {200, 100, 5}, {33.3f, 12.5f, 300}};

// Without a precision, to_chars gives the fewest digits that read back as the same float, so the
// scan text loses nothing of a test's angle. It writes no terminating zero, hence the string ends
// at the returned pointer.
std::string shortest(float value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The radians the colour routine itself makes from the degrees, so both scans colour alike.
float radiansOf(float degrees) { return static_cast<float>(degrees * 0.017453292f); }

// The number of data lines is independent of the grid lines the caller supplies, so a test can
// declare 99999 x 99999 points and still write six lines.
std::string angScan(const std::string& grid, int lines) {
  std::string text = "# Phase 1\n# MaterialName Nickel\n" + grid + "#\n";
  for (int i = 0; i < lines; ++i) {
    for (float d : kDegrees[i % 6]) {
      text += shortest(radiansOf(d)) + " ";
    }
    // X is the line index and Y stays 0, so on a 3 x 2 grid the coordinates do not describe the
    // rows: the expected pixels follow line order instead. Data lines end in CR LF and header
    // lines in LF alone, so one file holds both.
    text += std::to_string(i) + " 0 100.0 0.9 1 1 0.5\r\n";
  }
  return text;
}

// Cell counts and column names come from the caller, so a test can drop or misname a column while
// the data lines stay the same. Angles are written in degrees, unlike angScan's radians, and the
// MAD field has a decimal comma.
std::string ctfScan(const std::string& cells, const std::string& columns, int lines) {
  std::string text =
      "Channel Text File\n" + cells + "Phases\t1\n3.52;3.52;3.52\t90;90;90\tNi\t11\n" + columns;
  for (int i = 0; i < lines; ++i) {
    text += "1\t" + std::to_string(i) + "\t0\t8\t0";
    for (float d : kDegrees[i % 6]) {
      text += "\t" + shortest(d);
    }
    text += "\t0,5\t150\t200\n";
  }
  return text;
}

// googletest builds a new fixture object for each test, so each gets its own directory and fixed
// names such as map.tif cannot clash between tests.
class OlvennaTest : public testing::Test {
 protected:
  ProgramResult run(const std::vector<std::string>& arguments) {
    return runProgram(OLVENNA_PATH, arguments);
  }
  std::string write(const std::string& name, const std::string& text) {
    const std::string path = directory.file(name);
    testsupport::writeFile(path, text);
    return path;
  }
  // These two lines also open the output of a run whose reader fails, so they are printed before
  // the scan is known to be readable.
  std::string banner(const std::string& scan) {
    return "Generating IPF Color map [0,-1,0] for EBSD data\n  " + scan + "\n";
  }

  testsupport::TemporaryDirectory directory;
};

// The single strip of two rows holds 3 x 2 x 3 = 18 bytes. Photometric 2 means RGB, and planar
// configuration 1 means that the three samples of a pixel lie side by side, which the comparison
// of three bytes per point relies on.
TEST_F(OlvennaTest, AngScanBecomesAnRgbImageOfItsGrid) {
  const std::string scan = write("scan.ang", angScan(kAngGrid3x2, 6));
  const std::string tiff = directory.file("map.tif");
  const ProgramResult result = run({scan, tiff, "1"});
  EXPECT_EQ(result.exitStatus, 0) << result.output;
  EXPECT_EQ(result.output, banner(scan) + "Generation complete\n");

  const tiffreadback::TiffImage image = tiffreadback::readTiff(tiff);
  ASSERT_TRUE(image.opened);
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.length, 2u);
  EXPECT_EQ(image.samplesPerPixel, 3);
  EXPECT_EQ(image.bitsPerSample, 8);
  EXPECT_EQ(image.photometric, 2);
  EXPECT_EQ(image.planarConfig, std::optional<uint16_t>(1));
  EXPECT_EQ(image.orientation, std::optional<uint16_t>(1));
  EXPECT_EQ(image.rowsPerStrip, 2u);
  EXPECT_EQ(image.stripCount, 1u);
  EXPECT_EQ(image.firstStripByteCount, 18u);
  EXPECT_EQ(image.description, std::optional<std::string>("IPF Color Map"));
  EXPECT_EQ(image.documentName, std::optional<std::string>(tiff));
  EXPECT_EQ(image.hostComputer, std::optional<std::string>("Windows-6.1"));
  // Has to end the test on failure, because the loop below reads up to byte 17 through a raw
  // pointer.
  ASSERT_EQ(image.stripBytes.size(), 18u);
  // Pixel (c, r) holds the colour of point r x 3 + c.
  for (int point = 0; point < 6; ++point) {
    uint8_t expected[3];
    uint8_t direction[3];
    Velmora::cubicIpfRgb(radiansOf(kDegrees[point][0]), radiansOf(kDegrees[point][1]),
                         radiansOf(kDegrees[point][2]), 0.0f, 1.0f, 0.0f, expected, direction, 0);
    EXPECT_EQ(std::memcmp(image.stripBytes.data() + 3 * point, expected, 3), 0) << point;
  }

  if (tiffreadback::haveTiffTools()) {
    const std::string info = tiffreadback::tiffinfoOutput(tiff);
    EXPECT_NE(info.find("Image Width: 3 Image Length: 2"), std::string::npos) << info;
    EXPECT_NE(info.find("Photometric Interpretation: RGB color"), std::string::npos) << info;
    EXPECT_NE(info.find("Samples/Pixel: 3"), std::string::npos) << info;
    const std::string dump = tiffreadback::tiffdumpOutput(tiff);
    EXPECT_NE(dump.find("StripByteCounts (279) LONG (4) 1<18>"), std::string::npos) << dump;
    EXPECT_NE(dump.find("Photometric (262) SHORT (3) 1<2>"), std::string::npos) << dump;
  }
}

// The same six orientations go in once as radians and once as degrees. The strips can be compared
// byte for byte because the angles are written without loss and converted with one and the same
// constant.
TEST_F(OlvennaTest, CtfDegreesColourLikeAngRadians) {
  const std::string ang = write("scan.ang", angScan(kAngGrid3x2, 6));
  const std::string ctf = write("scan.ctf", ctfScan("XCells\t3\nYCells\t2\n", kCtfColumns, 6));
  ASSERT_EQ(run({ang, directory.file("ang.tif"), "1"}).exitStatus, 0);
  const ProgramResult result = run({ctf, directory.file("ctf.tif"), "1"});
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  const tiffreadback::TiffImage fromAng = tiffreadback::readTiff(directory.file("ang.tif"));
  const tiffreadback::TiffImage fromCtf = tiffreadback::readTiff(directory.file("ctf.tif"));
  EXPECT_EQ(fromCtf.width, 3u);
  EXPECT_EQ(fromCtf.length, 2u);
  EXPECT_EQ(fromCtf.stripBytes, fromAng.stripBytes);
}

// The third argument ends up in the TIFF orientation tag, whose defined values are 1 to 8. A
// leading blank and plus sign are accepted, while text that is no number fares like 0: no tag, yet
// status 0 and a full strip of 18 bytes.
TEST_F(OlvennaTest, OrientationArgumentIsPassedThrough) {
  const std::string scan = write("scan.ang", angScan(kAngGrid3x2, 6));
  // libtiff 4 refuses values outside 1..8: the tag is left out with a warning.
  const std::vector<std::pair<std::string, std::optional<uint16_t>>> cases = {{"1", 1},
                                                                              {"4", 4},
                                                                              {" +8", 8},
                                                                              {"abc", std::nullopt},
                                                                              {"0", std::nullopt},
                                                                              {"9", std::nullopt},
                                                                              {"-3", std::nullopt}};
  for (const auto& c : cases) {
    const std::string tiff = directory.file("map.tif");
    const ProgramResult result = run({scan, tiff, c.first});
    EXPECT_EQ(result.exitStatus, 0) << c.first << result.output;
    EXPECT_EQ(tiffreadback::readTiff(tiff).orientation, c.second) << c.first;
    EXPECT_EQ(tiffreadback::readTiff(tiff).firstStripByteCount, 18u) << c.first;
  }
}

// The cases share one output path, which must stay absent throughout. If one case leaves a file
// there, the later ones report it as well, so the first reported name is the one to look at.
TEST_F(OlvennaTest, FailuresEndWithStatusOne) {
  const std::string tiff = directory.file("map.tif");
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::string message;  // a line the output must hold
  };
  const std::string missing = directory.file("missing.ang");
  // Six data lines are present, but the expected message counts 4 points, which is 2 odd columns x
  // 2 rows.
  const std::string shortGrid = write(
      "short.ang", angScan("# GRID: SqrGrid\n# NCOLS_ODD: 2\n# NCOLS_EVEN: 3\n# NROWS: 2\n", 6));
  // 99999 x 99999 is 9999800001, more than 32 bits can hold, so the expected message also shows
  // that the product is not cut to 32 bits.
  const std::string huge =
      write("huge.ang", angScan("# GRID: SqrGrid\n# NCOLS_ODD: 99999\n# NROWS: 99999\n", 6));
  const std::string emptyGrid =
      write("empty.ctf", ctfScan("XCells\t0\nYCells\t2\n", kCtfColumns, 6));
  // Width and height are valid here, but 3 x 2 x 0 slices make 0 points, so the message differs
  // from that of the empty grid.
  const std::string noSlices =
      write("noslices.ctf", ctfScan("XCells\t3\nYCells\t2\nZCells\t0\n", kCtfColumns, 6));
  const std::string noEuler =
      write("noeuler.ctf", ctfScan("XCells\t3\nYCells\t2\n", "Phase\tX\tY\tBands\tError\n", 6));
  const std::string unknownColumn =
      write("unknown.ctf", ctfScan("XCells\t3\nYCells\t2\n", "Phase\tX\tColour\n", 6));
  // The content is a valid ang scan under another extension, which shows that the reader is chosen
  // by file name and not by content.
  const std::string text = write("scan.txt", angScan(kAngGrid3x2, 6));
  const std::vector<Case> cases = {
      {"no arguments", {}, "Usage: Olvenna scan.ang|scan.ctf out.tif orientation"},
      {"two arguments", {text, tiff}, "Usage: Olvenna scan.ang|scan.ctf out.tif orientation"},
      {"unknown extension", {text, tiff, "1"}, "No reader for the file extension 'txt'"},
      {"missing file", {missing, tiff, "1"}, "Ang file could not be opened: " + missing},
      {"huge grid", {huge, tiff, "1"}, "declares 9999800001 scan points"},
      {"columns shorter than grid", {shortGrid, tiff, "1"}, "The scan holds 4 points, fewer than"},
      {"empty grid", {emptyGrid, tiff, "1"}, "The scan's grid of 0 x 2 points is empty"},
      {"ZCells 0", {noSlices, tiff, "1"}, "The scan holds 0 points, fewer than its grid of 3 x 2"},
      {"no Euler columns", {noEuler, tiff, "1"}, "The scan has no column 'Euler1'"},
      {"unknown column", {unknownColumn, tiff, "1"}, "THIS IS NOT GOOD. Fieldname: Colour"},
  };
  for (const Case& c : cases) {
    const ProgramResult result = run(c.arguments);
    EXPECT_EQ(result.exitStatus, 1) << c.name << "\n" << result.output;
    EXPECT_NE(result.output.find(c.message), std::string::npos) << c.name << "\n" << result.output;
    // With fewer than three arguments the program stops at its usage text and has no scan to name.
    // The other cases must print this line besides their own message.
    if (c.arguments.size() >= 3) {
      EXPECT_NE(result.output.find("Error reading the Ebsd File '" + c.arguments[0] + "'\n"),
                std::string::npos)
          << c.name;
    }
    EXPECT_FALSE(testsupport::fileExists(tiff)) << c.name;
  }
}

// The ang reader keeps its header errors in its error text; the program prints only its line.
TEST_F(OlvennaTest, AngHeaderErrorsPrintOnlyTheReadFailure) {
  // The three headers lack the row count, lack the grid type and name a hexagonal grid. The whole
  // output is compared, so header error text that reached the console would fail the test.
  const std::string tiff = directory.file("map.tif");
  for (const std::string grid :
       {"# GRID: SqrGrid\n# NCOLS_ODD: 3\n", "# NCOLS_ODD: 3\n# NROWS: 2\n",
        "# GRID: HexGrid\n# NCOLS_ODD: 3\n# NCOLS_EVEN: 3\n# NROWS: 2\n"}) {
    const std::string scan = write("header.ang", angScan(grid, 6));
    const ProgramResult result = run({scan, tiff, "1"});
    EXPECT_EQ(result.exitStatus, 1) << grid;
    EXPECT_EQ(result.output, banner(scan) + "Error reading the Ebsd File '" + scan + "'\n") << grid;
    EXPECT_FALSE(testsupport::fileExists(tiff)) << grid;
  }
}

// The image's folders do not exist and the run does not create them. The closing line is printed
// even so, which leaves the error lines and status 1 as the signs of failure.
TEST_F(OlvennaTest, UnwritableImageEndsWithStatusOne) {
  const std::string scan = write("scan.ang", angScan(kAngGrid3x2, 6));
  const std::string tiff = directory.file("no/such/folder/map.tif");
  const ProgramResult result = run({scan, tiff, "1"});
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_NE(result.output.find("Could not open output file '" + tiff +
                               "' for writing.\n"
                               "Error writing tiff file\nGeneration complete\n"),
            std::string::npos)
      << result.output;
}

TEST_F(OlvennaTest, GeneratedScansWithWindowsLineEnds) {
  ebsdsample::ScanShape shape;
  shape.width = 64;
  shape.height = 48;
  shape.crLf = true;
  for (const std::string format : {"ang", "ctf"}) {
    const std::string scan = directory.file("generated." + format);
    ASSERT_TRUE(format == "ang" ? ebsdsample::writeAngScan(scan, shape)
                                : ebsdsample::writeCtfScan(scan, shape));
    const std::string tiff = directory.file(format + ".tif");
    const ProgramResult result = run({scan, tiff, "1"});
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(result.output, banner(scan) + "Generation complete\n");
    const tiffreadback::TiffImage image = tiffreadback::readTiff(tiff);
    EXPECT_EQ(image.width, 64u);
    EXPECT_EQ(image.length, 48u);
    EXPECT_EQ(image.stripCount, 1u);
    ASSERT_EQ(image.stripBytes.size(), 64u * 48u * 3u);
    // Spot-check a few pixels against the colour of the generator's own angles.
    for (const auto& point :
         std::vector<std::pair<int, int>>{{0, 0}, {63, 0}, {17, 29}, {63, 47}}) {
      float angles[3];
      ebsdsample::eulerAngles(shape, point.first, point.second, angles);
      uint8_t expected[3];
      // The generator's angles are radians for both formats, so the last argument stays 0 even
      // when the scan was written as ctf.
      Velmora::cubicIpfRgb(angles[0], angles[1], angles[2], 0.0f, 1.0f, 0.0f, expected, nullptr, 0);
      // Point {17, 29} starts at 3 x (29 x 64 + 17) = 5619. The corner {63, 47} starts at 9213,
      // the last pixel of the 9216 bytes.
      const size_t offset = 3 * (static_cast<size_t>(point.second) * 64 + point.first);
      for (int k = 0; k < 3; ++k) {
        // The scans hold the angles rounded to a few decimals.
        EXPECT_NEAR(static_cast<uint8_t>(image.stripBytes[offset + k]), expected[k], 3)
            << format << " " << point.first << "," << point.second;
      }
    }
  }
}

TEST_F(OlvennaTest, SharedSamplesBecomeImagesOfTheirGrid) {
  const std::string samples = testsupport::samplesDirectory();
  if (samples.empty()) {
    GTEST_SKIP() << "no shared samples";
  }
  const struct {
    std::string file;
    uint32_t width;
    uint32_t height;
  } scans[] = {{"DC06_2uniax.ang", 51, 101}, {"twins.ctf", 167, 137}};
  for (const auto& s : scans) {
    const std::string tiff = directory.file(s.file + ".tif");
    const ProgramResult result = run({samples + "/" + s.file, tiff, "1"});
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    EXPECT_EQ(result.output, banner(samples + "/" + s.file) + "Generation complete\n");
    const tiffreadback::TiffImage image = tiffreadback::readTiff(tiff);
    EXPECT_EQ(image.width, s.width);
    EXPECT_EQ(image.length, s.height);
    EXPECT_EQ(image.stripCount, 1u);
    EXPECT_EQ(image.firstStripByteCount, uint64_t{s.width} * s.height * 3);
    EXPECT_EQ(image.stripBytes.size(), image.firstStripByteCount);
    if (tiffreadback::haveTiffTools()) {
      const std::string info = tiffreadback::tiffinfoOutput(tiff);
      EXPECT_NE(info.find("Image Width: " + std::to_string(s.width) +
                          " Image Length: " + std::to_string(s.height)),
                std::string::npos)
          << info;
      const std::string dump = tiffreadback::tiffdumpOutput(tiff);
      EXPECT_NE(dump.find("StripByteCounts (279) LONG (4) 1<" +
                          std::to_string(s.width * s.height * 3) + ">"),
                std::string::npos)
          << dump;
    }
  }
}

// The image of a scan, pixel for pixel, is the colour of each point computed on its own from
// the angles the reader gives: the program's cache of recent colours never changes one.
TEST_F(OlvennaTest, EveryPixelIsTheColourOfItsOwnPoint) {
  // Ang files hold radians and ctf files degrees. The flag picks the reader, the row of column
  // names and the last argument of the colour routine, 0 for radians and 1 for degrees.
  struct Scan {
    std::string path;
    bool degrees;
  };
  std::vector<Scan> scans;
  // Grains of many points (mostly found in the cache), and of one point each: far more distinct
  // orientations than the cache holds.
  for (const int32_t grainSize : {20, 1}) {
    ebsdsample::ScanShape shape;
    shape.width = 210;
    shape.height = 150;
    shape.grainSize = grainSize;
    const std::string stem = directory.file("grains" + std::to_string(grainSize));
    ASSERT_TRUE(ebsdsample::writeAngScan(stem + ".ang", shape));
    ASSERT_TRUE(ebsdsample::writeCtfScan(stem + ".ctf", shape));
    scans.push_back({stem + ".ang", false});
    scans.push_back({stem + ".ctf", true});
  }
  const std::string samples = testsupport::samplesDirectory();
  if (!samples.empty()) {
    scans.push_back({samples + "/DC06_2uniax.ang", false});
    scans.push_back({samples + "/twins.ctf", true});
  }
  for (const Scan& scan : scans) {
    boost::shared_ptr<RozuVer::EbsdReader> reader;
    const float* angles[3];
    if (scan.degrees) {
      reader.reset(new RozuVer::CtfReader());
    } else {
      reader.reset(new RozuVer::AngReader());
    }
    reader->setFileName(scan.path);
    // What the reader prints is captured and dropped to keep it out of the test log. A negative
    // return value means that the read failed.
    testing::internal::CaptureStdout();
    ASSERT_GE(reader->readWholeFile(), 0) << scan.path;
    testing::internal::GetCapturedStdout();
    const char* const names[2][3] = {{"Phi1", "Phi", "Phi2"}, {"Euler1", "Euler2", "Euler3"}};
    for (int k = 0; k < 3; ++k) {
      angles[k] = static_cast<const float*>(reader->columnData(names[scan.degrees][k]));
      ASSERT_NE(angles[k], nullptr) << scan.path;
    }
    const size_t points =
        static_cast<size_t>(reader->gridWidth()) * static_cast<size_t>(reader->gridHeight());
    // Colours are written straight into the string in the byte layout of stripBytes, so one
    // comparison covers the whole image.
    std::string expected(3 * points, '\0');
    for (size_t i = 0; i < points; ++i) {
      Velmora::cubicIpfRgb(angles[0][i], angles[1][i], angles[2][i], 0.0f, 1.0f, 0.0f,
                           reinterpret_cast<uint8_t*>(&expected[3 * i]), nullptr,
                           scan.degrees ? 1 : 0);
    }

    const std::string tiff = directory.file("own.tif");
    const ProgramResult result = run({scan.path, tiff, "1"});
    ASSERT_EQ(result.exitStatus, 0) << result.output;
    const tiffreadback::TiffImage image = tiffreadback::readTiff(tiff);
    ASSERT_EQ(image.stripBytes.size(), expected.size()) << scan.path;
    // EXPECT_TRUE instead of EXPECT_EQ keeps a mismatch from printing both strings, 94500 bytes
    // each for a 210 x 150 scan.
    EXPECT_TRUE(image.stripBytes == expected) << scan.path;
  }
}

}  // namespace

namespace {

class OlvennaSameFile : public OlvennaTest, public ::testing::WithParamInterface<Alias> {};

// An image path that names the scan is refused before the scan is read; the scan keeps its
// bytes.
TEST_P(OlvennaSameFile, IsRefusedAndTheScanStays) {
  const std::string scan = write("scan.ang", angScan(kAngGrid3x2, 6));
  const std::string tiff = testsupport::makeAlias(GetParam(), scan);
  ASSERT_FALSE(tiff.empty());
  const std::vector<std::string> entries = testsupport::folderEntries(directory.path());
  const ProgramResult result = runProgram(OLVENNA_PATH, {scan, tiff, "1"}, 60);
  EXPECT_EQ(result.exitStatus, 1);
  EXPECT_EQ(result.output, banner(scan) + "The output TIFF file '" + tiff +
                               "' is the same file as the input scan file '" + scan +
                               "'; an output may not replace an input.\n");
  EXPECT_EQ(testsupport::readFile(scan), angScan(kAngGrid3x2, 6));
  EXPECT_EQ(testsupport::folderEntries(directory.path()), entries);
}

INSTANTIATE_TEST_SUITE_P(Aliases, OlvennaSameFile, ::testing::ValuesIn(testsupport::allAliases()),
                         [](const auto& info) { return testsupport::aliasName(info.param); });

struct NotAFileCase {
  const char* name;
  bool scan;  // the argument that is no file: the scan or the image
  NotAFile kind;
};

void PrintTo(const NotAFileCase& c, std::ostream* out) { *out << c.name; }

class OlvennaNotAFile : public OlvennaTest, public ::testing::WithParamInterface<NotAFileCase> {};

// What is no file is refused at once by what it is; a FIFO scan never blocks the reader, which
// the time limit shows.
TEST_P(OlvennaNotAFile, IsRefusedAtOnceByWhatItIs) {
  const NotAFileCase& c = GetParam();
  const std::string scan =
      c.scan ? directory.file("scan.ang") : write("scan.ang", angScan(kAngGrid3x2, 6));
  const std::string tiff = directory.file("map.tif");
  ASSERT_TRUE(testsupport::makeNotAFile(c.kind, c.scan ? scan : tiff));
  const std::vector<std::string> entries = testsupport::folderEntries(directory.path());
  const ProgramResult result = runProgram(OLVENNA_PATH, {scan, tiff, "1"}, 20);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitStatus, 1);
  const std::string what = testsupport::notAFileText(c.kind);
  EXPECT_EQ(result.output, banner(scan) + (c.scan ? "The input scan file '" + scan + "' is " +
                                                        what + ", not a regular file.\n"
                                                  : "The output TIFF file '" + tiff + "' is " +
                                                        what + "; an output must be a file.\n"));
  EXPECT_EQ(testsupport::folderEntries(directory.path()), entries);
}

INSTANTIATE_TEST_SUITE_P(Cases, OlvennaNotAFile,
                         ::testing::Values(NotAFileCase{"ScanFifo", true, NotAFile::Fifo},
                                           NotAFileCase{"ScanDirectory", true, NotAFile::Directory},
                                           NotAFileCase{"ImageFifo", false, NotAFile::Fifo},
                                           NotAFileCase{"ImageDirectory", false,
                                                        NotAFile::Directory},
                                           NotAFileCase{"ImageSocket", false, NotAFile::Socket}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// An image that cannot be written whole (a file size limit stands in for a full disk) leaves
// the earlier image as it was and no temporary file; /dev/full, a device, is written in place
// and fails the same way.
TEST_F(OlvennaTest, FailedImageKeepsTheEarlierFile) {
  ebsdsample::ScanShape shape;
  shape.width = 64;
  shape.height = 48;
  const std::string scan = directory.file("scan.ang");
  ASSERT_TRUE(ebsdsample::writeAngScan(scan, shape));
  const std::string tiff = directory.file("map.tif");
  testsupport::writeFile(tiff, "an earlier image");
  ProgramResult limited;
  {
    testsupport::FileSizeLimit limit(4096);
    ASSERT_TRUE(limit.active());
    limited = run({scan, tiff, "1"});
  }
  EXPECT_EQ(limited.exitStatus, 1);
  EXPECT_EQ(limited.output, banner(scan) + "Error writing tiff file\nGeneration complete\n");
  EXPECT_EQ(testsupport::readFile(tiff), "an earlier image");
  EXPECT_EQ(testsupport::folderEntries(directory.path()),
            (std::vector<std::string>{"map.tif", "scan.ang"}));

  if (testsupport::fileExists("/dev/full")) {
    const ProgramResult full = run({scan, "/dev/full", "1"});
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_EQ(full.output, banner(scan) + "Error writing tiff file\nGeneration complete\n");
  }
}

// A rerun replaces the earlier image; a symbolic link given as the image stays a link to it.
TEST_F(OlvennaTest, RerunReplacesTheImageThroughALink) {
  const std::string scan = write("scan.ang", angScan(kAngGrid3x2, 6));
  testsupport::writeFile(directory.file("target.tif"), "an earlier image");
  ASSERT_EQ(::symlink("target.tif", directory.file("map.tif").c_str()), 0);
  const ProgramResult result = run({scan, directory.file("map.tif"), "1"});
  ASSERT_EQ(result.exitStatus, 0) << result.output;
  struct stat link;
  ASSERT_EQ(::lstat(directory.file("map.tif").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  const tiffreadback::TiffImage image = tiffreadback::readTiff(directory.file("target.tif"));
  ASSERT_TRUE(image.opened);
  EXPECT_EQ(image.firstStripByteCount, 18u);
  EXPECT_EQ(image.documentName, std::optional<std::string>(directory.file("map.tif")));
  EXPECT_EQ(testsupport::folderEntries(directory.path()),
            (std::vector<std::string>{"map.tif", "scan.ang", "target.tif"}));
}
