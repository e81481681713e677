/*
 * Stores widget factories in a map by name, for later lookup or listing through one shared
 * instance. The map has no lock, so calls from several threads need ordering by the callers.
 */
#include "Host/Corvane/FilterWidgetManager.h"

FilterWidgetManager::FilterWidgetManager() = default;

FilterWidgetManager::Pointer FilterWidgetManager::Instance() {
  // Built on the first call; the language runs this initialisation once even if threads race to
  // it.
  static const Pointer instance(new FilterWidgetManager());
  return instance;
}

void FilterWidgetManager::addFilterWidgetFactory(const std::string& name,
                                                 const IFilterWidgetFactory::Pointer& factory) {
  if (factory) {
    m_Factories[name] = factory;
  }
}

IFilterWidgetFactory::Pointer FilterWidgetManager::getFactoryForFilter(
    const std::string& name) const {
  auto found = m_Factories.find(name);
  return found != m_Factories.end() ? found->second : IFilterWidgetFactory::Pointer();
}

std::vector<std::string> FilterWidgetManager::filterNames() const {
  std::vector<std::string> names;
  names.reserve(m_Factories.size());
  for (const auto& entry : m_Factories) {
    names.push_back(entry.first);
  }
  return names;
}

void FilterWidgetManager::removeAll() { m_Factories.clear(); }
