#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QMetaMethod>
#include <QSettings>
#include <memory>

#include "Host/Corvane/QFilterWidget.h"
#include "PluginTestSupport.h"
#include "TestSupport.h"

namespace {

const QStringList Properties = {
    "NodesFile",        "EdgesFile",       "TrianglesFile",         "OutputNodesFile",
    "IterationSteps",   "NodeConstraints", "ConstrainSurfaceNodes", "ConstrainQuadPoints",
    "SmoothTripleLines"};

class QMFESurfaceSmoothingFilterWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory = plugintest::registeredFactory(plugintest::pluginDirectory(), "Pellisar",
                                            "MFESurfaceSmoothingFilter");
    ASSERT_TRUE(factory);
    widget.reset(factory->newWidget());
    ASSERT_TRUE(widget);
    QObject::connect(widget.get(), &QFilterWidget::parametersChanged, [this] { ++changes; });
  }

  // Every value changed from its default.
  void configure(QFilterWidget* target) {
    target->setProperty("NodesFile", "/mesh/nodes.txt");
    target->setProperty("EdgesFile", "/mesh/edges.txt");
    target->setProperty("TrianglesFile", "/mesh/triangles.txt");
    target->setProperty("OutputNodesFile", "/out/smoothed nodes.txt");
    target->setProperty("IterationSteps", 25);
    target->setProperty("NodeConstraints", false);
    target->setProperty("ConstrainSurfaceNodes", false);
    target->setProperty("ConstrainQuadPoints", false);
    target->setProperty("SmoothTripleLines", false);
    for (const QString& name : Properties) {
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

TEST_F(QMFESurfaceSmoothingFilterWidgetTest, StartsWithTheFiltersDefaults) {
  EXPECT_EQ(Properties, widget->parameterNames());
  EXPECT_EQ("Moving Finite Element Smoothing", widget->title());
  EXPECT_EQ("Surface_Meshing", widget->filterGroup());
  EXPECT_EQ(
      (std::vector<std::string>{"NodesFile=", "TrianglesFile=", "EdgesFile=", "OutputNodesFile=",
                                "IterationSteps=0", "ConstrainNodes=1", "ConstrainSurfaceNodes=1",
                                "ConstrainQuadPoints=1", "SmoothTripleLines=1"}),
      configured(widget.get()));
  EXPECT_EQ(plugintest::writtenParameters(factory->newFilter()), configured(widget.get()));
  EXPECT_NE(nullptr, widget->findChild<QLineEdit*>("IterationSteps"));
  EXPECT_NE(nullptr, widget->findChild<QCheckBox*>("NodeConstraints"));
}

TEST_F(QMFESurfaceSmoothingFilterWidgetTest, MetaObjectDeclaresPropertiesAndPathSlots) {
  const QMetaObject* meta = widget->metaObject();
  EXPECT_STREQ("QMFESurfaceSmoothingFilterWidget", meta->className());
  EXPECT_EQ(&QFilterWidget::staticMetaObject, meta->superClass());
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    EXPECT_NE(QMetaMethod::Signal, meta->method(i).methodType()) << "no signals of its own";
  }
  for (const char* slot : {"setNodesFile(QString)", "setEdgesFile(QString)",
                           "setTrianglesFile(QString)", "setOutputNodesFile(QString)"}) {
    EXPECT_GE(meta->indexOfSlot(slot), meta->methodOffset()) << slot;
  }
  for (const char* setter : {"setIterationSteps(int)", "setNodeConstraints(bool)"}) {
    EXPECT_EQ(-1, meta->indexOfMethod(setter)) << setter;
  }
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    EXPECT_TRUE(property.isReadable() && property.isWritable() && property.isStored() &&
                property.isDesignable() && property.isScriptable())
        << property.name();
  }
}

TEST_F(QMFESurfaceSmoothingFilterWidgetTest, EveryPropertyWriteAnnounces) {
  const std::vector<std::pair<const char*, QVariant>> writes = {
      {"NodesFile", QString("/n.txt")},
      {"EdgesFile", QString("/e.txt")},
      {"TrianglesFile", QString("/t.txt")},
      {"OutputNodesFile", QString("/o.txt")},
      {"IterationSteps", 3},
      {"NodeConstraints", false},
      {"ConstrainSurfaceNodes", false},
      {"ConstrainQuadPoints", false},
      {"SmoothTripleLines", false}};
  for (const auto& [name, value] : writes) {
    const int before = changes;
    ASSERT_TRUE(widget->setProperty(name, value)) << name;
    EXPECT_EQ(value, widget->property(name)) << name;
    EXPECT_EQ(before + 1, changes) << name;
  }
  ASSERT_TRUE(QMetaObject::invokeMethod(widget.get(), "setEdgesFile", Q_ARG(QString, "/x.txt")));
  EXPECT_EQ("/x.txt", widget->property("EdgesFile").toString());
}

TEST_F(QMFESurfaceSmoothingFilterWidgetTest, ConfiguredFilterCarriesEveryValue) {
  configure(widget.get());
  EXPECT_EQ((std::vector<std::string>{
                "NodesFile=/mesh/nodes.txt", "TrianglesFile=/mesh/triangles.txt",
                "EdgesFile=/mesh/edges.txt", "OutputNodesFile=/out/smoothed nodes.txt",
                "IterationSteps=25", "ConstrainNodes=0", "ConstrainSurfaceNodes=0",
                "ConstrainQuadPoints=0", "SmoothTripleLines=0"}),
            configured(widget.get()));
}

TEST_F(QMFESurfaceSmoothingFilterWidgetTest, SaveWritesTheFilterNameAndEveryProperty) {
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("save.ini");
  settings->beginGroup("1");
  widget->saveSettings(settings.get());
  QStringList keys = settings->childKeys();
  keys.sort();
  QStringList expected = Properties;
  expected << "Filter_Name";
  expected.sort();
  EXPECT_EQ(expected, keys);
  EXPECT_EQ("MFESurfaceSmoothingFilter", settings->value("Filter_Name").toString());
  EXPECT_EQ(QMetaType::Int, settings->value("IterationSteps").userType());
  EXPECT_EQ(QMetaType::Bool, settings->value("NodeConstraints").userType());
  EXPECT_EQ(QMetaType::QString, settings->value("NodesFile").userType());
}

TEST_F(QMFESurfaceSmoothingFilterWidgetTest, LoadWithEditorsRestoresEveryValue) {
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("load.ini");
  widget->saveSettings(settings.get());
  settings->sync();
  QSettings reread(settings->fileName(), QSettings::IniFormat);
  std::unique_ptr<QFilterWidget> loaded(factory->newWidget());
  loaded->loadSettings(&reread);
  EXPECT_EQ(configured(widget.get()), configured(loaded.get()));
}

TEST_F(QMFESurfaceSmoothingFilterWidgetTest, LoadWithoutEditorsRestoresOnlyThePaths) {
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("paths.ini");
  widget->saveSettings(settings.get());
  std::unique_ptr<QFilterWidget> loaded(factory->newWidget());
  plugintest::removeEditors(loaded.get());
  loaded->loadSettings(settings.get());
  EXPECT_EQ("/mesh/nodes.txt", loaded->property("NodesFile").toString());
  EXPECT_EQ("/out/smoothed nodes.txt", loaded->property("OutputNodesFile").toString());
  EXPECT_EQ(0, loaded->property("IterationSteps").toInt());
  EXPECT_TRUE(loaded->property("SmoothTripleLines").toBool());
}

TEST_F(QMFESurfaceSmoothingFilterWidgetTest, MissingKeysUncheckBoxesAndEmptyPaths) {
  configure(widget.get());
  widget->setProperty("NodeConstraints", true);
  widget->updateLineEdit("NodeConstraints");
  const std::unique_ptr<QSettings> settings = settingsFile("missing.ini");
  settings->setValue("Filter_Name", "MFESurfaceSmoothingFilter");
  settings->setValue("IterationSteps", 7);
  widget->loadSettings(settings.get());
  for (const char* name :
       {"NodeConstraints", "ConstrainSurfaceNodes", "ConstrainQuadPoints", "SmoothTripleLines"}) {
    EXPECT_FALSE(widget->findChild<QCheckBox*>(name)->isChecked()) << name;
    EXPECT_FALSE(widget->property(name).toBool()) << name;
  }
  for (const char* name : {"NodesFile", "EdgesFile", "TrianglesFile", "OutputNodesFile"}) {
    EXPECT_EQ("", widget->property(name).toString()) << name;
  }
  EXPECT_EQ(7, widget->property("IterationSteps").toInt());
}

TEST_F(QMFESurfaceSmoothingFilterWidgetTest, CloneConfiguresTheSameFilter) {
  configure(widget.get());
  std::unique_ptr<QFilterWidget> clone(widget->cloneWidget());
  ASSERT_TRUE(clone);
  EXPECT_STREQ("QMFESurfaceSmoothingFilterWidget", clone->metaObject()->className());
  EXPECT_EQ(nullptr, clone->parent());
  EXPECT_EQ(configured(widget.get()), configured(clone.get()));
}

TEST_F(QMFESurfaceSmoothingFilterWidgetTest, MetaCastAnswersTheWidgetAndDefersToItsBase) {
  EXPECT_EQ(nullptr, widget->qt_metacast(nullptr));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QMFESurfaceSmoothingFilterWidget"));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QFilterWidget"));
  EXPECT_EQ(nullptr, widget->qt_metacast("MFESurfaceSmoothingFilter"));
}

}  // namespace
