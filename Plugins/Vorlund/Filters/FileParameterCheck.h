#pragma once

#include <cstdint>

class TavoPathCheck;

namespace Velmora {

class AbstractFilter;

// A filter's refusal of its file parameters: when the check finds a problem (an input that is no
// regular file, an output that is no file or names an input or another output), the problem goes
// to the message list under the filter's label with code, and code becomes the error condition.
// True when there is none.
bool acceptFileParameters(AbstractFilter& filter, const TavoPathCheck& check, int32_t code);

}  // namespace Velmora
