// The three widgets of the Vorlund plug-in, each described once in a table and put through the
// same checks: defaults, meta-object, announcements, configured filters, saving, loading with and
// without editors, missing keys, clones and meta-casts.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSettings>
#include <memory>

#include "Host/Corvane/QFilterWidget.h"
#include "PluginTestSupport.h"
#include "TestSupport.h"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace {

using Values = std::vector<std::pair<const char*, QVariant>>;

struct WidgetCase {
  const char* filter;  // class name and registration key
  const char* widget;
  const char* label;
  QStringList properties;
  Values defaults;
  Values configured;                 // every value changed from its default
  std::vector<std::string> written;  // what a filter of the configured values writes
  QStringList textSlots;
  QStringList paths;     // loaded into editor and member
  QStringList editOnly;  // loaded into the editor only
  QStringList switches;  // loaded into the check box
  const char* unsaved;   // the array name, or null
};

void PrintTo(const WidgetCase& c, std::ostream* out) { *out << c.widget; }

const WidgetCase kMesher{
    "ZarnSurfaceMeshing2Filter",
    "QZarnSurfaceMeshing2FilterWidget",
    "Marching Cubes (Volume at a time)",
    {"OutputNodesFile", "OutputEdgesFile", "OutputTrianglesFile", "XStep", "YStep", "ZStep",
     "GrainIdsArrayName"},
    {{"OutputNodesFile", QString()},
     {"OutputEdgesFile", QString()},
     {"OutputTrianglesFile", QString()},
     {"XStep", 1.0f},
     {"YStep", 1.0f},
     {"ZStep", 1.0f},
     {"GrainIdsArrayName", QString("GrainIds")}},
    {{"OutputNodesFile", QString("/out/nodes.txt")},
     {"OutputEdgesFile", QString("/out/edge files/edges.txt")},
     {"OutputTrianglesFile", QString("/out/triangles.txt")},
     {"XStep", 0.5f},
     {"YStep", 0.25f},
     {"ZStep", -2.0f},
     {"GrainIdsArrayName", QString("Ids")}},
    {"OutputNodesFile=/out/nodes.txt", "OutputEdgesFile=/out/edge files/edges.txt",
     "OutputTrianglesFile=/out/triangles.txt", "XStep=0.5", "YStep=0.25", "ZStep=-2"},
    {"setOutputNodesFile(QString)", "setOutputEdgesFile(QString)",
     "setOutputTrianglesFile(QString)", "setGrainIdsArrayName(QString)"},
    {"OutputNodesFile", "OutputEdgesFile", "OutputTrianglesFile"},
    {"XStep", "YStep", "ZStep"},
    {},
    "GrainIdsArrayName"};

const WidgetCase kVtk{
    "ZarnNodesTrianglesToVtk",
    "QZarnNodesTrianglesToVtkWidget",
    "Zarn Nodes&Triangles To Vtk",
    {"NodesFile", "TrianglesFile", "OutputVtkFile", "WriteBinaryFile", "WriteConformalMesh"},
    {{"NodesFile", QString()},
     {"TrianglesFile", QString()},
     {"OutputVtkFile", QString()},
     {"WriteBinaryFile", false},
     {"WriteConformalMesh", true}},
    {{"NodesFile", QString("/in/nodes.txt")},
     {"TrianglesFile", QString("/in/triangles.txt")},
     {"OutputVtkFile", QString("/out/mesh.vtk")},
     {"WriteBinaryFile", true},
     {"WriteConformalMesh", false}},
    {"NodesFile=/in/nodes.txt", "TrianglesFile=/in/triangles.txt", "OutputVtkFile=/out/mesh.vtk",
     "WriteBinaryFile=1", "WriteConformalMesh=0"},
    {"setNodesFile(QString)", "setTrianglesFile(QString)", "setOutputVtkFile(QString)"},
    {"NodesFile", "TrianglesFile", "OutputVtkFile"},
    {},
    {"WriteBinaryFile", "WriteConformalMesh"},
    nullptr};

const WidgetCase kStl{"ZarnNodesTrianglesToStl",
                      "QZarnNodesTrianglesToStlWidget",
                      "Zarn Nodes&Triangles To STL",
                      {"NodesFile", "TrianglesFile", "OutputStlDirectory", "OutputStlPrefix"},
                      {{"NodesFile", QString()},
                       {"TrianglesFile", QString()},
                       {"OutputStlDirectory", QString()},
                       {"OutputStlPrefix", QString()}},
                      {{"NodesFile", QString("/in/nodes.txt")},
                       {"TrianglesFile", QString("/in/triangles.txt")},
                       {"OutputStlDirectory", QString("/out/stl dir")},
                       {"OutputStlPrefix", QString("grain_")}},
                      {"NodesFile=/in/nodes.txt", "TrianglesFile=/in/triangles.txt",
                       "OutputStlDirectory=/out/stl dir", "OutputStlPrefix=grain_"},
                      {"setNodesFile(QString)", "setTrianglesFile(QString)",
                       "setOutputStlDirectory(QString)", "setOutputStlPrefix(QString)"},
                      {"NodesFile", "TrianglesFile", "OutputStlDirectory"},
                      {"OutputStlPrefix"},
                      {},
                      nullptr};

class VorlundWidgetTest : public ::testing::TestWithParam<WidgetCase> {
 protected:
  void SetUp() override {
    factory =
        plugintest::registeredFactory(plugintest::pluginDirectory(), "Vorlund", GetParam().filter);
    ASSERT_TRUE(factory);
    widget.reset(factory->newWidget());
    ASSERT_TRUE(widget);
    QObject::connect(widget.get(), &QFilterWidget::parametersChanged, [this] { ++changes; });
  }

  void configure(QFilterWidget* target) {
    for (const auto& [name, value] : GetParam().configured) {
      target->setProperty(name, value);
    }
    for (const QString& name : GetParam().properties) {
      target->updateLineEdit(name);
    }
  }

  std::unique_ptr<QSettings> settingsFile(const char* name) {
    return std::make_unique<QSettings>(QString::fromStdString(folder.file(name)),
                                       QSettings::IniFormat);
  }

  std::vector<std::string> configured(QFilterWidget* source) {
    return plugintest::writtenParameters(source->makeConfiguredFilter());
  }

  IFilterWidgetFactory::Pointer factory;
  std::unique_ptr<QFilterWidget> widget;
  int changes = 0;
  testsupport::TemporaryDirectory folder;
};

TEST_P(VorlundWidgetTest, StartsWithTheFiltersDefaults) {
  const WidgetCase& c = GetParam();
  EXPECT_EQ(c.properties, widget->parameterNames());
  for (const auto& [name, value] : c.defaults) {
    EXPECT_EQ(value, widget->property(name)) << name;
  }
  EXPECT_EQ(c.label, widget->title());
  EXPECT_EQ("Surface_Meshing", widget->filterGroup());
  EXPECT_EQ(plugintest::writtenParameters(factory->newFilter()), configured(widget.get()));
}

TEST_P(VorlundWidgetTest, MetaObjectDeclaresPropertiesAndTextSlots) {
  const WidgetCase& c = GetParam();
  const QMetaObject* meta = widget->metaObject();
  EXPECT_STREQ(c.widget, meta->className());
  EXPECT_EQ(&QFilterWidget::staticMetaObject, meta->superClass());
  int slotCount = 0;
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    EXPECT_NE(QMetaMethod::Signal, meta->method(i).methodType()) << "no signals of its own";
    slotCount += meta->method(i).methodType() == QMetaMethod::Slot ? 1 : 0;
  }
  EXPECT_EQ(c.textSlots.size(), slotCount);
  for (const QString& slot : c.textSlots) {
    EXPECT_GE(meta->indexOfSlot(slot.toLatin1().constData()), meta->methodOffset())
        << slot.toStdString();
  }
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    EXPECT_TRUE(property.isReadable() && property.isWritable() && property.isStored() &&
                property.isDesignable() && property.isScriptable())
        << property.name();
  }
  ASSERT_TRUE(
      QMetaObject::invokeMethod(widget.get(), "setTrianglesFile", Q_ARG(QString, "/t.txt")) ||
      QMetaObject::invokeMethod(widget.get(), "setOutputTrianglesFile", Q_ARG(QString, "/t.txt")));
}

TEST_P(VorlundWidgetTest, EveryPropertyWriteButTheArrayNameAnnounces) {
  for (const auto& [name, value] : GetParam().configured) {
    const int before = changes;
    ASSERT_TRUE(widget->setProperty(name, value)) << name;
    EXPECT_EQ(value, widget->property(name)) << name;
    const bool silent = GetParam().unsaved != nullptr && QString(name) == GetParam().unsaved;
    EXPECT_EQ(before + (silent ? 0 : 1), changes) << name;
  }
}

TEST_P(VorlundWidgetTest, ConfiguredFilterCarriesEveryValue) {
  configure(widget.get());
  EXPECT_EQ(GetParam().written, configured(widget.get()));
  if (GetParam().unsaved == nullptr) {
    return;
  }
  // The array name is no filter parameter: it shows in the filter's lookup message.
  const Velmora::AbstractFilter::Pointer filter = widget->makeConfiguredFilter();
  const Velmora::DataContainer::Pointer container = Velmora::DataContainer::make();
  filter->setDataContainer(container.get());
  filter->Preflight();
  EXPECT_LT(filter->errorCondition(), 0);
  bool named = false;
  for (const Velmora::PipelineMessage& message : filter->pipelineMessages()) {
    named = named || message.text().find("'Ids'") != std::string::npos;
  }
  EXPECT_TRUE(named);
}

TEST_P(VorlundWidgetTest, SaveWritesTheFilterNameAndEverySavedProperty) {
  const WidgetCase& c = GetParam();
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("save.ini");
  settings->beginGroup("1");
  widget->saveSettings(settings.get());
  QStringList expected = c.properties;
  expected.removeAll(c.unsaved);
  expected.append("Filter_Name");
  expected.sort();
  QStringList keys = settings->childKeys();
  keys.sort();
  EXPECT_EQ(expected, keys);
  EXPECT_EQ(c.filter, settings->value("Filter_Name").toString());
  for (const auto& [name, value] : c.configured) {
    if (c.unsaved == nullptr || QString(name) != c.unsaved) {
      EXPECT_EQ(value.userType(), settings->value(name).userType()) << name;
    }
  }
}

TEST_P(VorlundWidgetTest, LoadWithEditorsRestoresEveryValue) {
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("load.ini");
  widget->saveSettings(settings.get());
  settings->sync();
  const QSettings reread(settings->fileName(), QSettings::IniFormat);
  std::unique_ptr<QFilterWidget> loaded(factory->newWidget());
  loaded->loadSettings(const_cast<QSettings*>(&reread));
  EXPECT_EQ(configured(widget.get()), configured(loaded.get()));
  if (GetParam().unsaved != nullptr) {
    EXPECT_EQ("GrainIds", loaded->property(GetParam().unsaved).toString()) << "never loaded";
  }
}

TEST_P(VorlundWidgetTest, LoadWithoutEditorsRestoresOnlyThePaths) {
  const WidgetCase& c = GetParam();
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("paths.ini");
  widget->saveSettings(settings.get());
  std::unique_ptr<QFilterWidget> loaded(factory->newWidget());
  plugintest::removeEditors(loaded.get());
  loaded->loadSettings(settings.get());
  for (size_t i = 0; i < c.configured.size(); ++i) {
    const char* name = c.configured[i].first;
    const QVariant& expected =
        c.paths.contains(name) ? c.configured[i].second : c.defaults[i].second;
    EXPECT_EQ(expected, loaded->property(name)) << name;
  }
}

TEST_P(VorlundWidgetTest, MissingKeysUncheckBoxesAndEmptyPaths) {
  const WidgetCase& c = GetParam();
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("missing.ini");
  settings->setValue("Filter_Name", c.filter);
  widget->loadSettings(settings.get());
  for (const QString& name : c.switches) {
    EXPECT_FALSE(widget->findChild<QCheckBox*>(name)->isChecked()) << name.toStdString();
    EXPECT_FALSE(widget->property(name.toLatin1().constData()).toBool()) << name.toStdString();
  }
  for (const QString& name : c.paths) {
    EXPECT_EQ("", widget->property(name.toLatin1().constData()).toString()) << name.toStdString();
  }
  // A missing key empties an editor-only value's editor, which passes the empty text on: a text
  // becomes empty, a number keeps its value.
  for (const QString& name : c.editOnly) {
    EXPECT_EQ("", widget->findChild<QLineEdit*>(name)->text()) << name.toStdString();
    for (const auto& [configuredName, value] : c.configured) {
      if (QString(configuredName) == name) {
        const QVariant expected = value.userType() == QMetaType::QString ? QVariant("") : value;
        EXPECT_EQ(expected, widget->property(configuredName)) << configuredName;
      }
    }
  }
}

TEST_P(VorlundWidgetTest, CloneConfiguresTheSameFilter) {
  configure(widget.get());
  std::unique_ptr<QFilterWidget> clone(widget->cloneWidget());
  ASSERT_TRUE(clone);
  EXPECT_STREQ(GetParam().widget, clone->metaObject()->className());
  EXPECT_EQ(nullptr, clone->parent());
  EXPECT_EQ(configured(widget.get()), configured(clone.get()));
  if (GetParam().unsaved != nullptr) {
    EXPECT_EQ("Ids", clone->property(GetParam().unsaved).toString());
  }
}

TEST_P(VorlundWidgetTest, MetaCastAnswersTheWidgetAndDefersToItsBase) {
  EXPECT_EQ(nullptr, widget->qt_metacast(nullptr));
  EXPECT_EQ(widget.get(), widget->qt_metacast(GetParam().widget));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QFilterWidget"));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QWidget"));
  EXPECT_EQ(nullptr, widget->qt_metacast(GetParam().filter));
}

INSTANTIATE_TEST_SUITE_P(Widgets, VorlundWidgetTest, testing::Values(kMesher, kVtk, kStl),
                         [](const testing::TestParamInfo<WidgetCase>& info) {
                           return std::string(info.param.filter);
                         });

}  // namespace
