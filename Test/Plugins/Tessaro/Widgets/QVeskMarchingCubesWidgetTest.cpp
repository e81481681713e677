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

const QStringList Properties = {"VtkOutputFile",      "WriteSTLFile",     "StlOutputDirectory",
                                "StlFilePrefix",      "DeleteTempFiles",  "WriteBinaryVTKFiles",
                                "WriteConformalMesh", "GrainIdsArrayName"};

class QVeskMarchingCubesWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    factory = plugintest::registeredFactory(plugintest::pluginDirectory(), "Tessaro",
                                            "VeskMarchingCubes");
    ASSERT_TRUE(factory);
    widget.reset(factory->newWidget());
    ASSERT_TRUE(widget);
    QObject::connect(widget.get(), &QFilterWidget::parametersChanged, [this] { ++changes; });
  }

  // Every saved value changed from its default, and an array name of its own.
  void configure(QFilterWidget* target) {
    target->setProperty("VtkOutputFile", "/out/mesh.vtk");
    target->setProperty("WriteSTLFile", false);
    target->setProperty("StlOutputDirectory", "/out/stl dir");
    target->setProperty("StlFilePrefix", "run1_");
    target->setProperty("DeleteTempFiles", false);
    target->setProperty("WriteBinaryVTKFiles", true);
    target->setProperty("WriteConformalMesh", false);
    target->setProperty("GrainIdsArrayName", "Ids");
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

TEST_F(QVeskMarchingCubesWidgetTest, StartsWithTheFiltersDefaults) {
  EXPECT_EQ(Properties, widget->parameterNames());
  const std::vector<std::pair<const char*, QVariant>> defaults = {
      {"VtkOutputFile", QString()},      {"WriteSTLFile", true},
      {"StlOutputDirectory", QString()}, {"StlFilePrefix", QString()},
      {"DeleteTempFiles", true},         {"WriteBinaryVTKFiles", false},
      {"WriteConformalMesh", true},      {"GrainIdsArrayName", QString("GrainIds")}};
  for (const auto& [name, value] : defaults) {
    EXPECT_EQ(value.toString(), widget->property(name).toString()) << name;
  }
  EXPECT_EQ("Marching Cubes (Slice at a time)", widget->title());
  EXPECT_EQ("Surface_Meshing", widget->filterGroup());
  EXPECT_EQ(plugintest::writtenParameters(factory->newFilter()), configured(widget.get()));
}

TEST_F(QVeskMarchingCubesWidgetTest, MetaObjectDeclaresPropertiesAndTextSlots) {
  const QMetaObject* meta = widget->metaObject();
  EXPECT_STREQ("QVeskMarchingCubesWidget", meta->className());
  EXPECT_EQ(&QFilterWidget::staticMetaObject, meta->superClass());
  for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
    EXPECT_NE(QMetaMethod::Signal, meta->method(i).methodType()) << "no signals of its own";
  }
  for (const char* slot : {"setVtkOutputFile(QString)", "setStlOutputDirectory(QString)",
                           "setStlFilePrefix(QString)", "setGrainIdsArrayName(QString)"}) {
    EXPECT_GE(meta->indexOfSlot(slot), meta->methodOffset()) << slot;
  }
  for (const char* setter : {"setWriteSTLFile(bool)", "setDeleteTempFiles(bool)"}) {
    EXPECT_EQ(-1, meta->indexOfMethod(setter)) << setter;
  }
  for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    EXPECT_TRUE(property.isReadable() && property.isWritable() && property.isStored() &&
                property.isDesignable() && property.isScriptable())
        << property.name();
  }
  ASSERT_TRUE(QMetaObject::invokeMethod(widget.get(), "setStlFilePrefix", Q_ARG(QString, "p_")));
  EXPECT_EQ("p_", widget->property("StlFilePrefix").toString());
}

TEST_F(QVeskMarchingCubesWidgetTest, EveryPropertyWriteButTheArrayNameAnnounces) {
  const std::vector<std::pair<const char*, QVariant>> writes = {
      {"VtkOutputFile", QString("/a.vtk")},
      {"WriteSTLFile", false},
      {"StlOutputDirectory", QString("/d")},
      {"StlFilePrefix", QString("x")},
      {"DeleteTempFiles", false},
      {"WriteBinaryVTKFiles", true},
      {"WriteConformalMesh", false},
      {"GrainIdsArrayName", QString("Ids")}};
  for (const auto& [name, value] : writes) {
    const int before = changes;
    ASSERT_TRUE(widget->setProperty(name, value)) << name;
    EXPECT_EQ(value, widget->property(name)) << name;
    const int expected = QString(name) == "GrainIdsArrayName" ? 0 : 1;
    EXPECT_EQ(before + expected, changes) << name;
  }
}

TEST_F(QVeskMarchingCubesWidgetTest, ConfiguredFilterCarriesEveryValueAndTheArrayName) {
  configure(widget.get());
  const std::vector<std::string> expected = {"DeleteTempFiles=0",
                                             "WriteSTLFile=0",
                                             "StlOutputDirectory=/out/stl dir",
                                             "StlFilePrefix=run1_",
                                             "VtkOutputFile=/out/mesh.vtk",
                                             "WriteBinaryVTKFiles=1",
                                             "WriteConformalMesh=0"};
  EXPECT_EQ(expected, configured(widget.get()));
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

TEST_F(QVeskMarchingCubesWidgetTest, SaveWritesTheFilterNameAndAllButTheArrayName) {
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("save.ini");
  settings->beginGroup("1");
  widget->saveSettings(settings.get());
  QStringList keys = settings->childKeys();
  keys.sort();
  EXPECT_EQ(
      (QStringList{"DeleteTempFiles", "Filter_Name", "StlFilePrefix", "StlOutputDirectory",
                   "VtkOutputFile", "WriteBinaryVTKFiles", "WriteConformalMesh", "WriteSTLFile"}),
      keys);
  EXPECT_EQ("VeskMarchingCubes", settings->value("Filter_Name").toString());
  EXPECT_EQ(QMetaType::Bool, settings->value("WriteSTLFile").userType());
  EXPECT_EQ(QMetaType::QString, settings->value("VtkOutputFile").userType());
}

TEST_F(QVeskMarchingCubesWidgetTest, LoadWithEditorsRestoresEveryValue) {
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("load.ini");
  widget->saveSettings(settings.get());
  settings->sync();
  const QSettings reread(settings->fileName(), QSettings::IniFormat);
  std::unique_ptr<QFilterWidget> loaded(factory->newWidget());
  loaded->loadSettings(const_cast<QSettings*>(&reread));
  EXPECT_EQ(configured(widget.get()), configured(loaded.get()));
  EXPECT_EQ("GrainIds", loaded->property("GrainIdsArrayName").toString()) << "never loaded";
}

TEST_F(QVeskMarchingCubesWidgetTest, LoadWithoutEditorsRestoresOnlyThePaths) {
  configure(widget.get());
  const std::unique_ptr<QSettings> settings = settingsFile("paths.ini");
  widget->saveSettings(settings.get());
  std::unique_ptr<QFilterWidget> loaded(factory->newWidget());
  plugintest::removeEditors(loaded.get());
  loaded->loadSettings(settings.get());
  EXPECT_EQ("/out/mesh.vtk", loaded->property("VtkOutputFile").toString());
  EXPECT_EQ("/out/stl dir", loaded->property("StlOutputDirectory").toString());
  EXPECT_EQ("", loaded->property("StlFilePrefix").toString());
  EXPECT_TRUE(loaded->property("WriteSTLFile").toBool());
  EXPECT_FALSE(loaded->property("WriteBinaryVTKFiles").toBool());
}

TEST_F(QVeskMarchingCubesWidgetTest, MissingKeysUncheckBoxesAndEmptyPaths) {
  configure(widget.get());
  widget->setProperty("WriteBinaryVTKFiles", true);
  const std::unique_ptr<QSettings> settings = settingsFile("missing.ini");
  settings->setValue("Filter_Name", "VeskMarchingCubes");
  settings->setValue("StlFilePrefix", "kept_");
  widget->loadSettings(settings.get());
  for (const char* name :
       {"WriteSTLFile", "DeleteTempFiles", "WriteBinaryVTKFiles", "WriteConformalMesh"}) {
    EXPECT_FALSE(widget->findChild<QCheckBox*>(name)->isChecked()) << name;
    EXPECT_FALSE(widget->property(name).toBool()) << name;
  }
  EXPECT_EQ("", widget->property("VtkOutputFile").toString());
  EXPECT_EQ("", widget->property("StlOutputDirectory").toString());
  EXPECT_EQ("kept_", widget->property("StlFilePrefix").toString());
  EXPECT_EQ("Ids", widget->property("GrainIdsArrayName").toString());
}

TEST_F(QVeskMarchingCubesWidgetTest, CloneConfiguresTheSameFilter) {
  configure(widget.get());
  std::unique_ptr<QFilterWidget> clone(widget->cloneWidget());
  ASSERT_TRUE(clone);
  EXPECT_STREQ("QVeskMarchingCubesWidget", clone->metaObject()->className());
  EXPECT_EQ(nullptr, clone->parent());
  EXPECT_EQ(configured(widget.get()), configured(clone.get()));
  EXPECT_EQ("Ids", clone->property("GrainIdsArrayName").toString());
}

TEST_F(QVeskMarchingCubesWidgetTest, MetaCastAnswersTheWidgetAndDefersToItsBase) {
  EXPECT_EQ(nullptr, widget->qt_metacast(nullptr));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QVeskMarchingCubesWidget"));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QFilterWidget"));
  EXPECT_EQ(widget.get(), widget->qt_metacast("QWidget"));
  EXPECT_EQ(nullptr, widget->qt_metacast("VeskMarchingCubes"));
}

}  // namespace
