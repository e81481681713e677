/*
 * Returns the version text as a string built from a macro.
 */
#include "VelmoraLib/Common/LibraryVersion.h"

#include "VelmoraVersion.h"

namespace Velmora {

std::string libraryVersionText() { return VELMORA_LIBRARY_VERSION_TEXT; }

}  // namespace Velmora
