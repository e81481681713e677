/*
 * Reads counted text records through a tokenizer and words its failures with the path and, where
 * there is one, the line. A caller opens the file, reads the count, then alternates nextRecord
 * with the field getters, which parse the current line. A bad line and the plain end of the file
 * both make nextRecord return false; only the bad line sets m_Error.
 */
#include "Plugins/Pellisar/Filters/MeshTextReader.h"

#include <cmath>

namespace Velmora {

bool MeshTextReader::open(const std::string& path) {
  m_Path = path;
  if (!m_Tokens.open(path) || !m_Tokens.isRegularFile()) {
    m_Tokens.close();
    return false;
  }
  return true;
}

bool MeshTextReader::nextRecord() {
  switch (m_Tokens.nextLine()) {
    case meshing::MeshTextTokenizer::Line::Record:
      return true;
    case meshing::MeshTextTokenizer::Line::TooLong:
      m_Error = lineError("the line is longer than " +
                          std::to_string(meshing::MeshTextTokenizer::BufferSize) + " bytes");
      return false;
    case meshing::MeshTextTokenizer::Line::End:
      break;
  }
  return false;
}

bool MeshTextReader::readCount(const char* what, int64_t maxCount, int64_t& count) {
  count = 0;
  if (!nextRecord()) {
    // nextRecord has already described a line that is too long; only the silent end of the file
    // needs a message here.
    if (m_Error.empty()) {
      m_Error = m_Path + ": the file is empty; its first line must hold the " + what;
    }
    return false;
  }
  int32_t value = 0;
  if (fieldCount() != 1 || !integerField(0, value)) {
    m_Error = lineError(std::string("expected the ") + what + " alone on the first line");
    return false;
  }
  if (value < 0 || value > maxCount) {
    m_Error = lineError(std::string("the ") + what + " " + std::to_string(value) +
                        " is outside 0 to " + std::to_string(maxCount));
    return false;
  }
  count = value;
  return true;
}

// fieldCount() reaches MaxFields + 1 for a line with too many fields, so index needs its own bound
// against MaxFields.
bool MeshTextReader::integerField(size_t index, int32_t& value) const {
  return index < fieldCount() && index < MaxFields &&
         meshing::parseField(m_Tokens.field(index), value);
}

bool MeshTextReader::realField(size_t index, double& value) const {
  return index < fieldCount() && index < MaxFields &&
         meshing::parseField(m_Tokens.field(index), value) && std::isfinite(value);
}

std::string MeshTextReader::lineError(const std::string& problem) const {
  return m_Path + " line " + std::to_string(lineNumber()) + ": " + problem;
}

}  // namespace Velmora
