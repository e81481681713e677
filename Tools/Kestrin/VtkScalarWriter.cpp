/*
 * Supplies the defaults that a concrete section writer overrides: a class tag for type checks and
 * a write that reports failure.
 */
#include "VtkScalarWriter.h"

#include <cstring>

namespace Velmora {

VtkScalarWriter::VtkScalarWriter() = default;

VtkScalarWriter::~VtkScalarWriter() = default;

bool VtkScalarWriter::matchesClassTag(const char* name) {
  return name != nullptr && std::strcmp(name, "VtkScalarWriter") == 0;
}

std::string VtkScalarWriter::classTag() const { return "VtkScalarWriter"; }

bool VtkScalarWriter::isKindOf(const char* name) const { return matchesClassTag(name); }

// Leaves errorCode() untouched, so only the return value signals the failure.
int32_t VtkScalarWriter::writeArraySection(FILE* /*stream*/) { return -1; }

}  // namespace Velmora
