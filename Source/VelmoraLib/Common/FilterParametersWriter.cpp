/*
 * Defines the virtual destructor that the host's writers inherit from.
 */
#include "VelmoraLib/Common/FilterParametersWriter.h"

namespace Velmora {

FilterParametersWriter::~FilterParametersWriter() = default;

}  // namespace Velmora
