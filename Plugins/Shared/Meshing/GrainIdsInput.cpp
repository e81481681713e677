/*
 * Checks a filter's grain-id input, first the array's name and then the array itself, and reports
 * failures through the filter's error condition and pipeline messages. The name check returns
 * nothing, so its caller has to look at the condition; the array check also returns null.
 */
#include "Plugins/Shared/Meshing/GrainIdsInput.h"

#include <limits>

#include "VelmoraLib/Common/AbstractFilter.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace Velmora {
namespace meshing {

void checkGrainIdsArrayName(AbstractFilter& filter, const std::string& name) {
  if (!name.empty()) {
    return;
  }
  filter.setErrorCondition(-300000);
  filter.appendPipelineMessage(filter.filterLabel(),
                               "The name of the array for the Velmora" + std::string("CellData") +
                                   CellData::GrainIds +
                                   " was empty. Please provide a name for this array\n",
                               -300);
}

int32_t* requireGrainIds(AbstractFilter& filter, const DataContainer* container,
                         const std::string& name, int64_t voxels, AbstractFilter* checker) {
  int32_t* ids = nullptr;
  if (container != nullptr) {
    // A cast alone would turn -1 into a huge size as well; the explicit maximum makes every
    // negative count ask for the same impossible length.
    const size_t required =
        voxels < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(voxels);
    ids = container->getCellDataChecked<int32_t>(name, required, checker);
  }
  // A null container and a failed lookup both end here with the same message.
  if (ids == nullptr) {
    filter.appendPipelineMessage(filter.filterLabel(),
                                 "\nFilter " + filter.classTag() + " requires CellData array '" +
                                     name + "' to already be created prior to execution.\n",
                                 -300);
    filter.setErrorCondition(-300);
  }
  return ids;
}

}  // namespace meshing
}  // namespace Velmora
