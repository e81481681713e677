#include "Host/PluginApi/VelmoraPluginInterface.h"

// Out of line, so that the interface's type information lives once, in the shared glue.
VelmoraPluginInterface::~VelmoraPluginInterface() = default;
