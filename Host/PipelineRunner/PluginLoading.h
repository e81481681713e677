#pragma once

#include <QString>
#include <map>
#include <string>

namespace pipelinerunner {

// Where a filter came from: the display name of the plug-in that registered it and its library.
struct PluginOrigin {
  QString name;
  std::string libraryFile;
};

// Filter class name -> the plug-in that registered it.
using FilterPlugins = std::map<std::string, PluginOrigin>;

// Loads every library of folder as a plug-in and lets it register its widget factories. A library
// that fails to load or is no Velmora plug-in is named on standard error with the reason, and
// the others still load; a filter registered again is named with both libraries. False, after a
// message naming the folder, when the folder cannot be read or no plug-in in it registers a
// filter.
bool loadPlugins(const std::string& folder, FilterPlugins* filters);

}  // namespace pipelinerunner
