#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "Host/PluginApi/IFilterWidgetFactory.h"
#include "VelmoraLib/Common/AbstractFilter.h"

class QFilterWidget;
class QObject;
class VelmoraPluginInterface;

namespace plugintest {

// The one application object of a test process, made on first use: tests are listed without it,
// and without a display it runs on the offscreen platform.
void ensureApplication();

// The build's plug-in folder, and the folder of the test-only plug-ins.
QString pluginDirectory();
QString testPluginDirectory();

// Path of lib<name>.so in folder.
QString pluginPath(const QString& folder, const QString& name);

// Loads lib<name>.so from folder and returns its plug-in object cast by the interface identifier;
// null with a GoogleTest failure naming the loader's reason. The library stays loaded.
VelmoraPluginInterface* loadPlugin(const QString& folder, const QString& name);

// The factory registered under filterName after plugin (loaded from folder) registered its
// factories; empty with a GoogleTest failure when either step fails.
IFilterWidgetFactory::Pointer registeredFactory(const QString& folder, const QString& plugin,
                                                const std::string& filterName);

// The start of a widget test: the factory registered under a filter's name, a new widget of it
// and a count of the widget's change announcements. A fixture derives from it and calls
// ASSERT_NO_FATAL_FAILURE(makeWidget(...)) in SetUp.
class RegisteredWidget {
 protected:
  void makeWidget(const QString& folder, const QString& plugin, const std::string& filterName);

  IFilterWidgetFactory::Pointer factory;
  std::unique_ptr<QFilterWidget> widget;
  int changes = 0;
};

// Deletes the widget's editors, as a widget without editors has them.
void removeEditors(QFilterWidget* widget);

// What the filter writes through writeFilterParameters, one "Key=value" text per call in call
// order (numbers in the C locale): two filters configured alike give equal lists.
std::vector<std::string> writtenParameters(const Velmora::AbstractFilter::Pointer& filter);

}  // namespace plugintest
