#pragma once

#include <cstdint>
#include <string>

namespace Velmora {

class AbstractFilter;
class DataContainer;

namespace meshing {

// The meshers' checks of their grain-id input, with the texts and conditions both report.

// An empty array name: condition -300000 and the message asking for a name.
void checkGrainIdsArrayName(AbstractFilter& filter, const std::string& name);

// The container's int32 array of that name holding at least `voxels` values (a negative count
// fits no array), or null after condition -300 and the message that the filter requires it. A
// null container holds no array; `checker` receives the container's own texts of the check.
int32_t* requireGrainIds(AbstractFilter& filter, const DataContainer* container,
                         const std::string& name, int64_t voxels, AbstractFilter* checker);

}  // namespace meshing
}  // namespace Velmora
