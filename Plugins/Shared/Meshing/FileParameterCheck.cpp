#include "Plugins/Shared/Meshing/FileParameterCheck.h"

#include <string>

#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/Common/AbstractFilter.h"

namespace Velmora {

bool acceptFileParameters(AbstractFilter& filter, const TavoPathCheck& check, int32_t code,
                          int32_t kind) {
  const std::string problem = check.problem();
  if (problem.empty()) {
    return true;
  }
  refuseFileParameter(filter, problem, code, kind);
  return false;
}

void refuseFileParameter(AbstractFilter& filter, const std::string& problem, int32_t code,
                         int32_t kind) {
  filter.appendPipelineMessage(PipelineMessage(filter.filterLabel(), problem, code, kind, -1));
  filter.setErrorCondition(code);
}

}  // namespace Velmora
