#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <ostream>
#include <vector>

class QObject;
class VelmoraPluginInterface;

namespace plugintest {

// One widget factory a plug-in registers.
struct FactoryCase {
  const char* filter;  // registration key and the class tag of the filter it makes
  const char* label;
  const char* widget;  // class name of the widget it makes
};

// One help page of the plug-in's resources, ":/<group>Filters/<page>.html".
struct HelpPageCase {
  const char* page;
  const char* title;                // as it stands in the page, with HTML entities
  std::vector<const char*> labels;  // parameter labels, each in a cell of its own
};

// A plug-in module as the host sees it; each plug-in's test instantiates PluginModuleTest with
// its own case.
struct PluginModuleCase {
  const char* name;  // library lib<name>.so and class name
  const char* displayName;
  const char* group;                   // filter group of every factory and help page
  std::vector<FactoryCase> factories;  // in the manager's order of filter names
  std::vector<HelpPageCase> helpPages;
  std::vector<const char*> foreignClasses;  // class names the plug-in object must not answer to
};

void PrintTo(const PluginModuleCase& c, std::ostream* out);

// Loads the case's module from the build's plug-in folder before every test.
class PluginModuleTest : public ::testing::TestWithParam<PluginModuleCase> {
 protected:
  void SetUp() override;

  QString path;
  VelmoraPluginInterface* plugin = nullptr;
  QObject* object = nullptr;
};

// Test names that end in the plug-in's name.
std::string pluginCaseName(const ::testing::TestParamInfo<PluginModuleCase>& info);

}  // namespace plugintest
