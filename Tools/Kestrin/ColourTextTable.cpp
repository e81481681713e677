/*
 * Turns three colour bytes into a text line by copying prepared digits. The first instance() call
 * builds the shared table, which stays constant afterwards. formatLine uses fixed offsets if the
 * constructor found all texts 8 long, and otherwise advances by the stored lengths.
 */
#include "ColourTextTable.h"

#include <charconv>
#include <cstring>

namespace Velmora {

ColourTextTable::ColourTextTable() {
  for (int value = 0; value < 256; ++value) {
    const float quotient = static_cast<float>(value) / 255.0f;
    char* out = m_Texts[value];
    const std::to_chars_result result =
        std::to_chars(out, out + sizeof(m_Texts[value]), static_cast<double>(quotient),
                      std::chars_format::fixed, 6);
    // to_chars adds no terminator, so the length is kept: 128 gives 0.501961, length 8.
    m_Lengths[value] = static_cast<uint8_t>(result.ptr - out);
    m_AllOfLength8 = m_AllOfLength8 && m_Lengths[value] == 8;
  }
}

const ColourTextTable& ColourTextTable::instance() {
  // A local static is initialised thread-safely, so concurrent first calls still build one table.
  static const ColourTextTable table;
  return table;
}

size_t ColourTextTable::formatLine(const uint8_t* rgb, char* out) const {
  if (m_AllOfLength8) {
    // Fixed-size copies compile to single moves; the texts' tails are never read.
    std::memcpy(out, m_Texts[rgb[0]], 8);
    out[8] = ' ';
    std::memcpy(out + 9, m_Texts[rgb[1]], 8);
    out[17] = ' ';
    std::memcpy(out + 18, m_Texts[rgb[2]], 8);
    out[26] = '\n';
    return 27;
  }
  char* position = out;
  for (int channel = 0; channel < 3; ++channel) {
    const uint8_t value = rgb[channel];
    std::memcpy(position, m_Texts[value], m_Lengths[value]);
    position += m_Lengths[value];
    *position++ = channel < 2 ? ' ' : '\n';
  }
  return static_cast<size_t>(position - out);
}

}  // namespace Velmora
