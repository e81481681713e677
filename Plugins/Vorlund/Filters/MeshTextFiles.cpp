#include "Plugins/Vorlund/Filters/MeshTextFiles.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Velmora {
namespace MeshTextFiles {

namespace {

constexpr size_t kReadBufferBytes = size_t(1) << 20;
// Longest line a record can need apart from its coordinate texts.
constexpr size_t kLineBytes = 256;
// A field longer than this is not a number any record holds.
constexpr size_t kLongestField = 400;

char* putText(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* putBlanks(char* out, int count) {
  std::memset(out, ' ', size_t(count));
  return out + count;
}

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// An optional '+' is accepted as fscanf does; from_chars takes only '-'.
std::string_view withoutPlus(std::string_view field) {
  if (field.size() > 1 && field[0] == '+' && field[1] != '-' && field[1] != '+') {
    field.remove_prefix(1);
  }
  return field;
}

// The whole field as one number of type T, or false.
template <typename T>
bool parseField(std::string_view field, T& value) {
  if (field.size() > kLongestField) {
    return false;
  }
  field = withoutPlus(field);
  const char* end = field.data() + field.size();
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<T>) {
    result = std::from_chars(field.data(), end, value, std::chars_format::general);
  } else {
    result = std::from_chars(field.data(), end, value);
  }
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

std::string formatCoordinate(double value) {
  char digits[400];
  const std::to_chars_result result =
      std::to_chars(digits, digits + sizeof(digits), value, std::chars_format::fixed, 4);
  std::string text(digits, result.ptr);
  if (text.size() < 8) {
    text.insert(0, 8 - text.size(), ' ');
  }
  return text;
}

void MeshTextWriter::countLine(int64_t count) {
  char* out = m_File.reserve(kLineBytes);
  out = meshing::formatInteger(out, count, 0);
  *out++ = '\n';
  m_File.commit(out);
}

void MeshTextWriter::nodeLine(int64_t id, int32_t kind, std::string_view x, std::string_view y,
                              std::string_view z) {
  char* out = m_File.reserve(kLineBytes + x.size() + y.size() + z.size());
  out = meshing::formatInteger(out, id, 10);
  out = putBlanks(out, 4);
  out = meshing::formatInteger(out, kind, 3);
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
  char* out = m_File.reserve(kLineBytes);
  out = meshing::formatInteger(out, id, 10);
  out = putBlanks(out, 4);
  out = meshing::formatInteger(out, node0, 8);
  *out++ = ' ';
  out = meshing::formatInteger(out, node1, 8);
  out = putBlanks(out, 4);
  out = meshing::formatInteger(out, kind, 6);
  out = putBlanks(out, 4);
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      *out++ = ' ';
    }
    out = meshing::formatInteger(out, grains[i], 6);
  }
  *out++ = '\n';
  m_File.commit(out);
}

void MeshTextWriter::triangleLine(int64_t id, const int32_t nodes[3], const int32_t edges[3],
                                  int32_t left, int32_t right) {
  char* out = m_File.reserve(kLineBytes);
  out = meshing::formatInteger(out, id, 10);
  for (const int32_t* group : {nodes, edges}) {
    out = putBlanks(out, 4);
    for (int i = 0; i < 3; ++i) {
      if (i > 0) {
        *out++ = ' ';
      }
      out = meshing::formatInteger(out, group[i], 10);
    }
  }
  out = putBlanks(out, 4);
  out = meshing::formatInteger(out, left, 5);
  *out++ = ' ';
  out = meshing::formatInteger(out, right, 5);
  *out++ = '\n';
  m_File.commit(out);
}

MeshTextReader::MeshTextReader() = default;

MeshTextReader::~MeshTextReader() {
  if (m_File != nullptr) {
    std::fclose(m_File);
  }
}

bool MeshTextReader::open(const std::string& path) {
  if (m_File != nullptr) {
    std::fclose(m_File);
  }
  m_File = std::fopen(path.c_str(), "rb");
  m_Begin = m_End = 0;
  m_Consumed = 0;
  m_AtEnd = false;
  m_FileSize = 0;
  if (m_File == nullptr) {
    return false;
  }
  if (std::fseek(m_File, 0, SEEK_END) == 0) {
    m_FileSize = std::max<int64_t>(0, int64_t(std::ftell(m_File)));
  }
  std::rewind(m_File);
  m_Buffer.resize(kReadBufferBytes);
  return true;
}

bool MeshTextReader::fill() {
  if (m_AtEnd || m_File == nullptr) {
    return false;
  }
  m_Begin = 0;
  m_End = std::fread(m_Buffer.data(), 1, m_Buffer.size(), m_File);
  if (m_End == 0) {
    m_AtEnd = true;
    return false;
  }
  return true;
}

bool MeshTextReader::nextField(std::string_view& field) {
  // Skip blanks, then collect one field, which may straddle two buffer loads.
  m_FieldMissing = false;
  for (;;) {
    while (m_Begin < m_End && isBlank(m_Buffer[m_Begin])) {
      ++m_Begin;
      ++m_Consumed;
    }
    if (m_Begin < m_End) {
      break;
    }
    if (!fill()) {
      m_FieldMissing = true;
      return false;
    }
  }
  size_t end = m_Begin;
  while (end < m_End && !isBlank(m_Buffer[end])) {
    ++end;
  }
  m_Consumed += int64_t(end - m_Begin);
  if (end < m_End) {
    field = std::string_view(m_Buffer.data() + m_Begin, end - m_Begin);
    m_Begin = end;
    return true;
  }
  m_Field.assign(m_Buffer.data() + m_Begin, end - m_Begin);
  m_Begin = end;
  while (m_Field.size() <= kLongestField && fill()) {
    end = 0;
    while (end < m_End && !isBlank(m_Buffer[end])) {
      ++end;
    }
    m_Field.append(m_Buffer.data(), end);
    m_Consumed += int64_t(end);
    m_Begin = end;
    if (end < m_End) {
      break;
    }
  }
  field = m_Field;
  return true;
}

bool MeshTextReader::nextInt(int32_t& value) {
  std::string_view field;
  return nextField(field) && parseField(field, value);
}

bool MeshTextReader::nextFloat(float& value) {
  std::string_view field;
  return nextField(field) && parseField(field, value);
}

int64_t MeshTextReader::recordsAtMost(int32_t fieldsPerRecord) const {
  return (m_FileSize - m_Consumed) / (2 * int64_t(fieldsPerRecord)) + 1;
}

bool MeshTextReader::readCount(int64_t& count, std::string& reason) {
  count = 0;
  std::string_view field;
  if (!nextField(field)) {
    reason = "is empty";
    return false;
  }
  int64_t value = 0;
  if (!parseField(field, value)) {
    reason = "does not start with a record count";
    return false;
  }
  if (value < 0) {
    reason = "has a negative record count (" + std::to_string(value) + ")";
    return false;
  }
  if (value > INT32_MAX) {
    reason = "has a record count out of range (" + std::to_string(value) + ")";
    return false;
  }
  count = value;
  return true;
}

bool MeshTextReader::readNodes(int64_t count, std::vector<NodeRecord>& records,
                               std::string& reason) {
  records.clear();
  records.reserve(size_t(std::min(count, recordsAtMost(5))));
  for (int64_t i = 0; i < count; ++i) {
    NodeRecord node;
    if (!nextInt(node.id) || !nextInt(node.kind) || !nextFloat(node.x) || !nextFloat(node.y) ||
        !nextFloat(node.z)) {
      reason = m_FieldMissing ? "holds " + std::to_string(i) + " of its " + std::to_string(count) +
                                    " node records"
                              : "has a node record " + std::to_string(i) +
                                    " that is not 'id kind x y z' in numbers";
      return false;
    }
    records.push_back(node);
  }
  return true;
}

bool MeshTextReader::readTriangles(int64_t count, std::vector<TriangleRecord>& records,
                                   std::string& reason) {
  records.clear();
  records.reserve(size_t(std::min(count, recordsAtMost(9))));
  for (int64_t i = 0; i < count; ++i) {
    TriangleRecord triangle;
    int32_t edge = 0;
    bool ok = nextInt(triangle.id);
    for (int k = 0; k < 3 && ok; ++k) {
      ok = nextInt(triangle.nodes[k]);
    }
    for (int k = 0; k < 3 && ok; ++k) {
      ok = nextInt(edge);
    }
    ok = ok && nextInt(triangle.left) && nextInt(triangle.right);
    if (!ok) {
      reason = m_FieldMissing
                   ? "holds " + std::to_string(i) + " of its " + std::to_string(count) +
                         " triangle records"
                   : "has a triangle record " + std::to_string(i) +
                         " that is not nine integers (id, three nodes, three edges, two grains)";
      return false;
    }
    records.push_back(triangle);
  }
  return true;
}

}  // namespace MeshTextFiles
}  // namespace Velmora
