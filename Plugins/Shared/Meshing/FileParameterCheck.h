#pragma once

#include <cstdint>
#include <string>

#include "VelmoraLib/Common/PipelineMessage.h"

class TavoPathCheck;

namespace Velmora {

class AbstractFilter;

// A filter's refusal of its file parameters: when the check finds a problem (an input that is no
// regular file, an output that is no file or names an input or another output, an output folder
// that is no directory), the problem goes to the message list under the filter's label with code
// and kind, and code becomes the error condition. True when there is none.
bool acceptFileParameters(AbstractFilter& filter, const TavoPathCheck& check, int32_t code,
                          int32_t kind = PipelineMessage::Error);
// The same for one problem already found.
void refuseFileParameter(AbstractFilter& filter, const std::string& problem, int32_t code,
                         int32_t kind = PipelineMessage::Error);

}  // namespace Velmora
