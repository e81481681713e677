#pragma once

#include <QString>
#include <map>
#include <string>

namespace pipelinerunner {

// Filter class name -> display name of the plug-in that registered it.
using FilterPlugins = std::map<std::string, QString>;

// Loads every library of folder as a plug-in and lets it register its widget factories. A library
// that fails to load or is no Velmora plug-in is named on standard error with the reason, and
// the others still load. False only when the folder cannot be read.
bool loadPlugins(const QString& folder, FilterPlugins* filters);

}  // namespace pipelinerunner
