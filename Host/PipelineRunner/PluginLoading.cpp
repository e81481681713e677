#include "Host/PipelineRunner/PluginLoading.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <iostream>

#include "Host/Corvane/FilterWidgetManager.h"
#include "Host/PluginApi/VelmoraPluginInterface.h"

namespace pipelinerunner {

namespace {

// The plug-in's filters are the names whose factory is new after its registration.
void registerPlugin(VelmoraPluginInterface* plugin, const PluginOrigin& origin,
                    FilterPlugins* filters) {
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  std::map<std::string, IFilterWidgetFactory::Pointer> before;
  for (const std::string& filter : manager->filterNames()) {
    before[filter] = manager->getFactoryForFilter(filter);
  }
  plugin->registerWidgetFactories();
  for (const std::string& filter : manager->filterNames()) {
    auto old = before.find(filter);
    if (old != before.end() && old->second == manager->getFactoryForFilter(filter)) {
      continue;
    }
    auto known = filters->find(filter);
    if (known != filters->end()) {
      std::cerr << "Filter '" << filter << "' of plug-in '" << known->second.name.toStdString()
                << "' (" << known->second.libraryFile << ") is replaced by plug-in '"
                << origin.name.toStdString() << "' (" << origin.libraryFile << ")" << std::endl;
    }
    (*filters)[filter] = origin;
  }
}

}  // namespace

bool loadPlugins(const std::string& folder, FilterPlugins* filters) {
  // Qt opens a folder by its decoded name: bytes that do not decode and encode back would name
  // another folder.
  const QString name = QFile::decodeName(QByteArray::fromStdString(folder));
  if (QFile::encodeName(name).toStdString() != folder) {
    std::cerr << "Cannot read the plug-in folder '" << folder
              << "': Qt opens only paths that are text in the locale's encoding" << std::endl;
    return false;
  }
  const QDir dir(name);
  if (!dir.exists() || !dir.isReadable()) {
    std::cerr << "Cannot read the plug-in folder '" << folder << "'" << std::endl;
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
    registerPlugin(plugin, {plugin->displayName(), QFile::encodeName(path).toStdString()}, filters);
  }
  if (filters->empty()) {
    std::cerr << "No Velmora plug-in found in the plug-in folder '" << folder
              << "' (--plugins names the folder of the plug-in libraries)" << std::endl;
    return false;
  }
  return true;
}

}  // namespace pipelinerunner
