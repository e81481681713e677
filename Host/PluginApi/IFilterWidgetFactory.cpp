#include "Host/PluginApi/IFilterWidgetFactory.h"

#include <cstring>

IFilterWidgetFactory::IFilterWidgetFactory() = default;

IFilterWidgetFactory::~IFilterWidgetFactory() = default;

bool IFilterWidgetFactory::matchesClassTag(const char* name) {
  return name != nullptr && std::strcmp(name, "IFilterWidgetFactory") == 0;
}

std::string IFilterWidgetFactory::classTag() const { return "IFilterWidgetFactory"; }

bool IFilterWidgetFactory::isKindOf(const char* name) const { return matchesClassTag(name); }

QFilterWidget* IFilterWidgetFactory::newWidget() const { return nullptr; }

std::string IFilterWidgetFactory::filterGroup() const { return std::string(); }

std::string IFilterWidgetFactory::filterLabel() const { return std::string(); }

Velmora::AbstractFilter::Pointer IFilterWidgetFactory::newFilter() const {
  return Velmora::AbstractFilter::Pointer();
}
