#pragma once

#include <cstddef>
#include <cstdint>

namespace Velmora {

// The "%f" texts of every byte value divided by 255 (the quotient in single precision), built
// once: a colour line is then three copies instead of three conversions.
class ColourTextTable {
 public:
  // The longest line: three texts of "1.000000", two blanks and the newline.
  static constexpr size_t kMaxLineLength = 3 * 8 + 3;

  static const ColourTextTable& instance();

  // Writes "r g b\n" at out (room for kMaxLineLength bytes); returns the length.
  size_t formatLine(const uint8_t* rgb, char* out) const;
  const char* text(uint8_t value) const { return m_Texts[value]; }
  size_t textLength(uint8_t value) const { return m_Lengths[value]; }

 private:
  ColourTextTable();

  char m_Texts[256][16];
  uint8_t m_Lengths[256];
  bool m_AllOfLength8 = true;  // every quotient lies in [0, 1]: "d.dddddd"
};

}  // namespace Velmora
