/*
 * Answers run-time type queries by comparing tag text, ending the chain that subclasses start; a
 * null name matches nothing here.
 */
#include "VelmoraLib/DataArrays/IDataArray.h"

#include <cstring>

namespace Velmora {

bool IDataArray::matchesClassTag(const char* name) {
  return name != nullptr && std::strcmp(name, "IDataArray") == 0;
}

std::string IDataArray::classTag() const { return "IDataArray"; }

bool IDataArray::isKindOf(const char* name) const { return matchesClassTag(name); }

IDataArray::~IDataArray() = default;

}  // namespace Velmora
