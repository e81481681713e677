#include "Host/PipelineRunner/PluginLoading.h"

#include <QDir>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <iostream>

#include "Host/Corvane/FilterWidgetManager.h"
#include "Host/PluginApi/VelmoraPluginInterface.h"

namespace pipelinerunner {

namespace {

// The plug-in's filters are the names whose factory is new after its registration.
void registerPlugin(VelmoraPluginInterface* plugin, FilterPlugins* filters) {
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  std::map<std::string, IFilterWidgetFactory::Pointer> before;
  for (const std::string& filter : manager->filterNames()) {
    before[filter] = manager->getFactoryForFilter(filter);
  }
  plugin->registerWidgetFactories();
  const QString name = plugin->displayName();
  for (const std::string& filter : manager->filterNames()) {
    auto old = before.find(filter);
    if (old != before.end() && old->second == manager->getFactoryForFilter(filter)) {
      continue;
    }
    auto known = filters->find(filter);
    if (known != filters->end()) {
      std::cerr << "Filter '" << filter << "' of plug-in '" << known->second.toStdString()
                << "' is replaced by plug-in '" << name.toStdString() << "'" << std::endl;
    }
    (*filters)[filter] = name;
  }
}

}  // namespace

bool loadPlugins(const QString& folder, FilterPlugins* filters) {
  const QDir dir(folder);
  if (!dir.exists() || !dir.isReadable()) {
    std::cerr << "Cannot read the plug-in folder '" << folder.toStdString() << "'" << std::endl;
    return false;
  }
  for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
    const QString path = dir.absoluteFilePath(file);
    if (!QLibrary::isLibrary(path)) {
      continue;
    }
    QPluginLoader loader(path);
    if (!loader.load()) {
      std::cerr << "Cannot load plug-in '" << path.toStdString()
                << "': " << loader.errorString().toStdString() << std::endl;
      continue;
    }
    const QString iid = loader.metaData().value(QStringLiteral("IID")).toString();
    VelmoraPluginInterface* plugin = nullptr;
    if (iid == QStringLiteral(VelmoraPluginInterface_iid)) {
      plugin = qobject_cast<VelmoraPluginInterface*>(loader.instance());
    }
    if (plugin == nullptr) {
      std::cerr << "Cannot load plug-in '" << path.toStdString() << "': it does not implement "
                << VelmoraPluginInterface_iid << std::endl;
      loader.unload();
      continue;
    }
    registerPlugin(plugin, filters);
  }
  return true;
}

}  // namespace pipelinerunner
