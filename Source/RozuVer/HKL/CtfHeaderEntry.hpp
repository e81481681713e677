#pragma once

#include <cstring>

#include "RozuVer/EbsdHeaderEntry.h"
#include "RozuVer/EbsdText.h"
#include "RozuVer/HDFTypeForPrimitiveAsStr.h"

namespace RozuVer {

// A number of a ctf header field; a decimal comma reads as a decimal point.
template <typename T>
class CtfHeaderEntry : public EbsdHeaderEntry {
 public:
  using Pointer = boost::shared_ptr<CtfHeaderEntry<T>>;

  static Pointer make(const std::string& key) { return Pointer(new CtfHeaderEntry<T>(key)); }

  std::string classTag() const override { return "CtfHeaderEntry"; }
  bool isKindOf(const char* name) const override {
    return name != nullptr &&
           (std::strcmp(name, "CtfHeaderEntry") == 0 || std::strcmp(name, "EbsdHeaderEntry") == 0);
  }
  ~CtfHeaderEntry() override = default;
  std::string headerKey() const override { return m_Key; }
  std::string hdfTypeName() const override { return HDFTypeForPrimitiveAsStr<T>(); }
  // Rewrites the commas of the caller's text; a text without a number leaves the value.
  void parseText(char* text, size_t start, size_t length) override {
    for (size_t i = start; i < length; ++i) {
      if (text[i] == ',') {
        text[i] = '.';
      }
    }
    if (start >= length) {
      return;
    }
    const char* cursor = text + start;
    scanNumber(cursor, text + length, m_Value);
  }
  std::ostream& printEntry(std::ostream& out) const override {
    out << m_Key << "  " << m_Value << std::endl;
    return out;
  }

  T value() const { return m_Value; }
  void setValue(T value) { m_Value = value; }

 protected:
  explicit CtfHeaderEntry(const std::string& key) : m_Key(key) {}

 private:
  T m_Value = 0;
  std::string m_Key;
};

}  // namespace RozuVer
