/*
 * Declares a ctf header entry whose key is fixed at construction and whose text is replaced by
 * parsing or by the setter.
 */
#pragma once

#include "RozuVer/EbsdHeaderEntry.h"

namespace RozuVer {

// A text value of a ctf header: the whole field given.
class CtfStringHeaderEntry : public EbsdHeaderEntry {
 public:
  using Pointer = boost::shared_ptr<CtfStringHeaderEntry>;

  // The constructor is protected, so outside code gets its entries here, already owned by a shared
  // pointer.
  static Pointer make(const std::string& key);

  ~CtfStringHeaderEntry() override;
  std::string headerKey() const override { return m_Key; }
  std::string hdfTypeName() const override { return "H5T_STRING"; }
  void parseText(char* text, size_t start, size_t length) override;
  std::ostream& printEntry(std::ostream& out) const override;

  // Empty until parseText or setValue has run.
  std::string value() const { return m_Value; }
  void setValue(const std::string& value) { m_Value = value; }

 protected:
  explicit CtfStringHeaderEntry(const std::string& key);

 private:
  std::string m_Value;
  std::string m_Key;
};

}  // namespace RozuVer
