/*
 * Defines the virtual destructor that the host's observers inherit from.
 */
#include "VelmoraLib/Common/PipelineObserver.h"

namespace Velmora {

PipelineObserver::~PipelineObserver() = default;

}  // namespace Velmora
