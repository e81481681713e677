#include <gtest/gtest.h>
#include <sys/resource.h>
#include <tiffio.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "FileCases.h"
#include "Tavo/TavoOutputFile.h"
#include "TestSupport.h"
#include "TiffReadBack.h"
#include "TiffUtilities/TiffUtilities.h"
#include "VelmoraLib/Common/LibraryVersion.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"

using testsupport::TemporaryDirectory;
using tiffreadback::readTiff;
using tiffreadback::TiffImage;

namespace {

using tiffreadback::isSoftwareText;
using tiffreadback::isTiffDateTime;

// The writers as the programs use them: an output made for the path, the image written into it
// and committed once it was written whole.
int32_t commitWritten(TavoOutputFile& output, int32_t result) {
  return result == 1 && output.commit() ? 1 : -1;
}

int32_t writeGreyFile(const std::string& path, int32_t height, int32_t width,
                      const char* description, const uint8_t* pixels) {
  TavoOutputFile output;
  if (!TiffUtilities::createOutput(output, path)) {
    return -1;
  }
  return commitWritten(
      output, TiffUtilities::writeGrayscaleImage(output, height, width, description, pixels));
}

int32_t writeRgbFile(const std::string& path,
                     const boost::shared_ptr<Velmora::DataArray<uint8_t>>& data, int32_t width,
                     int32_t height, const std::string& description, int32_t orientation) {
  TavoOutputFile output;
  if (!TiffUtilities::createOutput(output, path)) {
    return -1;
  }
  return commitWritten(
      output, TiffUtilities::writeRgbImage(output, data, width, height, description, orientation));
}

// Sets TZ for one test and restores the previous zone.
class TimeZone {
 public:
  explicit TimeZone(const char* zone) {
    // The pointer from getenv may become stale once setenv runs, so the old value is copied first.
    // The flag keeps an unset TZ apart from an empty one, and tzset makes the C library take up
    // the new zone.
    const char* old = std::getenv("TZ");
    m_HadOld = old != nullptr;
    m_Old = m_HadOld ? old : "";
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    // A variable that was unset is removed again instead of being set to an empty string, which
    // the C library treats as a different state.
    if (m_HadOld) {
      ::setenv("TZ", m_Old.c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }

 private:
  bool m_HadOld = false;
  std::string m_Old;
};

// The rest of the line that starts with `label`, or "" when no line does.
std::string lineAfter(const std::string& text, const std::string& label) {
  // The label must follow a newline, so a match in the middle of a line or on the very first line
  // does not count. For "A\n  Software: v1\n" and the label "  Software: " of 12 characters, at is
  // 1, start is 14 and the result is "v1".
  const size_t at = text.find("\n" + label);
  if (at == std::string::npos) {
    return "";
  }
  const size_t start = at + 1 + label.size();
  // Without a closing newline, find gives npos, and npos minus start is still longer than what is
  // left, so substr returns everything up to the end.
  return text.substr(start, text.find('\n', start) - start);
}

// timegm reads the fields as UTC whatever TZ says, so the instant stays the same while a TimeZone
// object is in force. Years count from 1900 and months from 0: 2026 and 1 become 126 and 0.
std::time_t utcTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm fields{};
  fields.tm_year = year - 1900;
  fields.tm_mon = month - 1;
  fields.tm_mday = day;
  fields.tm_hour = hour;
  fields.tm_min = minute;
  fields.tm_sec = second;
  return ::timegm(&fields);
}

}  // namespace

// The zone is a POSIX TZ string, in which the number is the hours to add to local time to reach
// UTC. A positive number therefore lies west of Greenwich.
struct DateCase {
  const char* zone;
  const char* expected;
};

// GoogleTest finds this overload by argument type and uses it to show the parameter in its
// messages, where it would otherwise print the raw bytes of the struct.
void PrintTo(const DateCase& c, std::ostream* out) { *out << "TZ=" << c.zone; }

class DateTimeTextTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateTimeTextTest, FormatsTheLocalTimeWithZeroPadding) {
  // The object must live until the text has been made; its destructor then puts the old zone back
  // for the tests that follow.
  TimeZone zone(GetParam().zone);
  EXPECT_EQ(TiffUtilities::dateTimeText(utcTime(2026, 1, 5, 7, 8, 9)), GetParam().expected);
}

// All four cases share the instant 07:08:09 UTC on 5 January. EST5 takes off 5 hours and gives
// 02:08:09, "<+14>-14" adds 14 and gives 21:08:09, and "<-08>8" takes off 8 and so falls back to
// 23:08:09 on 4 January. The single-digit month, day and hour show the zero padding.
INSTANTIATE_TEST_SUITE_P(Zones, DateTimeTextTest,
                         ::testing::Values(DateCase{"UTC0", "2026:01:05 07:08:09"},
                                           // Five hours west: the previous day's night.
                                           DateCase{"EST5", "2026:01:05 02:08:09"},
                                           DateCase{"<+14>-14", "2026:01:05 21:08:09"},
                                           DateCase{"<-08>8", "2026:01:04 23:08:09"}));

// The current time cannot be compared with a fixed text, so only the length and the shape are
// checked.
TEST(DateTimeText, NowHasTheTiffForm) {
  const std::string text = TiffUtilities::dateTimeText();
  EXPECT_EQ(text.size(), 19u);
  EXPECT_TRUE(isTiffDateTime(text)) << text;
}

TEST(WriteGrayscaleImage, ThreeByTwoIsOneStripWithEveryTag) {
  TemporaryDirectory dir;
  const std::string path = dir.file("pattern.tif");
  const uint8_t pixels[6] = {0, 1, 127, 128, 254, 255};
  ASSERT_EQ(writeGreyFile(path, 2, 3, "Kikuchi Pattern at x=1, y=2", pixels), 1);

  const TiffImage image = readTiff(path);
  ASSERT_TRUE(image.opened);
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.length, 2u);
  EXPECT_EQ(image.bitsPerSample, 8);
  EXPECT_EQ(image.samplesPerPixel, 1);
  EXPECT_EQ(image.rowsPerStrip, 2u);
  EXPECT_EQ(image.stripCount, 1u);
  EXPECT_EQ(image.firstStripByteCount, 6u);
  EXPECT_EQ(image.photometric, 1);
  EXPECT_EQ(image.compression, 1);
  EXPECT_EQ(image.orientation, std::optional<uint16_t>(4));
  EXPECT_FALSE(image.hostComputer.has_value());
  EXPECT_EQ(image.documentName, std::optional<std::string>(path));
  EXPECT_EQ(image.description, std::optional<std::string>("Kikuchi Pattern at x=1, y=2"));
  ASSERT_TRUE(image.software.has_value());
  EXPECT_TRUE(isSoftwareText(*image.software)) << *image.software;
  ASSERT_TRUE(image.dateTime.has_value());
  EXPECT_TRUE(isTiffDateTime(*image.dateTime)) << *image.dateTime;
  EXPECT_EQ(image.stripBytes, std::string(reinterpret_cast<const char*>(pixels), 6));
}

TEST(WriteGrayscaleImage, IndependentReadersSeeTheTags) {
  if (!tiffreadback::haveTiffTools()) {
    GTEST_SKIP() << "tiffinfo/tiffdump not installed";
  }
  TemporaryDirectory dir;
  const std::string path = dir.file("p.tif");
  const uint8_t pixels[6] = {9, 8, 7, 6, 5, 4};
  ASSERT_EQ(writeGreyFile(path, 2, 3, "Kikuchi Pattern at x=12, y=7", pixels), 1);

  const std::string info = tiffreadback::tiffinfoOutput(path);
  EXPECT_NE(info.find("Image Width: 3 Image Length: 2"), std::string::npos) << info;
  EXPECT_NE(info.find("Bits/Sample: 8"), std::string::npos) << info;
  EXPECT_NE(info.find("Samples/Pixel: 1"), std::string::npos) << info;
  EXPECT_NE(info.find("Rows/Strip: 2"), std::string::npos) << info;
  EXPECT_NE(info.find("Photometric Interpretation: min-is-black"), std::string::npos) << info;
  EXPECT_NE(info.find("Orientation: row 0 bottom, col 0 lhs"), std::string::npos) << info;
  EXPECT_NE(info.find("ImageDescription: Kikuchi Pattern at x=12, y=7"), std::string::npos) << info;
  EXPECT_NE(info.find("DocumentName: " + path), std::string::npos) << info;
  EXPECT_TRUE(isSoftwareText(lineAfter(info, "  Software: "))) << info;
  EXPECT_TRUE(isTiffDateTime(lineAfter(info, "  DateTime: "))) << info;
  EXPECT_EQ(info.find("Warning"), std::string::npos) << info;

  const std::string dump = tiffreadback::tiffdumpOutput(path);
  EXPECT_NE(dump.find("Orientation (274) SHORT (3) 1<4>"), std::string::npos) << dump;
  EXPECT_NE(dump.find("StripByteCounts (279) LONG (4) 1<6>"), std::string::npos) << dump;
  EXPECT_NE(dump.find("Compression (259) SHORT (3) 1<1>"), std::string::npos) << dump;
  // One sample per pixel: no PlanarConfiguration and no HostComputer.
  EXPECT_EQ(dump.find("(284)"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("(316)"), std::string::npos) << dump;
}

TEST(WriteGrayscaleImage, AbsentDescriptionWritesNoDescriptionTag) {
  TemporaryDirectory dir;
  const std::string path = dir.file("plain.tif");
  const uint8_t pixel = 42;
  ASSERT_EQ(writeGreyFile(path, 1, 1, nullptr, &pixel), 1);
  const TiffImage image = readTiff(path);
  ASSERT_TRUE(image.opened);
  EXPECT_FALSE(image.description.has_value());
  EXPECT_EQ(image.documentName, std::optional<std::string>(path));
  EXPECT_EQ(image.stripBytes, std::string(1, '\x2a'));
  if (tiffreadback::haveTiffTools()) {
    EXPECT_EQ(tiffreadback::tiffdumpOutput(path).find("ImageDescription"), std::string::npos);
  }
}

// The height comes before the width here, in the order the grey writer takes them. With pixels
// false the test passes a null pointer.
struct RefusedCase {
  const char* name;
  int32_t height;
  int32_t width;
  bool pixels;
};

void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

class WriteGrayscaleRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(WriteGrayscaleRefusedTest, MakesNoFileAndSaysNothing) {
  TemporaryDirectory dir;
  const std::string path = dir.file("refused.tif");
  const uint8_t pixels[4] = {1, 2, 3, 4};
  testing::internal::CaptureStdout();
  const int32_t result = writeGreyFile(path, GetParam().height, GetParam().width, "d",
                                       GetParam().pixels ? pixels : nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(result, -1);
  EXPECT_TRUE(testsupport::folderEntries(dir.path()).empty());
}

// NegativeBoth matters because -2 times -2 is 4, a plausible pixel count. A check on the product
// alone would let it through, so each side has to be tested by itself.
INSTANTIATE_TEST_SUITE_P(Cases, WriteGrayscaleRefusedTest,
                         ::testing::Values(RefusedCase{"NoPixels", 2, 2, false},
                                           RefusedCase{"ZeroWidth", 2, 0, true},
                                           RefusedCase{"ZeroHeight", 0, 2, true},
                                           RefusedCase{"NegativeBoth", -2, -2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShortWriteCase {
  const char* name;
  bool rgb;
  int32_t side;
  rlim_t limit;
};

void PrintTo(const ShortWriteCase& c, std::ostream* out) { *out << c.name; }

class TiffWritersShortWriteTest : public ::testing::TestWithParam<ShortWriteCase> {};

// A strip that does not fit, and a strip that fits with a directory that does not, both fail;
// the file written before keeps its bytes and no temporary file stays.
TEST_P(TiffWritersShortWriteTest, FailsAndKeepsTheEarlierFile) {
  const ShortWriteCase& c = GetParam();
  TemporaryDirectory dir;
  const std::string path = dir.file("short.tif");
  const std::string earlier = "the image of an earlier run";
  testsupport::writeFile(path, earlier);
  const size_t pixelCount = static_cast<size_t>(c.side) * static_cast<size_t>(c.side);
  const auto pixels = Velmora::DataArray<uint8_t>::make(pixelCount * 3, "Tiff Data");
  pixels->setComponentCount(3);
  int32_t result = 0;
  testing::internal::CaptureStderr();
  {
    testsupport::FileSizeLimit limit(c.limit);
    ASSERT_TRUE(limit.active());
    result = c.rgb ? writeRgbFile(path, pixels, c.side, c.side, "d", 1)
                   : writeGreyFile(path, c.side, c.side, "d", pixels->elementPointer(0));
  }
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, -1);
  EXPECT_EQ(testsupport::readFile(path), earlier);
  EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"short.tif"});
}

INSTANTIATE_TEST_SUITE_P(Cases, TiffWritersShortWriteTest,
                         ::testing::Values(ShortWriteCase{"GreyStrip", false, 64, 1000},
                                           ShortWriteCase{"GreyDirectory", false, 8, 100},
                                           ShortWriteCase{"RgbStrip", true, 64, 1000}),
                         [](const auto& info) { return std::string(info.param.name); });

namespace {

using ByteArray = Velmora::DataArray<uint8_t>;

// An array of `count` bytes in 3-component tuples, as the colour-map program makes it.
ByteArray::Pointer rgbBytes(size_t count) {
  ByteArray::Pointer array = ByteArray::make(count, "Tiff Data");
  array->setComponentCount(3);
  // The values wrap modulo 256: they start 5, 42, 79, and index 7 gives 264, stored as 8. As 37 is
  // odd, 256 bytes in a row are all different, which makes shifted or swapped channels visible.
  for (size_t i = 0; i < count; ++i) {
    *array->elementPointer(i) = static_cast<uint8_t>(i * 37 + 5);
  }
  return array;
}

}  // namespace

TEST(WriteRgbImage, ThreeByTwoIsOneStripOfEighteenBytes) {
  TemporaryDirectory dir;
  const std::string path = dir.file("ipf.tif");
  const auto data = rgbBytes(18);
  ASSERT_EQ(writeRgbFile(path, data, 3, 2, "IPF Color Map", 1), 1);

  const TiffImage image = readTiff(path);
  ASSERT_TRUE(image.opened);
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.length, 2u);
  EXPECT_EQ(image.bitsPerSample, 8);
  EXPECT_EQ(image.samplesPerPixel, 3);
  EXPECT_EQ(image.rowsPerStrip, 2u);
  EXPECT_EQ(image.stripCount, 1u);
  EXPECT_EQ(image.firstStripByteCount, 18u);
  EXPECT_EQ(image.planarConfig, std::optional<uint16_t>(1));
  EXPECT_EQ(image.photometric, 2);
  EXPECT_EQ(image.compression, 1);
  EXPECT_EQ(image.orientation, std::optional<uint16_t>(1));
  EXPECT_EQ(image.documentName, std::optional<std::string>(path));
  EXPECT_EQ(image.description, std::optional<std::string>("IPF Color Map"));
  EXPECT_EQ(image.hostComputer, std::optional<std::string>("Windows-6.1"));
  ASSERT_TRUE(image.software.has_value());
  EXPECT_TRUE(isSoftwareText(*image.software)) << *image.software;
  ASSERT_TRUE(image.dateTime.has_value());
  EXPECT_TRUE(isTiffDateTime(*image.dateTime)) << *image.dateTime;
  EXPECT_EQ(image.stripBytes,
            std::string(reinterpret_cast<const char*>(data->elementPointer(0)), 18));

  if (tiffreadback::haveTiffTools()) {
    const std::string dump = tiffreadback::tiffdumpOutput(path);
    EXPECT_NE(dump.find("Photometric (262) SHORT (3) 1<2>"), std::string::npos) << dump;
    EXPECT_NE(dump.find("PlanarConfig (284) SHORT (3) 1<1>"), std::string::npos) << dump;
    EXPECT_NE(dump.find("StripByteCounts (279) LONG (4) 1<18>"), std::string::npos) << dump;
    EXPECT_NE(dump.find("HostComputer (316) ASCII (2) 12<Windows-6.1\\0>"), std::string::npos)
        << dump;
    const std::string info = tiffreadback::tiffinfoOutput(path);
    EXPECT_NE(info.find("Photometric Interpretation: RGB color"), std::string::npos) << info;
    EXPECT_NE(info.find("Orientation: row 0 top, col 0 lhs"), std::string::npos) << info;
  }
}

// Above 8 KB a reader that chops single strips would see several; the file holds one.
TEST(TiffWriters, LargeImageIsOneStripOfAllItsBytes) {
  TemporaryDirectory dir;
  const int32_t width = 160;
  const int32_t height = 120;
  std::vector<uint8_t> grey(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < grey.size(); ++i) {
    grey[i] = static_cast<uint8_t>(i * 7 + i / 160);
  }
  const std::string greyPath = dir.file("grey.tif");
  ASSERT_EQ(writeGreyFile(greyPath, height, width, "d", grey.data()), 1);
  const std::string rgbPath = dir.file("rgb.tif");
  const auto rgb = rgbBytes(grey.size() * 3);
  ASSERT_EQ(writeRgbFile(rgbPath, rgb, width, height, "d", 4), 1);

  const struct {
    std::string path;
    std::string bytes;
  } images[] = {{greyPath, std::string(grey.begin(), grey.end())},
                {rgbPath, std::string(reinterpret_cast<const char*>(rgb->elementPointer(0)),
                                      grey.size() * 3)}};
  for (const auto& expected : images) {
    const TiffImage image = readTiff(expected.path);
    ASSERT_TRUE(image.opened) << expected.path;
    EXPECT_EQ(image.stripCount, 1u) << expected.path;
    EXPECT_EQ(image.rowsPerStrip, static_cast<uint32_t>(height)) << expected.path;
    EXPECT_EQ(image.firstStripByteCount, expected.bytes.size()) << expected.path;
    EXPECT_EQ(image.stripBytes, expected.bytes) << expected.path;
    if (tiffreadback::haveTiffTools()) {
      const std::string dump = tiffreadback::tiffdumpOutput(expected.path);
      EXPECT_NE(dump.find("StripByteCounts (279) LONG (4) 1<" +
                          std::to_string(expected.bytes.size()) + ">"),
                std::string::npos)
          << dump;
      // libtiff stores the value as SHORT or LONG, whichever holds it.
      const size_t rows = dump.find("RowsPerStrip (278) ");
      ASSERT_NE(rows, std::string::npos) << dump;
      EXPECT_EQ(dump.substr(dump.find('\n', rows) - 6, 6), "1<120>") << dump;
    }
  }
}

// A stored value of nullopt means that the tag must be absent from the file.
struct OrientationCase {
  int32_t given;
  std::optional<uint16_t> stored;
};

void PrintTo(const OrientationCase& c, std::ostream* out) { *out << "orientation " << c.given; }

class WriteRgbOrientationTest : public ::testing::TestWithParam<OrientationCase> {};

// libtiff 4 accepts only 1..8; anything else leaves the tag out and the image is still written.
TEST_P(WriteRgbOrientationTest, PassesTheValueToLibtiff) {
  TemporaryDirectory dir;
  const std::string path = dir.file("o.tif");
  testing::internal::CaptureStderr();
  const int32_t result = writeRgbFile(path, rgbBytes(3), 1, 1, "", GetParam().given);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(result, 1);
  const TiffImage image = readTiff(path);
  ASSERT_TRUE(image.opened);
  EXPECT_EQ(image.orientation, GetParam().stored);
  EXPECT_EQ(warnings.empty(), GetParam().stored.has_value()) << warnings;
  EXPECT_EQ(image.stripBytes.size(), 3u);
}

// The values 1 and 8 are the ends of the accepted range, and 0 and 9 lie just outside it. 65537 is
// 0x10001, whose low 16 bits are 1, so plain truncation would store a valid orientation where none
// is expected.
INSTANTIATE_TEST_SUITE_P(Values, WriteRgbOrientationTest,
                         ::testing::Values(OrientationCase{1, 1}, OrientationCase{4, 4},
                                           OrientationCase{8, 8}, OrientationCase{0, std::nullopt},
                                           OrientationCase{9, std::nullopt},
                                           OrientationCase{-1, std::nullopt},
                                           OrientationCase{65537, std::nullopt}));

TEST(WriteRgbImage, EmptyTextsLeaveTheirTagsOut) {
  TemporaryDirectory dir;
  const std::string path = dir.file("bare.tif");
  ASSERT_EQ(writeRgbFile(path, rgbBytes(6), 2, 1, "", 4), 1);
  const TiffImage image = readTiff(path);
  ASSERT_TRUE(image.opened);
  EXPECT_FALSE(image.description.has_value());
  EXPECT_EQ(image.documentName, std::optional<std::string>(path));
}

// The message field tells whether the refusal must print something on standard output; the wording
// is not checked.
struct RgbRefusedCase {
  const char* name;
  bool array;
  size_t elements;
  int32_t width;
  int32_t height;
  bool message;
};

void PrintTo(const RgbRefusedCase& c, std::ostream* out) { *out << c.name; }

class WriteRgbRefusedTest : public ::testing::TestWithParam<RgbRefusedCase> {};

TEST_P(WriteRgbRefusedTest, MakesNoFile) {
  TemporaryDirectory dir;
  const std::string path = dir.file("refused.tif");
  const RgbRefusedCase& c = GetParam();
  const ByteArray::Pointer data = c.array ? rgbBytes(c.elements) : ByteArray::Pointer();
  testing::internal::CaptureStdout();
  EXPECT_EQ(writeRgbFile(path, data, c.width, c.height, "d", 4), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout().empty(), !c.message);
  EXPECT_TRUE(testsupport::folderEntries(dir.path()).empty());
}

// A 2 x 2 RGB image needs 2 x 2 x 3 = 12 bytes, so 11 is one too few. The other two arrays hold
// 12, which leaves the bad dimension as the reason for refusal. Only the missing array is refused
// without a message.
INSTANTIATE_TEST_SUITE_P(Cases, WriteRgbRefusedTest,
                         ::testing::Values(RgbRefusedCase{"NoArray", false, 0, 1, 1, false},
                                           RgbRefusedCase{"ZeroWidth", true, 12, 0, 2, true},
                                           RgbRefusedCase{"NegativeHeight", true, 12, 2, -2, true},
                                           RgbRefusedCase{"ArrayTooShort", true, 11, 2, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TiffWriters, UnopenableFileIsReportedOnStandardOutput) {
  TemporaryDirectory dir;
  const std::string path = dir.file("missing/folder/x.tif");
  const uint8_t pixel = 0;
  const std::function<int32_t()> writers[] = {
      [&] { return writeGreyFile(path, 1, 1, nullptr, &pixel); },
      [&] { return writeRgbFile(path, rgbBytes(3), 1, 1, "d", 1); }};
  for (const auto& write : writers) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();  // libtiff's own complaint
    const int32_t result = write();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Could not open output file '" + path + "' for writing.\n");
    EXPECT_EQ(result, -1);
  }
}

// The writers fill the temporary file; the final name keeps the earlier bytes until the commit,
// and the DocumentName tag holds the final name, not the temporary one.
TEST(TiffWriters, TheImageTakesItsNameOnlyAtTheCommit) {
  TemporaryDirectory dir;
  const std::string path = dir.file("image.tif");
  const auto pixels = rgbBytes(18);
  const std::function<int32_t(TavoOutputFile&)> writers[] = {
      [&](TavoOutputFile& out) {
        return TiffUtilities::writeGrayscaleImage(out, 2, 3, "d", pixels->elementPointer(0));
      },
      [&](TavoOutputFile& out) { return TiffUtilities::writeRgbImage(out, pixels, 3, 2, "d", 1); }};
  for (const auto& write : writers) {
    testsupport::writeFile(path, "earlier");
    TavoOutputFile output;
    ASSERT_TRUE(TiffUtilities::createOutput(output, path));
    ASSERT_EQ(write(output), 1);
    EXPECT_EQ(testsupport::readFile(path), "earlier");
    ASSERT_NE(output.writtenPath(), path);
    const TiffImage pending = readTiff(output.writtenPath());
    ASSERT_TRUE(pending.opened);
    EXPECT_EQ(pending.documentName, std::optional<std::string>(path));
    const std::string bytes = testsupport::readFile(output.writtenPath());
    ASSERT_TRUE(output.commit()) << output.error();
    EXPECT_TRUE(testsupport::readFile(path) == bytes);
    EXPECT_EQ(testsupport::folderEntries(dir.path()), std::vector<std::string>{"image.tif"});
  }
}

struct UnopenableCase {
  const char* name;
  const char* fileName;
  std::function<void(const std::string&)> make;  // turns the path into what it must be
  const char* reason;                            // a part of libtiff-style complaint
};

void PrintTo(const UnopenableCase& c, std::ostream* out) { *out << c.name; }

class TiffOutputRefusedTest : public ::testing::TestWithParam<UnopenableCase> {};

// An output that is no file is refused before anything is opened, so a FIFO never blocks: the
// check runs in a child with a time limit.
TEST_P(TiffOutputRefusedTest, SaysWhyAndMakesNothing) {
  TemporaryDirectory dir;
  const std::string path = dir.file(GetParam().fileName);
  ASSERT_NO_FATAL_FAILURE(GetParam().make(path));
  const std::vector<std::string> before = testsupport::folderEntries(dir.path());
  const std::string reason = GetParam().reason;
  const int status = testsupport::runInChild(
      [&] {
        TavoOutputFile output;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        const bool created = TiffUtilities::createOutput(output, path);
        const std::string complaint = testing::internal::GetCapturedStderr();
        const std::string line = testing::internal::GetCapturedStdout();
        if (created) {
          return 1;
        }
        if (complaint.find(path + ": ") == std::string::npos ||
            complaint.find(reason) == std::string::npos) {
          return 2;
        }
        return line == "Could not open output file '" + path + "' for writing.\n" ? 0 : 3;
      },
      10);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(testsupport::folderEntries(dir.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TiffOutputRefusedTest,
    ::testing::Values(UnopenableCase{"MissingFolder", "missing/out.tif", [](const std::string&) {},
                                     "No such file or directory"},
                      UnopenableCase{"Directory", "out.tif",
                                     [](const std::string& p) {
                                       ASSERT_TRUE(testsupport::makeNotAFile(
                                           testsupport::NotAFile::Directory, p));
                                     },
                                     "it is a directory"},
                      UnopenableCase{"Fifo", "out.tif",
                                     [](const std::string& p) {
                                       ASSERT_TRUE(testsupport::makeNotAFile(
                                           testsupport::NotAFile::Fifo, p));
                                     },
                                     "it is a FIFO"}),
    [](const auto& info) { return std::string(info.param.name); });

// A character device is written in place, as before: /dev/full takes no byte.
TEST(TiffWriters, FullDeviceIsAFailure) {
  if (!testsupport::fileExists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  const uint8_t pixel = 1;
  EXPECT_EQ(writeGreyFile("/dev/full", 1, 1, nullptr, &pixel), -1);
  EXPECT_EQ(writeRgbFile("/dev/full", rgbBytes(3), 1, 1, "d", 1), -1);
}

namespace {

// The image as both writers take it; `grey` chooses the writer and its fixed tags.
struct SameBytesCase {
  const char* name;
  bool grey;
  int32_t width;
  int32_t height;
  const char* description;  // null: none (grey writer only)
  int32_t orientation;      // RGB writer only; the grey writer stores 4
  // This counts the characters before ".tif". The path is also stored as DocumentName, so a longer
  // name changes the size of the file and the offsets inside it.
  size_t fileNameLength;
};

void PrintTo(const SameBytesCase& c, std::ostream* out) { *out << c.name; }

// The writers as they stood before they assembled the file in memory: libtiff writing straight
// to the file through its own open, with the date given so that the two files can be compared.
void writeThroughLibtiffsOwnFile(const std::string& path, const SameBytesCase& c,
                                 const std::string& dateTime, const uint8_t* bytes) {
  // Mode "w" truncates an existing file, so this may be run on the path the tested writer has just
  // used. The path has to be the same because it goes into DocumentName.
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  ASSERT_NE(tif, nullptr);
  const uint16_t samples = c.grey ? 1 : 3;
  // TIFFSetField is variadic, so the compiler converts nothing to the type libtiff reads; width,
  // height and rows per strip must be passed as 32-bit values.
  TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(c.width));
  TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(c.height));
  TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
  TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, static_cast<uint32_t>(c.height));
  if (!c.grey) {
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  }
  TIFFSetField(tif, TIFFTAG_DATETIME, dateTime.c_str());
  TIFFSetField(tif, TIFFTAG_DOCUMENTNAME, path.c_str());
  // The two writers treat an empty description differently: for grey the tag is written with an
  // empty text, for RGB it is left out. Null leaves it out in either case.
  if (c.description != nullptr && (c.grey || c.description[0] != '\0')) {
    TIFFSetField(tif, TIFFTAG_IMAGEDESCRIPTION, c.description);
  }
  const int32_t orientation = c.grey ? 4 : c.orientation;
  // Values that do not fit in 16 bits are passed as 0, which libtiff refuses with a warning: 65537
  // and -3 both become 0, while 9 goes through unchanged and is refused as 9.
  TIFFSetField(tif, TIFFTAG_ORIENTATION,
               orientation >= 0 && orientation <= 0xFFFF ? orientation : 0);
  TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, c.grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  const std::string software = Velmora::libraryVersionText() + " using libTif";
  TIFFSetField(tif, TIFFTAG_SOFTWARE, software.c_str());
  if (!c.grey) {
    TIFFSetField(tif, TIFFTAG_HOSTCOMPUTER, "Windows-6.1");
  }
  const tmsize_t count = static_cast<tmsize_t>(c.width) * c.height * samples;
  EXPECT_EQ(TIFFWriteEncodedStrip(tif, 0, const_cast<uint8_t*>(bytes), count), count);
  // TIFFClose returns nothing, so a failure to write the directory can be seen only by flushing
  // first and checking the result.
  EXPECT_EQ(TIFFFlush(tif), 1);
  TIFFClose(tif);
}

}  // namespace

class TiffWritersSameBytesTest : public ::testing::TestWithParam<SameBytesCase> {};

// Every byte of the file, and every warning libtiff prints on the way, is what libtiff writing
// straight to the file gives.
TEST_P(TiffWritersSameBytesTest, FileEqualsLibtiffsOwnFileWrite) {
  const SameBytesCase& c = GetParam();
  TemporaryDirectory dir;
  const std::string path = dir.file(std::string(c.fileNameLength, 'p') + ".tif");
  const size_t count = static_cast<size_t>(c.width) * c.height * (c.grey ? 1 : 3);
  const ByteArray::Pointer pixels = rgbBytes(count);

  testing::internal::CaptureStderr();
  const int32_t result =
      c.grey ? writeGreyFile(path, c.height, c.width, c.description, pixels->elementPointer(0))
             : writeRgbFile(path, pixels, c.width, c.height, c.description, c.orientation);
  const std::string warnings = testing::internal::GetCapturedStderr();
  ASSERT_EQ(result, 1);
  const std::string written = testsupport::readFile(path);
  const TiffImage image = readTiff(path);
  ASSERT_TRUE(image.opened);
  ASSERT_TRUE(image.dateTime.has_value());

  testing::internal::CaptureStderr();
  writeThroughLibtiffsOwnFile(path, c, *image.dateTime, pixels->elementPointer(0));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), warnings);
  const std::string expected = testsupport::readFile(path);
  ASSERT_EQ(written.size(), expected.size());
  EXPECT_TRUE(written == expected)
      << "first difference at byte "
      << std::mismatch(written.begin(), written.end(), expected.begin()).first - written.begin();
}

// Several strips have an odd length, such as 1, 25, 3001 and 4099 bytes. After the 8-byte header,
// 4099 bytes end at offset 4107, while a TIFF directory must begin on an even offset, so these
// cases also compare the padding between strip and directory.
INSTANTIATE_TEST_SUITE_P(
    Cases, TiffWritersSameBytesTest,
    ::testing::Values(
        SameBytesCase{"GreyOnePixelWithoutDescription", true, 1, 1, nullptr, 0, 1},
        SameBytesCase{"GreyThreeByTwo", true, 3, 2, "Kikuchi Pattern at x=1, y=2", 0, 8},
        SameBytesCase{"GreyPattern", true, 160, 120, "Kikuchi Pattern at x=12, y=7", 0, 14},
        SameBytesCase{"GreyEmptyDescription", true, 5, 5, "", 0, 3},
        SameBytesCase{"GreyOneLongRow", true, 4099, 1, "d", 0, 2},
        SameBytesCase{"GreyOneTallColumn", true, 1, 3001, "d", 0, 2},
        SameBytesCase{"GreyMegapixel", true, 1000, 1000, "d", 0, 5},
        // Texts beyond what the buffer is first sized for.
        SameBytesCase{"GreyLongNameAndDescription", true, 7, 3,
                      "Kikuchi Pattern at x=2147483647, y=-2147483648 and a long tail of text "
                      "that runs on well past the few hundred bytes of a directory, so that the "
                      "file outgrows the room it was given at the start. Kikuchi Pattern at "
                      "x=2147483647, y=-2147483648 and a long tail of text that runs on well "
                      "past the few hundred bytes of a directory, so that the file outgrows the "
                      "room it was given at the start. Kikuchi Pattern at x=2147483647, and on.",
                      0, 200},
        SameBytesCase{"RgbOnePixelEmptyDescription", false, 1, 1, "", 1, 1},
        SameBytesCase{"RgbThreeByTwo", false, 3, 2, "IPF Color Map", 4, 3},
        SameBytesCase{"RgbIpfMap", false, 640, 480, "IPF Color Map", 8, 10},
        // Refused orientations: libtiff warns and leaves the tag out.
        SameBytesCase{"RgbOrientationNine", false, 2, 2, "IPF Color Map", 9, 3},
        SameBytesCase{"RgbOrientationNegative", false, 2, 2, "IPF Color Map", -3, 3},
        SameBytesCase{"RgbOrientationBeyondSixteenBits", false, 2, 2, "d", 65537, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TiffWriters, UnopenableFileGivesLibtiffsOwnComplaint) {
  TemporaryDirectory dir;
  const std::string path = dir.file("missing/x.tif");
  testing::internal::CaptureStderr();
  TIFF* tif = TIFFOpen(path.c_str(), "w");
  const std::string expected = testing::internal::GetCapturedStderr();
  ASSERT_EQ(tif, nullptr);
  ASSERT_FALSE(expected.empty());
  const uint8_t pixel = 0;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  EXPECT_EQ(writeGreyFile(path, 1, 1, nullptr, &pixel), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
  testing::internal::GetCapturedStdout();
}
