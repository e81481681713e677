#include "Plugins/Shared/Meshing/MeshTextTokenizer.h"

#include <sys/stat.h>

#include <cstring>

#include "Tavo/TavoPathCheck.h"

namespace Velmora {
namespace meshing {

namespace {

bool isFieldSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

}  // namespace

MeshTextTokenizer::MeshTextTokenizer() = default;

MeshTextTokenizer::~MeshTextTokenizer() { close(); }

bool MeshTextTokenizer::open(const std::string& path) {
  close();
  m_OpenError.clear();
  // A FIFO, socket, device or folder is refused before anything waits on it.
  m_File = tavoOpenRegularInputStream(path, &m_OpenError);
  if (m_File == nullptr) {
    return false;
  }
  struct stat info;
  if (fstat(fileno(m_File), &info) == 0) {
    m_Regular = S_ISREG(info.st_mode);
    m_FileSize = info.st_size > 0 ? uint64_t(info.st_size) : 0;
  }
  m_Buffer.reset(new char[BufferSize]);
  return true;
}

void MeshTextTokenizer::close() {
  if (m_File != nullptr) {
    std::fclose(m_File);
    m_File = nullptr;
  }
  m_Buffer.reset();
  m_Regular = false;
  m_ReadFailed = false;
  m_Begin = m_End = 0;
  m_AtEnd = false;
  m_FileSize = m_Consumed = 0;
  m_LineNumber = 0;
  m_FieldCount = 0;
}

bool MeshTextTokenizer::fill() {
  if (m_AtEnd || m_File == nullptr) {
    return false;
  }
  if (m_Begin > 0) {
    std::memmove(m_Buffer.get(), m_Buffer.get() + m_Begin, m_End - m_Begin);
    m_End -= m_Begin;
    m_Begin = 0;
  }
  const size_t read = std::fread(m_Buffer.get() + m_End, 1, BufferSize - m_End, m_File);
  m_End += read;
  m_AtEnd = read == 0;
  m_ReadFailed = m_ReadFailed || std::ferror(m_File) != 0;
  return read > 0;
}

MeshTextTokenizer::Line MeshTextTokenizer::nextLine() {
  m_FieldCount = 0;
  if (m_File == nullptr) {
    return Line::End;
  }
  for (;;) {
    const char* start = m_Buffer.get() + m_Begin;
    const void* newline = std::memchr(start, '\n', m_End - m_Begin);
    size_t lineLength = 0;
    size_t consumed = 0;
    if (newline != nullptr) {
      lineLength = size_t(static_cast<const char*>(newline) - start);
      // The line feed is consumed but not part of the line: "ab\n" has length 2 and consumes 3.
      consumed = lineLength + 1;
    } else if (m_End - m_Begin == BufferSize) {
      ++m_LineNumber;
      return Line::TooLong;
    } else if (fill()) {
      // The bytes may have moved, so start and the search are redone.
      continue;
    } else if (m_End > m_Begin) {
      // The last line of a file without a final line feed.
      start = m_Buffer.get() + m_Begin;
      lineLength = consumed = m_End - m_Begin;
    } else {
      return Line::End;
    }
    ++m_LineNumber;
    m_Begin += consumed;
    m_Consumed += consumed;

    const std::string_view line(start, lineLength);
    size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && isFieldSeparator(line[i])) {
        ++i;
      }
      const size_t first = i;
      while (i < line.size() && !isFieldSeparator(line[i])) {
        ++i;
      }
      if (i > first) {
        if (m_FieldCount == MaxFields) {
          // A 13th field is counted but not stored, as m_Fields has room for 12.
          m_FieldCount = MaxFields + 1;
          break;
        }
        m_Fields[m_FieldCount++] = line.substr(first, i - first);
      }
    }
    if (m_FieldCount > 0) {
      return Line::Record;
    }
  }
}

}  // namespace meshing
}  // namespace Velmora
