#pragma once

#include <ios>
#include <locale>

namespace Velmora {

// Formats numbers on a stream in the C locale for the scope's lifetime, whatever locale the
// caller gave the stream. Only the stream's formatting locale changes; its buffer keeps its own.
class ClassicLocaleScope {
 public:
  explicit ClassicLocaleScope(std::ios_base& stream)
      : m_Stream(stream),
        m_Saved(stream.getloc()),
        m_Changed(!(m_Saved == std::locale::classic())) {
    if (m_Changed) {
      m_Stream.imbue(std::locale::classic());
    }
  }
  ~ClassicLocaleScope() {
    if (m_Changed) {
      m_Stream.imbue(m_Saved);
    }
  }
  ClassicLocaleScope(const ClassicLocaleScope&) = delete;
  ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

 private:
  std::ios_base& m_Stream;
  std::locale m_Saved;
  bool m_Changed;
};

}  // namespace Velmora
