#pragma once

#include <boost/shared_ptr.hpp>
#include <map>
#include <string>
#include <vector>

#include "Host/PluginApi/IFilterWidgetFactory.h"

// The process-wide registry of filter widget factories, keyed by the filter's class name. The
// factories' code lives in the plug-ins, which are never unloaded while the registry holds them.
class FilterWidgetManager {
 public:
  using Pointer = boost::shared_ptr<FilterWidgetManager>;

  // The one manager of the process; never empty.
  static Pointer Instance();

  // Keeps its own reference; a repeated name replaces the earlier factory, an empty one is refused.
  void addFilterWidgetFactory(const std::string& name,
                              const IFilterWidgetFactory::Pointer& factory);
  // The factory registered under name, or the empty pointer.
  IFilterWidgetFactory::Pointer getFactoryForFilter(const std::string& name) const;
  // Registered class names in ascending byte order.
  std::vector<std::string> filterNames() const;
  void removeAll();

 private:
  FilterWidgetManager();

  std::map<std::string, IFilterWidgetFactory::Pointer> m_Factories;
};
