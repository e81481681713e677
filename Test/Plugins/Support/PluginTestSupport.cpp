#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPluginLoader>
#include <charconv>
#include <cstdlib>

#include "Host/Corvane/FilterWidgetManager.h"
#include "Host/Corvane/QFilterWidget.h"
#include "Host/PluginApi/VelmoraPluginInterface.h"

namespace plugintest {

namespace {

class TextParametersWriter : public Velmora::FilterParametersWriter {
 public:
  int32_t writeFloatValue(std::string key, float value) override {
    char buffer[32];
    // to_chars gives the shortest text that reads back as the same float, whatever the locale:
    // 0.25f becomes "0.25". It adds no terminating zero, so the end comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return add(key, std::string(buffer, result.ptr));
  }
  int32_t writeIntegerValue(std::string key, int32_t value) override {
    return add(key, std::to_string(value));
  }
  int32_t writeTextValue(std::string key, std::string value) override { return add(key, value); }

  std::vector<std::string> lines;

 private:
  int32_t add(const std::string& key, const std::string& value) {
    lines.push_back(key + "=" + value);
    return 0;
  }
};

}  // namespace

void ensureApplication() {
  if (QApplication::instance() != nullptr) {
    return;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
    // Has to happen before the QApplication is constructed, since Qt chooses its platform there.
    // An empty display variable counts as unset.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
  // Lives until the process ends, after every test; argc and argv must outlive it.
  static int argc = 1;
  static char name[] = "velmora-plugin-test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  std::atexit([] { delete QApplication::instance(); });
}

QString pluginDirectory() { return QStringLiteral(VELMORA_PLUGIN_DIR); }

QString testPluginDirectory() { return QStringLiteral(VELMORA_TEST_PLUGIN_DIR); }

QString pluginPath(const QString& folder, const QString& name) {
  return folder + QStringLiteral("/lib") + name + QStringLiteral(".so");
}

VelmoraPluginInterface* loadPlugin(const QString& folder, const QString& name) {
  ensureApplication();
  // Destroying the loader does not unload the library, so the returned instance outlives this
  // function.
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

IFilterWidgetFactory::Pointer registeredFactory(const QString& folder, const QString& plugin,
                                                const std::string& filterName) {
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  // Registering again would replace the plug-in's existing factories, so it is skipped when the
  // name is known.
  if (!manager->getFactoryForFilter(filterName)) {
    if (VelmoraPluginInterface* loaded = loadPlugin(folder, plugin)) {
      loaded->registerWidgetFactories();
    }
  }
  IFilterWidgetFactory::Pointer factory = manager->getFactoryForFilter(filterName);
  if (!factory) {
    ADD_FAILURE() << plugin.toStdString() << " registered no factory for " << filterName;
  }
  return factory;
}

void RegisteredWidget::makeWidget(const QString& folder, const QString& plugin,
                                  const std::string& filterName) {
  factory = registeredFactory(folder, plugin, filterName);
  // ASSERT macros need a void function, so results go into members and callers check for a fatal
  // failure.
  ASSERT_TRUE(factory);
  widget.reset(factory->newWidget());
  ASSERT_TRUE(widget);
  // Connected after construction, so announcements from the constructor are not counted.
  QObject::connect(widget.get(), &QFilterWidget::parametersChanged, [this] { ++changes; });
}

void removeEditors(QFilterWidget* widget) {
  // findChildren returns a separate list, so deleting the children does not disturb the iteration.
  qDeleteAll(widget->findChildren<QLineEdit*>());
  qDeleteAll(widget->findChildren<QCheckBox*>());
}

std::vector<std::string> writtenParameters(const Velmora::AbstractFilter::Pointer& filter) {
  TextParametersWriter writer;
  // A null filter yields an empty list.
  if (filter) {
    filter->writeFilterParameters(&writer);
  }
  return writer.lines;
}

}  // namespace plugintest
