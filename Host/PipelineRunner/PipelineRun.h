#pragma once

#include <string>
#include <vector>

#include "VelmoraLib/Common/AbstractFilter.h"

namespace pipelinerunner {

// Runs the filters in order on one data container: read from inputFile by the voxel file reader
// when it is not empty, else empty. Every filter is preflighted before any runs (the reader's
// Preflight shapes the arrays they check), then the reader and the filters execute. Every
// message is printed; with verbose each filter's options are printed before its checks. Returns
// false at the first negative error condition; the later filters do not run.
bool runFilters(const std::vector<Velmora::AbstractFilter::Pointer>& filters,
                const std::string& inputFile, bool verbose);

}  // namespace pipelinerunner
