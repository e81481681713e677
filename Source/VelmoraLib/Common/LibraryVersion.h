#pragma once

#include <string>

namespace Velmora {

// "v<major>.<build>.g<7 hex digits>", fixed when the library is built.
std::string libraryVersionText();

}  // namespace Velmora
