#include "RozuVer/TSL/HKLFamily.h"

#include <cstring>

#include "RozuVer/EbsdText.h"

namespace RozuVer {

HKLFamily::~HKLFamily() = default;

std::string HKLFamily::classTag() const { return "HKLFamily"; }

bool HKLFamily::isKindOf(const char* name) const {
  return name != nullptr && std::strcmp(name, "HKLFamily") == 0;
}

void HKLFamily::parse(const char* text, const char* end) {
  const char* cursor = text;
  if (cursor != end && *cursor == ':') {
    ++cursor;
  }
  // Reading stops at the first field that holds no number, as a stream extraction does.
  if (scanInt32(cursor, end, h) && scanInt32(cursor, end, k) && scanInt32(cursor, end, l) &&
      scanInt32(cursor, end, flag1) && scanFloat(cursor, end, intensity)) {
    scanInt32(cursor, end, flag2);
  }
  if (flag1 > 1) {
    flag1 = 1;
  }
  if (flag2 > 1) {
    flag2 = 1;
  }
}

}  // namespace RozuVer
