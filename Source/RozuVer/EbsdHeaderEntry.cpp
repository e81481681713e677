/*
 * Gives header entries a base class name, an exact name test that accepts null, and their virtual
 * destructor.
 */
#include "RozuVer/EbsdHeaderEntry.h"

#include <cstring>

namespace RozuVer {

std::string EbsdHeaderEntry::classTag() const { return "EbsdHeaderEntry"; }

bool EbsdHeaderEntry::isKindOf(const char* name) const {
  return name != nullptr && std::strcmp(name, "EbsdHeaderEntry") == 0;
}

EbsdHeaderEntry::~EbsdHeaderEntry() = default;

}  // namespace RozuVer
