#include "Plugins/Vorlund/Filters/FileParameterCheck.h"

#include <string>

#include "Tavo/TavoPathCheck.h"
#include "VelmoraLib/Common/AbstractFilter.h"

namespace Velmora {

bool acceptFileParameters(AbstractFilter& filter, const TavoPathCheck& check, int32_t code) {
  const std::string problem = check.problem();
  if (problem.empty()) {
    return true;
  }
  filter.appendPipelineMessage(filter.filterLabel(), problem, code);
  filter.setErrorCondition(code);
  return false;
}

}  // namespace Velmora
