#pragma once

#include <boost/shared_ptr.hpp>
#include <cstddef>
#include <ostream>
#include <string>

namespace RozuVer {

// One typed value of a scan header, filed under its header key. A reader makes one entry per
// key it knows and lets the entry read its value from the header text.
class EbsdHeaderEntry {
 public:
  using Pointer = boost::shared_ptr<EbsdHeaderEntry>;

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~EbsdHeaderEntry();
  virtual std::string headerKey() const = 0;
  virtual std::string hdfTypeName() const = 0;
  // Reads the value from `text`, a header line or field of `length` characters, beginning at
  // `start`. The ctf entries may rewrite the caller's text (decimal commas).
  virtual void parseText(char* text, size_t start, size_t length) = 0;
  // The key, two blanks, the value and an end of line.
  virtual std::ostream& printEntry(std::ostream& out) const = 0;

  EbsdHeaderEntry(const EbsdHeaderEntry&) = delete;
  EbsdHeaderEntry& operator=(const EbsdHeaderEntry&) = delete;

 protected:
  EbsdHeaderEntry() = default;
};

}  // namespace RozuVer
