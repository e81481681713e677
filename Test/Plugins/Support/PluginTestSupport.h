#pragma once

#include <QString>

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

}  // namespace plugintest
