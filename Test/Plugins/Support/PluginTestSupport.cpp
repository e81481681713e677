#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPluginLoader>
#include <cstdlib>

#include "Plugins/Shared/VelmoraPluginInterface.h"

namespace plugintest {

void ensureApplication() {
  if (QApplication::instance() != nullptr) {
    return;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // Lives until the process ends; argc and argv must outlive it.
  static int argc = 1;
  static char name[] = "velmora-plugin-test";
  static char* argv[] = {name, nullptr};
  static QApplication* application = new QApplication(argc, argv);
  (void)application;
}

QString pluginDirectory() { return QStringLiteral(VELMORA_PLUGIN_DIR); }

QString testPluginDirectory() { return QStringLiteral(VELMORA_TEST_PLUGIN_DIR); }

QString pluginPath(const QString& folder, const QString& name) {
  return folder + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

VelmoraPluginInterface* loadPlugin(const QString& folder, const QString& name) {
  ensureApplication();
  QPluginLoader loader(pluginPath(folder, name));
  QObject* instance = loader.instance();
  if (instance == nullptr) {
    ADD_FAILURE() << "cannot load " << loader.fileName().toStdString() << ": "
                  << loader.errorString().toStdString();
    return nullptr;
  }
  VelmoraPluginInterface* plugin = qobject_cast<VelmoraPluginInterface*>(instance);
  if (plugin == nullptr) {
    ADD_FAILURE() << loader.fileName().toStdString() << " is not a Velmora plug-in";
  }
  return plugin;
}

}  // namespace plugintest
