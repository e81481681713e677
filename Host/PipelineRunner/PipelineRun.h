#pragma once

#include <string>
#include <vector>

#include "VelmoraLib/Common/AbstractFilter.h"

namespace pipelinerunner {

// Reads the volume of inputFile as a run would, printing the reader's messages; false after a
// message when it cannot be read.
bool checkInputFile(const std::string& inputFile);

// Runs the filters in order on the volume of inputFile (empty without one): the voxel file
// reader's Preflight shapes one container and its execute reads the other in full. Then each
// filter in turn gets Preflight on the shaped container and execute on the read one, so that it
// sees what the filters before it wrote. Every message is printed; with verbose each filter's
// options are printed, under the keys a user types, before its checks. Returns false at the first
// negative error condition; the later filters do not run.
bool runFilters(const std::vector<Velmora::AbstractFilter::Pointer>& filters,
                const std::string& inputFile, bool verbose);

}  // namespace pipelinerunner
