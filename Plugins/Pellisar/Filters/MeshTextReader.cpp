#include "Plugins/Pellisar/Filters/MeshTextReader.h"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstring>

namespace Velmora {

namespace {

constexpr size_t BufferSize = size_t(1) << 20;

bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// std::from_chars takes no leading '+', which C stream input accepts.
std::string_view withoutPlus(std::string_view text) {
  if (text.size() > 1 && text[0] == '+') {
    text.remove_prefix(1);
  }
  return text;
}

}  // namespace

MeshTextReader::MeshTextReader() = default;

MeshTextReader::~MeshTextReader() { close(); }

bool MeshTextReader::open(const std::string& path) {
  close();
  m_Path = path;
  m_File = std::fopen(path.c_str(), "rb");
  if (m_File == nullptr) {
    return false;
  }
  struct stat info;
  if (fstat(fileno(m_File), &info) != 0 || !S_ISREG(info.st_mode)) {
    close();
    return false;
  }
  m_FileSize = uint64_t(info.st_size);
  m_Buffer.resize(BufferSize);
  return true;
}

void MeshTextReader::close() {
  if (m_File != nullptr) {
    std::fclose(m_File);
    m_File = nullptr;
  }
  m_Buffer = std::vector<char>();
  m_Begin = m_End = 0;
  m_AtEof = false;
  m_FileSize = m_Consumed = 0;
  m_LineNumber = 0;
  m_FieldCount = 0;
}

bool MeshTextReader::fillBuffer() {
  if (m_AtEof || m_File == nullptr) {
    return false;
  }
  if (m_Begin > 0) {
    std::memmove(m_Buffer.data(), m_Buffer.data() + m_Begin, m_End - m_Begin);
    m_End -= m_Begin;
    m_Begin = 0;
  }
  const size_t read = std::fread(m_Buffer.data() + m_End, 1, m_Buffer.size() - m_End, m_File);
  m_End += read;
  if (read == 0) {
    m_AtEof = true;
  }
  return read > 0;
}

bool MeshTextReader::nextRecord() {
  m_FieldCount = 0;
  while (true) {
    const char* start = m_Buffer.data() + m_Begin;
    const void* newline = std::memchr(start, '\n', m_End - m_Begin);
    size_t lineLength = 0;
    size_t consumed = 0;
    if (newline != nullptr) {
      lineLength = size_t(static_cast<const char*>(newline) - start);
      consumed = lineLength + 1;
    } else if (m_End - m_Begin == m_Buffer.size()) {
      ++m_LineNumber;
      m_Error = lineError("the line is longer than " + std::to_string(BufferSize) + " bytes");
      return false;
    } else if (fillBuffer()) {
      continue;
    } else if (m_End > m_Begin) {
      // The last line of a file without a final line end.
      lineLength = consumed = m_End - m_Begin;
    } else {
      return false;
    }
    ++m_LineNumber;
    m_Begin += consumed;
    m_Consumed += consumed;

    std::string_view line(start, lineLength);
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && isSeparator(line[i])) {
        ++i;
      }
      const size_t first = i;
      while (i < line.size() && !isSeparator(line[i])) {
        ++i;
      }
      if (i > first) {
        if (m_FieldCount == MaxFields) {
          m_FieldCount = MaxFields + 1;
          break;
        }
        m_Fields[m_FieldCount++] = line.substr(first, i - first);
      }
    }
    if (m_FieldCount > 0) {
      return true;
    }
  }
}

bool MeshTextReader::readCount(const char* what, int64_t maxCount, int64_t& count) {
  count = 0;
  if (!nextRecord()) {
    if (m_Error.empty()) {
      m_Error = m_Path + ": the file is empty; its first line must hold the " + what;
    }
    return false;
  }
  int32_t value = 0;
  if (m_FieldCount != 1 || !integerField(0, value)) {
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

bool MeshTextReader::integerField(size_t index, int32_t& value) const {
  if (index >= m_FieldCount || index >= MaxFields) {
    return false;
  }
  const std::string_view text = withoutPlus(m_Fields[index]);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool MeshTextReader::realField(size_t index, double& value) const {
  if (index >= m_FieldCount || index >= MaxFields) {
    return false;
  }
  const std::string_view text = withoutPlus(m_Fields[index]);
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
         std::isfinite(value);
}

std::string MeshTextReader::lineError(const std::string& problem) const {
  return m_Path + " line " + std::to_string(m_LineNumber) + ": " + problem;
}

}  // namespace Velmora
