#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QResource>

#include "Host/Corvane/FilterWidgetManager.h"
#include "PluginTestSupport.h"
#include "Plugins/Shared/VelmoraPluginInterface.h"

namespace {

class PellisarPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugintest::ensureApplication();
    path = plugintest::pluginPath(plugintest::pluginDirectory(), "Pellisar");
    plugin = plugintest::loadPlugin(plugintest::pluginDirectory(), "Pellisar");
    ASSERT_NE(nullptr, plugin);
    object = dynamic_cast<QObject*>(plugin);
    ASSERT_NE(nullptr, object);
  }

  QString path;
  VelmoraPluginInterface* plugin = nullptr;
  QObject* object = nullptr;
};

TEST_F(PellisarPluginTest, MetadataDisplayNameAndMetaObject) {
  const QJsonObject metaData = QPluginLoader(path).metaData();
  EXPECT_EQ(VelmoraPluginInterface_iid, metaData.value("IID").toString());
  EXPECT_EQ("Pellisar", metaData.value("className").toString());
  EXPECT_EQ("Pellisar", plugin->displayName());
  EXPECT_STREQ("Pellisar", object->metaObject()->className());
  EXPECT_EQ(&QObject::staticMetaObject, object->metaObject()->superClass());
  EXPECT_EQ(object->metaObject()->methodOffset(), object->metaObject()->methodCount());
  EXPECT_EQ(object->metaObject()->propertyOffset(), object->metaObject()->propertyCount());
  plugin->reservedOperation1(nullptr);
  plugin->reservedOperation2(object);
}

TEST_F(PellisarPluginTest, MetaCastAnswersTheClassTheInterfaceAndQObject) {
  void* interfacePart = static_cast<void*>(plugin);
  EXPECT_EQ(nullptr, object->qt_metacast(nullptr));
  EXPECT_EQ(static_cast<void*>(object), object->qt_metacast("Pellisar"));
  EXPECT_EQ(static_cast<void*>(object), object->qt_metacast("QObject"));
  EXPECT_EQ(interfacePart, object->qt_metacast("VelmoraPluginInterface"));
  EXPECT_EQ(interfacePart, object->qt_metacast(VelmoraPluginInterface_iid));
  EXPECT_NE(static_cast<void*>(object), interfacePart);
  EXPECT_EQ(nullptr, object->qt_metacast("Tessaro"));
}

TEST_F(PellisarPluginTest, InstanceIsGuarded) {
  QLibrary library(path);
  using InstanceFunction = QObject* (*)();
  const auto instance = reinterpret_cast<InstanceFunction>(library.resolve("qt_plugin_instance"));
  ASSERT_NE(nullptr, instance) << library.errorString().toStdString();
  QObject* first = instance();
  EXPECT_EQ(first, instance());
  delete first;
  QObject* renewed = instance();
  ASSERT_NE(nullptr, renewed);
  EXPECT_EQ(renewed, instance());
  EXPECT_NE(nullptr, qobject_cast<VelmoraPluginInterface*>(renewed));
}

TEST_F(PellisarPluginTest, RegistersOneFactoryForTheSmoothingFilter) {
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  manager->removeAll();
  plugin->registerWidgetFactories();
  EXPECT_EQ(std::vector<std::string>{"MFESurfaceSmoothingFilter"}, manager->filterNames());
  const IFilterWidgetFactory::Pointer factory =
      manager->getFactoryForFilter("MFESurfaceSmoothingFilter");
  ASSERT_TRUE(factory);
  EXPECT_EQ("Surface_Meshing", factory->filterGroup());
  EXPECT_EQ("Moving Finite Element Smoothing", factory->filterLabel());
  EXPECT_EQ("QFilterWidgetFactory<Widget>", factory->classTag());
  EXPECT_TRUE(factory->isKindOf("IFilterWidgetFactory"));
  EXPECT_EQ(2, factory.use_count()) << "the manager holds the only other reference";
  const Velmora::AbstractFilter::Pointer filter = factory->newFilter();
  ASSERT_TRUE(filter);
  EXPECT_EQ("MFESurfaceSmoothingFilter", filter->classTag());
  manager->removeAll();
}

TEST_F(PellisarPluginTest, HelpPageIsAnUncompressedResource) {
  const QString name = QStringLiteral(":/Surface_MeshingFilters/MFESurfaceSmoothingFilter.html");
  QFile file(name);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(html.contains("<title>Moving Finite Element Smoothing</title>"));
  EXPECT_TRUE(html.contains("Group: Surface_Meshing"));
  EXPECT_TRUE(html.contains("<h2>Parameters</h2>"));
  for (const char* label : {"Nodes File", "Edges File", "Triangles File", "Output Nodes File",
                            "Iteration Steps", "Apply Node Contraints", "Constrain Surface Nodes",
                            "Constrain Quad Points", "Smooth Triple Lines"}) {
    EXPECT_TRUE(html.contains(QStringLiteral("<td>%1</td>").arg(label))) << label;
  }
  EXPECT_TRUE(html.contains("Required arrays"));
  EXPECT_TRUE(html.contains("Licence"));
  EXPECT_EQ(QResource::NoCompression, QResource(name).compressionAlgorithm());
}

}  // namespace
