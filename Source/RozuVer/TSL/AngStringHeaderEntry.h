#pragma once

#include "RozuVer/EbsdHeaderEntry.h"

namespace RozuVer {

// A text value of an ang header line: the rest of the line after an optional ':' and blanks.
class AngStringHeaderEntry : public EbsdHeaderEntry {
 public:
  using Pointer = boost::shared_ptr<AngStringHeaderEntry>;

  static Pointer make(const std::string& key);

  ~AngStringHeaderEntry() override;
  std::string headerKey() const override { return m_Key; }
  std::string hdfTypeName() const override { return "H5T_STRING"; }
  // Keeps a line end the caller left in the text.
  void parseText(char* text, size_t start, size_t length) override;
  std::ostream& printEntry(std::ostream& out) const override;

  std::string value() const { return m_Value; }
  void setValue(const std::string& value) { m_Value = value; }

 protected:
  explicit AngStringHeaderEntry(const std::string& key);

 private:
  std::string m_Value;
  std::string m_Key;
};

}  // namespace RozuVer
