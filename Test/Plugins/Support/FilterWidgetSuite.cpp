// The checks every plug-in widget passes, written once: defaults and editors, meta-object,
// announcements, configured filters, saving, loading with and without editors, missing keys,
// clones and meta-casts.
#include "FilterWidgetSuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMetaMethod>

#include "VelmoraLib/DataContainers/DataContainer.h"

namespace plugintest {

namespace {

bool isText(const WidgetProperty& p) { return p.defaultValue.userType() == QMetaType::QString; }

// The property that is never saved, or null.
const WidgetProperty* neverSaved(const FilterWidgetCase& c) {
  // Returns the first match, so a case is expected to hold at most one such property. The pointer
  // refers into the case and is valid only as long as the case is.
  for (const WidgetProperty& p : c.properties) {
    if (p.loading == Loading::Never) {
      return &p;
    }
  }
  return nullptr;
}

}  // namespace

// GoogleTest finds this overload by the argument's namespace and prints the widget's class name in
// failure messages instead of the raw bytes of the case.
void PrintTo(const FilterWidgetCase& c, std::ostream* out) { *out << c.widget; }

// GoogleTest accepts only letters, digits and underscores here and needs each name to be unique
// within an instantiation, which filter class names satisfy.
std::string widgetCaseName(const ::testing::TestParamInfo<FilterWidgetCase>& info) {
  return info.param.filter;
}

void FilterWidgetTest::SetUp() {
  // A fatal failure inside makeWidget only returns from makeWidget. The wrapper turns it into a
  // return from SetUp as well, so that no test body runs with a null widget.
  ASSERT_NO_FATAL_FAILURE(makeWidget(pluginDirectory(), GetParam().plugin, GetParam().filter));
}

// Sets every member first and refreshes the editors in a second pass, so each editor is refreshed
// with all configured values already in place.
void FilterWidgetTest::configure(QFilterWidget* target) {
  for (const WidgetProperty& p : GetParam().properties) {
    target->setProperty(p.name, p.configured);
  }
  for (const WidgetProperty& p : GetParam().properties) {
    target->updateLineEdit(p.name);
  }
}

// Each test passes its own file name inside the fixture's temporary folder. The settings object
// must be destroyed before that folder, as QSettings may still write to its file on destruction; a
// local in the test body meets this.
std::unique_ptr<QSettings> FilterWidgetTest::settingsFile(const char* name) {
  return std::make_unique<QSettings>(QString::fromStdString(folder.file(name)),
                                     QSettings::IniFormat);
}

// Makes a fresh filter on each call, so the lines show the widget's values at that moment.
std::vector<std::string> FilterWidgetTest::configured(QFilterWidget* source) {
  return writtenParameters(source->makeConfiguredFilter());
}

TEST_P(FilterWidgetTest, StartsWithTheFiltersDefaults) {
  const FilterWidgetCase& c = GetParam();
  QStringList names;
  for (const WidgetProperty& p : c.properties) {
    names << p.name;
    EXPECT_EQ(p.defaultValue, widget->property(p.name)) << p.name;
    // One editor per property, named after it.
    if (p.loading == Loading::CheckBox) {
      EXPECT_NE(nullptr, widget->findChild<QCheckBox*>(p.name)) << p.name;
    } else {
      EXPECT_NE(nullptr, widget->findChild<QLineEdit*>(p.name)) << p.name;
    }
  }
  // Compares the order as well as the names, so the case must list its properties in the order the
  // widget reports them.
  EXPECT_EQ(names, widget->parameterNames());
  EXPECT_EQ(c.label, widget->title());
  EXPECT_EQ("Surface_Meshing", widget->filterGroup());
  EXPECT_EQ(c.writtenDefaults, configured(widget.get()));
  EXPECT_EQ(writtenParameters(factory->newFilter()), configured(widget.get()));
}

TEST_P(FilterWidgetTest, MetaObjectDeclaresPropertiesAndTextSlots) {
  const FilterWidgetCase& c = GetParam();
  const QMetaObject* meta = widget->metaObject();
  EXPECT_STREQ(c.widget, meta->className());
  // Compares addresses, so the widget must derive directly from QFilterWidget and share the host's
  // one meta-object for it.
  EXPECT_EQ(&QFilterWidget::staticMetaObject, meta->superClass());
  int slotCount = 0;
  // Starting at methodOffset leaves out the methods inherited from QFilterWidget and its bases.
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    EXPECT_NE(QMetaMethod::Signal, meta->method(i).methodType()) << "no signals of its own";
    slotCount += meta->method(i).methodType() == QMetaMethod::Slot ? 1 : 0;
  }
  // A text property's setter is a slot; any other setter is no method of the meta-object.
  int textCount = 0;
  for (const WidgetProperty& p : c.properties) {
    // Builds the signature as Qt stores it: a QString property called Label gives
    // "setLabel(QString)".
    const std::string setter = std::string("set") + p.name + "(" + p.defaultValue.typeName() + ")";
    if (!isText(p)) {
      EXPECT_EQ(-1, meta->indexOfMethod(setter.c_str())) << setter;
      continue;
    }
    ++textCount;
    // indexOfSlot also searches base classes. An index below methodOffset would be an inherited
    // slot and -1 a missing one; both fail here.
    EXPECT_GE(meta->indexOfSlot(setter.c_str()), meta->methodOffset()) << setter;
    // The text contains the property's own name, so a slot that writes to the wrong property is
    // noticed.
    const QString value = QStringLiteral("/slot/%1").arg(p.name);
    ASSERT_TRUE(QMetaObject::invokeMethod(widget.get(), ("set" + std::string(p.name)).c_str(),
                                          Q_ARG(QString, value)))
        << setter;
    EXPECT_EQ(value, widget->property(p.name).toString()) << setter;
  }
  // Each text property has been matched to a slot above, so equal counts mean that the widget
  // declares no further slots.
  EXPECT_EQ(textCount, slotCount);
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    EXPECT_TRUE(property.isReadable() && property.isWritable() && property.isStored() &&
                property.isDesignable() && property.isScriptable())
        << property.name();
  }
}

TEST_P(FilterWidgetTest, EveryPropertyWriteButTheArrayNameAnnounces) {
  for (const WidgetProperty& p : GetParam().properties) {
    const int before = changes;
    // setProperty returns true only for a declared property. A misspelt name would merely create a
    // dynamic property, which the read on the next line could not tell from a real one.
    ASSERT_TRUE(widget->setProperty(p.name, p.configured)) << p.name;
    EXPECT_EQ(p.configured, widget->property(p.name)) << p.name;
    // The counter runs on through the loop, so each write is measured against the value just
    // before it: exactly one announcement, or none for the array name.
    EXPECT_EQ(before + (p.loading == Loading::Never ? 0 : 1), changes) << p.name;
  }
}

TEST_P(FilterWidgetTest, ConfiguredFilterCarriesEveryValue) {
  configure(widget.get());
  EXPECT_EQ(GetParam().written, configured(widget.get()));
  const WidgetProperty* arrayName = neverSaved(GetParam());
  if (arrayName == nullptr) {
    return;
  }
  // The array name is no filter parameter: it shows in the filter's lookup message.
  const Velmora::AbstractFilter::Pointer filter = widget->makeConfiguredFilter();
  // The container is empty, so the array lookup in Preflight must fail, and its message has to
  // quote the configured name.
  const Velmora::DataContainer::Pointer container = Velmora::DataContainer::make();
  filter->setDataContainer(container.get());
  filter->Preflight();
  EXPECT_LT(filter->errorCondition(), 0);
  // The quotes make the search match the whole name and not a part of a longer one.
  const std::string quoted = "'" + arrayName->configured.toString().toStdString() + "'";
  bool named = false;
  for (const Velmora::PipelineMessage& message : filter->pipelineMessages()) {
    named = named || message.text().find(quoted) != std::string::npos;
  }
  EXPECT_TRUE(named) << quoted;
}

TEST_P(FilterWidgetTest, SaveWritesTheFilterNameAndEverySavedProperty) {
  const FilterWidgetCase& c = GetParam();
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("save.ini");
  // The keys must land in the group that the caller has opened, because childKeys below lists only
  // the current group.
  settings->beginGroup("1");
  widget->saveSettings(settings.get());
  QStringList expected = {"Filter_Name"};
  for (const WidgetProperty& p : c.properties) {
    if (p.loading != Loading::Never) {
      expected << p.name;
    }
  }
  // Both lists are sorted, as the order of childKeys need not follow the order of saving.
  expected.sort();
  QStringList keys = settings->childKeys();
  keys.sort();
  EXPECT_EQ(expected, keys);
  EXPECT_EQ(c.filter, settings->value("Filter_Name").toString());
  for (const WidgetProperty& p : c.properties) {
    if (p.loading != Loading::Never) {
      // Types are compared on the same object that took the values. Numbers and switches read back
      // from an INI file arrive as text.
      EXPECT_EQ(p.configured.userType(), settings->value(p.name).userType()) << p.name;
    }
  }
}

TEST_P(FilterWidgetTest, LoadWithEditorsRestoresEveryValue) {
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("load.ini");
  widget->saveSettings(settings.get());
  // Pending values have to reach the file before a second settings object opens it by name.
  settings->sync();
  QSettings reread(settings->fileName(), QSettings::IniFormat);
  std::unique_ptr<QFilterWidget> loaded(factory->newWidget());
  loaded->loadSettings(&reread);
  EXPECT_EQ(configured(widget.get()), configured(loaded.get()));
  if (const WidgetProperty* arrayName = neverSaved(GetParam())) {
    EXPECT_EQ(arrayName->defaultValue, loaded->property(arrayName->name)) << "never loaded";
  }
}

TEST_P(FilterWidgetTest, LoadWithoutEditorsRestoresOnlyThePaths) {
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("paths.ini");
  widget->saveSettings(settings.get());
  std::unique_ptr<QFilterWidget> loaded(factory->newWidget());
  // With its editors gone, the widget can only take values that loadSettings writes to the member
  // directly; all others must keep their defaults.
  removeEditors(loaded.get());
  loaded->loadSettings(settings.get());
  for (const WidgetProperty& p : GetParam().properties) {
    const QVariant& expected =
        p.loading == Loading::EditorAndMember ? p.configured : p.defaultValue;
    EXPECT_EQ(expected, loaded->property(p.name)) << p.name;
  }
}

TEST_P(FilterWidgetTest, MissingKeysUncheckBoxesAndEmptyPaths) {
  const FilterWidgetCase& c = GetParam();
  configure(widget.get());
  // Every box checked, so that unchecking shows.
  for (const WidgetProperty& p : c.properties) {
    if (p.loading == Loading::CheckBox) {
      // A configured value may be false, and an unchecked box could not show that loading cleared
      // it. updateLineEdit carries the value to the check box too.
      widget->setProperty(p.name, true);
      widget->updateLineEdit(p.name);
    }
  }
  const std::unique_ptr<QSettings> settings = settingsFile("missing.ini");
  settings->setValue("Filter_Name", c.filter);
  if (c.presentKey != nullptr) {
    settings->setValue(c.presentKey, c.presentValue);
  }
  widget->loadSettings(settings.get());
  for (const WidgetProperty& p : c.properties) {
    const QVariant value = widget->property(p.name);
    // The conversion to QString compares the texts; two plain char pointers would be compared by
    // address.
    if (c.presentKey != nullptr && QString(p.name) == c.presentKey) {
      EXPECT_EQ(c.presentValue, value) << p.name;
      continue;
    }
    switch (p.loading) {
      case Loading::CheckBox:
        // Box and member are checked separately, since the box has to pass its new state on to the
        // member.
        EXPECT_FALSE(widget->findChild<QCheckBox*>(p.name)->isChecked()) << p.name;
        EXPECT_FALSE(value.toBool()) << p.name;
        break;
      case Loading::EditorAndMember:
        EXPECT_EQ("", value.toString()) << p.name;
        break;
      case Loading::EditorOnly:
        // The emptied editor passes the empty text on: a text becomes empty, a number keeps its
        // value.
        EXPECT_EQ("", widget->findChild<QLineEdit*>(p.name)->text()) << p.name;
        EXPECT_EQ(isText(p) ? QVariant("") : p.configured, value) << p.name;
        break;
      case Loading::Never:
        // Loading never touches the array name, so it stays at the configured value and does not
        // return to the default.
        EXPECT_EQ(p.configured, value) << p.name;
        break;
    }
  }
}

TEST_P(FilterWidgetTest, CloneConfiguresTheSameFilter) {
  configure(widget.get());
  std::unique_ptr<QFilterWidget> clone(widget->cloneWidget());
  ASSERT_TRUE(clone);
  EXPECT_STREQ(GetParam().widget, clone->metaObject()->className());
  EXPECT_EQ(nullptr, clone->parent());
  EXPECT_EQ(configured(widget.get()), configured(clone.get()));
  if (const WidgetProperty* arrayName = neverSaved(GetParam())) {
    // The written parameters leave the array name out, so the comparison above would miss a clone
    // that lost it.
    EXPECT_EQ(arrayName->configured, clone->property(arrayName->name));
  }
}

TEST_P(FilterWidgetTest, MetaCastAnswersTheWidgetAndDefersToItsBase) {
  EXPECT_EQ(nullptr, widget->qt_metacast(nullptr));
  EXPECT_EQ(widget.get(), widget->qt_metacast(GetParam().widget));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QFilterWidget"));
  // Succeeds only if the cast passes unknown names up the chain of base classes.
  EXPECT_EQ(widget.get(), widget->qt_metacast("QWidget"));
  EXPECT_EQ(nullptr, widget->qt_metacast(GetParam().filter));
}

}  // namespace plugintest
