#pragma once

#include <gtest/gtest.h>

#include <QSettings>
#include <QVariant>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Host/Corvane/QFilterWidget.h"
#include "PluginTestSupport.h"
#include "TestSupport.h"

namespace plugintest {

// How a widget's loadSettings brings a saved property back.
enum class Loading {
  EditorAndMember,  // a path: into editor and member, so also into a widget without editors
  EditorOnly,       // into the editor, which passes it on to the member
  CheckBox,         // a switch, through its check box
  Never,            // the grain-id array name: copied, but never saved, loaded or announced
};

struct WidgetProperty {
  const char* name;
  QVariant defaultValue;
  QVariant configured;  // changed from the default
  Loading loading;
};

// One plug-in widget described once; each plug-in's test instantiates FilterWidgetTest with its
// widgets' cases.
struct FilterWidgetCase {
  const char* plugin;
  const char* filter;  // class name and registration key
  const char* widget;
  const char* label;
  std::vector<WidgetProperty> properties;    // in declaration order
  std::vector<std::string> writtenDefaults;  // what the filter of a new widget writes
  std::vector<std::string> written;          // what the filter of the configured values writes
  // A key that settings otherwise empty do hold, and its value (none when null).
  const char* presentKey = nullptr;
  QVariant presentValue = QVariant();
};

void PrintTo(const FilterWidgetCase& c, std::ostream* out);

// A new widget from the plug-in's registered factory, and a count of its change announcements.
class FilterWidgetTest : public ::testing::TestWithParam<FilterWidgetCase>,
                         protected RegisteredWidget {
 protected:
  void SetUp() override;

  // Every property set to its configured value, and shown in its editor.
  void configure(QFilterWidget* target);
  std::unique_ptr<QSettings> settingsFile(const char* name);
  std::vector<std::string> configured(QFilterWidget* source);

  testsupport::TemporaryDirectory folder;
};

// Test names that end in the filter's name.
std::string widgetCaseName(const ::testing::TestParamInfo<FilterWidgetCase>& info);

}  // namespace plugintest
