#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "Plugins/Shared/Meshing/BufferedFileWriter.h"
#include "Tavo/TavoOutputFile.h"
#include "TestSupport.h"

namespace Velmora {
namespace meshing {
namespace {

using testsupport::readFile;
using testsupport::TemporaryDirectory;

std::string printfText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Longer text would be cut off at the array's size. The longest single number here, 1e300 with %f,
// takes 308 characters, and it appears more than once in one call.
std::string printfText(const char* format, ...) {
  char text[2048];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(text, sizeof(text), format, arguments);
  va_end(arguments);
  return text;
}

// Switches to a locale with a decimal comma while it lives, where the machine has one.
class CommaLocale {
 public:
  // The name is copied into a string at once, because a later setlocale call may overwrite the
  // text that the pointer refers to.
  CommaLocale() : m_Saved(std::setlocale(LC_NUMERIC, nullptr)) {
    m_Active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr ||
               std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") != nullptr;
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, m_Saved.c_str()); }
  bool active() const { return m_Active; }

 private:
  std::string m_Saved;
  bool m_Active = false;
};

TEST(BufferedFileWriter, NumbersMatchPrintfInTheCLocale) {
  const int64_t integers[] = {0,
                              7,
                              -7,
                              42,
                              1234567890,
                              -2147483648LL,
                              99999999999LL,
                              10,
                              -100000,
                              100,
                              std::numeric_limits<int64_t>::min(),
                              std::numeric_limits<int64_t>::max()};
  const double reals[] = {0.5,  -0.25,     -0.0,   1.0 / 3.0, 123456.78125, 1e10,   2.00005,
                          1e-7, 1234567.0, 3.0e38, 1e300,     0.00004999,   -2.5e-5};
  std::string expected;
  for (const int64_t value : integers) {
    for (const int width : {0, 3, 10}) {
      expected += printfText("%*lld|", width, static_cast<long long>(value));
    }
  }
  for (const double value : reals) {
    expected += printfText("%f|%.4f|%.6g|%f|", value, value, value, double(float(value)));
  }

  const CommaLocale comma;  // the process locale must not reach the text
  TemporaryDirectory dir;
  TavoOutputFile file;
  ASSERT_TRUE(file.create(dir.file("numbers.txt")));
  BufferedFileWriter out;
  ASSERT_TRUE(out.open(file));
  for (const int64_t value : integers) {
    for (const int width : {0, 3, 10}) {
      out.putInteger(value, width);
      out.put("|");
    }
  }
  for (const double value : reals) {
    out.putFixed(value, 6);
    out.put("|");
    out.putFixed(value, 4);
    out.put("|");
    out.putGeneral(value, 6);
    out.put("|");
    out.putFixed(float(value), 6);
    out.put("|");
  }
  ASSERT_TRUE(out.close());
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(readFile(dir.file("numbers.txt")), expected);
}

TEST(BufferedFileWriter, BytesAndBigEndianValuesInOrderAcrossTheBuffer) {
  TemporaryDirectory dir;
  TavoOutputFile file;
  ASSERT_TRUE(file.create(dir.file("bytes.bin")));
  BufferedFileWriter out;
  ASSERT_TRUE(out.open(file));
  std::string expected;
  // Small writes that fill the buffer several times, a write larger than the buffer, and
  // values formatted in place.
  std::string large(BufferedFileWriter::BufferSize + 3, 'L');
  for (uint32_t i = 0; i < 300000; ++i) {
    out.putBig32(0x01020304u * (i % 7) + i);
    const uint32_t v = 0x01020304u * (i % 7) + i;
    expected += {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    if (i == 150000) {
      out.put(large);
      expected += large;
    }
    if (i % 1000 == 0) {
      char* text = out.reserve(8);
      std::memcpy(text, "<text>", 6);
      out.commit(text + 6);
      expected += "<text>";
    }
  }
  ASSERT_TRUE(out.close());
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(out.written(), expected.size());
  EXPECT_TRUE(readFile(dir.file("bytes.bin")) == expected);
}

TEST(BufferedFileWriter, FailuresStayAndCloseReportsThem) {
  BufferedFileWriter out;
  EXPECT_FALSE(out.close()) << "nothing was open";
  TavoOutputFile none;
  EXPECT_FALSE(out.open(none));
  EXPECT_FALSE(out.isOpen());
  out.attach(nullptr);
  EXPECT_FALSE(out.ok());
  if (!testsupport::fileExists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  TavoOutputFile full;
  ASSERT_TRUE(full.create("/dev/full"));
  ASSERT_TRUE(out.open(full));
  out.put(std::string(BufferedFileWriter::BufferSize, 'x'));
  out.putInteger(5);  // the buffer runs over: the first write fails
  EXPECT_FALSE(out.ok());
  out.put("more");
  EXPECT_FALSE(out.flush());
  EXPECT_FALSE(out.close());
  EXPECT_LT(out.written(), BufferedFileWriter::BufferSize);
}

}  // namespace
}  // namespace meshing
}  // namespace Velmora
