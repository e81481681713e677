#pragma once

#include "RozuVer/EbsdHeaderEntry.h"
#include "RozuVer/EbsdText.h"
#include "RozuVer/HDFTypeForPrimitiveAsStr.h"

namespace RozuVer {

// A number of an ang header line, after an optional ':'; a decimal comma ends the number.
template <typename T>
class AngHeaderEntry : public EbsdHeaderEntry {
 public:
  using Pointer = boost::shared_ptr<AngHeaderEntry<T>>;

  static Pointer make(const std::string& key) { return Pointer(new AngHeaderEntry<T>(key)); }

  ~AngHeaderEntry() override = default;
  std::string headerKey() const override { return m_Key; }
  std::string hdfTypeName() const override { return HDFTypeForPrimitiveAsStr<T>(); }
  // A text without a number leaves the value as it was.
  void parseText(char* text, size_t start, size_t length) override {
    if (start >= length) {
      return;
    }
    const char* cursor = text + start;
    if (*cursor == ':') {
      ++cursor;
    }
    scanNumber(cursor, text + length, m_Value);
  }
  std::ostream& printEntry(std::ostream& out) const override {
    out << m_Key << "  " << m_Value << std::endl;
    return out;
  }

  T value() const { return m_Value; }
  void setValue(T value) { m_Value = value; }

 protected:
  explicit AngHeaderEntry(const std::string& key) : m_Key(key) {}

 private:
  T m_Value = 0;
  std::string m_Key;
};

}  // namespace RozuVer
