#include <gtest/gtest.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "Plugins/Shared/Meshing/MeshTextWriter.h"
#include "Tavo/TavoOutputFile.h"
#include "TestSupport.h"

using testsupport::TemporaryDirectory;
using Velmora::meshing::formatCoordinate;
using Velmora::meshing::MeshTextWriter;

namespace {

// The record lines as printf writes them with the layouts of the three files.
std::string printfLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string printfLine(const char* format, ...) {
  char line[512];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(line, sizeof(line), format, arguments);
  va_end(arguments);
  return line;
}

TEST(MeshTextWriter, LinesMatchThePrintfLayouts) {
  TemporaryDirectory dir;
  TavoOutputFile file;
  ASSERT_TRUE(file.create(dir.file("mesh.txt")));
  MeshTextWriter out;
  ASSERT_TRUE(out.open(file));
  const double coordinates[] = {0.5, -0.25, 123456.78125, 1e10, -0.0, 2.00005, 0.00004999};
  out.countLine(3);
  std::string expected = "3\n";
  for (double x : coordinates) {
    out.nodeLine(42, 12, formatCoordinate(x), formatCoordinate(-x), formatCoordinate(x / 3));
    expected += printfLine("%10d    %3d    %8.4f %8.4f %8.4f\n", 42, 12, x, -x, x / 3);
  }
  const int32_t grains[4] = {-1, 12345678, 0, -100000};
  out.edgeLine(1234567890, -5, 99999999, 14, grains);
  expected += printfLine("%10d    %8d %8d    %6d    %6d %6d %6d %6d\n", 1234567890, -5, 99999999,
                         14, -1, 12345678, 0, -100000);
  const int32_t nodes[3] = {0, 7, -2147483647 - 1};
  const int32_t edges[3] = {2147483647, 1, 22};
  out.triangleLine(9, nodes, edges, -3, 123456);
  expected += printfLine("%10d    %10d %10d %10d    %10d %10d %10d    %5d %5d\n", 9, nodes[0],
                         nodes[1], nodes[2], edges[0], edges[1], edges[2], -3, 123456);
  ASSERT_TRUE(out.close());
  ASSERT_TRUE(file.commit());
  EXPECT_EQ(testsupport::readFile(dir.file("mesh.txt")), expected);
}

TEST(MeshTextWriter, CoordinatesIgnoreTheProcessLocale) {
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
      std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
    GTEST_SKIP() << "no locale with a decimal comma";
  }
  const std::string text = formatCoordinate(1.5);
  // The locale is restored before the check, so the rest of the program runs with the old one
  // whatever the result.
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_EQ(text, "  1.5000");
}

TEST(MeshTextWriter, FailedWriteIsReportedByClose) {
  if (!testsupport::fileExists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  TavoOutputFile full;
  ASSERT_TRUE(full.create("/dev/full"));
  MeshTextWriter out;
  ASSERT_TRUE(out.open(full));
  out.countLine(1);
  EXPECT_FALSE(out.close());
  TavoOutputFile none;
  EXPECT_FALSE(out.open(none));
}

}  // namespace
