/*
 * Turns the blank-separated fields of a mesh text file into node or triangle records. After open,
 * readCount takes the leading count, and the caller passes it to readNodes or readTriangles, which
 * go on from the same token position. A record is read field by field and stops at the first
 * failure; m_FieldMissing then tells a file that ended early from a field that did not convert.
 * The reasons are sentence endings without a subject, such as "is empty".
 */
#include "Plugins/Vorlund/Filters/MeshTextFiles.h"

#include <algorithm>
#include <cstdint>

namespace Velmora {
namespace MeshTextFiles {

namespace {

// A field longer than this is not a number any record holds.
constexpr size_t kLongestField = 400;

// The whole field as one number; a field longer than any number a record holds is refused.
template <typename T>
bool parseNumber(std::string_view field, T& value) {
  return field.size() <= kLongestField && meshing::parseField(field, value);
}

}  // namespace

// The flag is set anew on each request, so it describes the last field asked for.
bool MeshTextReader::nextField(std::string_view& field) {
  m_FieldMissing = !m_Tokens.nextField(field);
  return !m_FieldMissing;
}

bool MeshTextReader::nextInt(int32_t& value) {
  std::string_view field;
  return nextField(field) && parseNumber(field, value);
}

bool MeshTextReader::nextFloat(float& value) {
  std::string_view field;
  return nextField(field) && parseNumber(field, value);
}

int64_t MeshTextReader::recordsAtMost(int32_t fieldsPerRecord) const {
  // The extra one covers a last field with no blank after it: a five-field record can fill 9
  // bytes, and 9 / 10 gives 0.
  return int64_t(m_Tokens.bytesRemaining() / (2 * uint64_t(fieldsPerRecord))) + 1;
}

bool MeshTextReader::readCount(int64_t& count, std::string& reason) {
  count = 0;
  std::string_view field;
  if (!nextField(field)) {
    reason = "is empty";
    return false;
  }
  int64_t value = 0;
  if (!parseNumber(field, value)) {
    reason = "does not start with a record count";
    return false;
  }
  if (value < 0) {
    reason = "has a negative record count (" + std::to_string(value) + ")";
    return false;
  }
  // Reading into 64 bits lets a count such as 3000000000 be reported with its value.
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
      // Here i is also the number of whole records kept: a file ending inside its fourth of ten
      // gives "holds 3 of its 10 node records".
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
      // An edge id must still convert, or the whole record is refused.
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
