/*
 * Builds each record directly in the file writer's buffer: reserve room for the longest line,
 * append the pieces while moving out forward, then commit the end. The helpers check no bounds, so
 * the reserved size alone keeps a line inside the buffer. Coordinates arrive as finished text, so
 * one text can serve several records.
 */
#include "Plugins/Shared/Meshing/MeshTextWriter.h"

#include <cstring>

namespace Velmora {
namespace meshing {

namespace {

// Longest line a record can need apart from its coordinate texts.
constexpr size_t kLineBytes = 256;

char* putText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* putBlanks(char* out, int count) {
  std::memset(out, ' ', size_t(count));
  return out + count;
}

}  // namespace

std::string formatCoordinate(double value) {
  char digits[kLongestFixedWithoutDecimals + 4];
  // The end returned by formatFixed delimits the text, so no terminating zero is needed.
  std::string text(digits, formatFixed(digits, value, 4));
  if (text.size() < 8) {
    // "1.5000" gets two blanks in front; "-1234.5000" is already longer than 8 and stays whole.
    text.insert(0, 8 - text.size(), ' ');
  }
  return text;
}

void MeshTextWriter::countLine(int64_t count) {
  char* out = m_File.reserve(kLineBytes);
  out = formatInteger(out, count, 0);
  *out++ = '\n';
  m_File.commit(out);
}

void MeshTextWriter::nodeLine(int64_t id, int32_t kind, std::string_view x, std::string_view y,
                              std::string_view z) {
  // Coordinate texts are added to the room because a huge value can run to over 300 characters.
  char* out = m_File.reserve(kLineBytes + x.size() + y.size() + z.size());
  out = formatInteger(out, id, 10);
  out = putBlanks(out, 4);
  out = formatInteger(out, kind, 3);
  out = putBlanks(out, 4);
  out = putText(out, x);
  *out++ = ' ';
  out = putText(out, y);
  *out++ = ' ';
  out = putText(out, z);
  *out++ = '\n';
  m_File.commit(out);
}

void MeshTextWriter::edgeLine(int64_t id, int64_t node0, int64_t node1, int32_t kind,
                              const int32_t grains[4]) {
  // At worst three 64-bit numbers of 20 characters, five 32-bit ones of 11, 16 blanks and the line
  // feed: 132 bytes, well within kLineBytes.
  char* out = m_File.reserve(kLineBytes);
  out = formatInteger(out, id, 10);
  out = putBlanks(out, 4);
  out = formatInteger(out, node0, 8);
  *out++ = ' ';
  out = formatInteger(out, node1, 8);
  out = putBlanks(out, 4);
  out = formatInteger(out, kind, 6);
  out = putBlanks(out, 4);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      *out++ = ' ';
    }
    out = formatInteger(out, grains[i], 6);
  }
  *out++ = '\n';
  m_File.commit(out);
}

void MeshTextWriter::triangleLine(int64_t id, const int32_t nodes[3], const int32_t edges[3],
                                  int32_t left, int32_t right) {
  char* out = m_File.reserve(kLineBytes);
  out = formatInteger(out, id, 10);
  // Nodes and edges share one layout, so a single loop writes both groups.
  for (const int32_t* group : {nodes, edges}) {
    out = putBlanks(out, 4);
    for (int i = 0; i < 3; ++i) {
      if (i > 0) {
        *out++ = ' ';
      }
      out = formatInteger(out, group[i], 10);
    }
  }
  out = putBlanks(out, 4);
  out = formatInteger(out, left, 5);
  *out++ = ' ';
  out = formatInteger(out, right, 5);
  *out++ = '\n';
  m_File.commit(out);
}

}  // namespace meshing
}  // namespace Velmora
