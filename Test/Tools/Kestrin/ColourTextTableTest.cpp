/*
 * Compares the table's ready-made texts for byte values with what printf gives, then checks a
 * whole colour line.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "ColourTextTable.h"

namespace Velmora {
namespace {

// The table must give exactly what "%f" gives for the single-precision quotient.
TEST(ColourTextTable, EveryByteMatchesPrintf) {
  const ColourTextTable& table = ColourTextTable::instance();
  // snprintf takes its decimal point from LC_NUMERIC, so the expected texts hold only in the "C"
  // locale.
  ASSERT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  for (int value = 0; value < 256; ++value) {
    char expected[32];
    std::snprintf(expected, sizeof expected, "%f", static_cast<float>(value) / 255.0f);
    EXPECT_EQ(std::string(table.text(static_cast<uint8_t>(value)),
                          table.textLength(static_cast<uint8_t>(value))),
              expected)
        << value;
  }
}

TEST(ColourTextTable, LineHoldsThreeTextsAndANewline) {
  const uint8_t rgb[3] = {255, 0, 38};
  char line[ColourTextTable::kMaxLineLength];
  const size_t length = ColourTextTable::instance().formatLine(rgb, line);
  // 38 / 255 is 0.1490196, which six decimals round to 0.149020.
  EXPECT_EQ(std::string(line, length), "1.000000 0.000000 0.149020\n");
}

}  // namespace
}  // namespace Velmora
