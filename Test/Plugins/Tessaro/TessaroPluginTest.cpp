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

class TessaroPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugintest::ensureApplication();
    path = plugintest::pluginPath(plugintest::pluginDirectory(), "Tessaro");
    plugin = plugintest::loadPlugin(plugintest::pluginDirectory(), "Tessaro");
    ASSERT_NE(nullptr, plugin);
    object = dynamic_cast<QObject*>(plugin);
    ASSERT_NE(nullptr, object);
  }

  QString path;
  VelmoraPluginInterface* plugin = nullptr;
  QObject* object = nullptr;
};

TEST_F(TessaroPluginTest, MetadataNamesTheInterfaceAndTheClass) {
  const QJsonObject metaData = QPluginLoader(path).metaData();
  EXPECT_EQ(VelmoraPluginInterface_iid, metaData.value("IID").toString());
  EXPECT_EQ("Tessaro", metaData.value("className").toString());
  EXPECT_TRUE(QString(VelmoraPluginInterface_iid).endsWith(".VelmoraPluginInterface/1.0"));
}

TEST_F(TessaroPluginTest, DisplayNameAndMetaObject) {
  EXPECT_EQ("Surface Meshing Debug", plugin->displayName());
  EXPECT_STREQ("Tessaro", object->metaObject()->className());
  EXPECT_EQ(&QObject::staticMetaObject, object->metaObject()->superClass());
  EXPECT_EQ(object->metaObject()->methodOffset(), object->metaObject()->methodCount());
  EXPECT_EQ(object->metaObject()->propertyOffset(), object->metaObject()->propertyCount());
  plugin->reservedOperation1(nullptr);
  plugin->reservedOperation2(object);
}

TEST_F(TessaroPluginTest, MetaCastAnswersTheClassTheInterfaceAndQObject) {
  void* interfacePart = static_cast<void*>(plugin);
  EXPECT_EQ(nullptr, object->qt_metacast(nullptr));
  EXPECT_EQ(static_cast<void*>(object), object->qt_metacast("Tessaro"));
  EXPECT_EQ(static_cast<void*>(object), object->qt_metacast("QObject"));
  EXPECT_EQ(interfacePart, object->qt_metacast("VelmoraPluginInterface"));
  EXPECT_EQ(interfacePart, object->qt_metacast(VelmoraPluginInterface_iid));
  // The interface is the second base: its part does not start where the object does.
  EXPECT_NE(static_cast<void*>(object), interfacePart);
  EXPECT_EQ(nullptr, object->qt_metacast("Vorlund"));
  EXPECT_EQ(nullptr, object->qt_metacast("QFilterWidget"));
}

TEST_F(TessaroPluginTest, InstanceIsGuarded) {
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

TEST_F(TessaroPluginTest, RegistersOneFactoryForTheMesher) {
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  manager->removeAll();
  plugin->registerWidgetFactories();
  EXPECT_EQ(std::vector<std::string>{"VeskMarchingCubes"}, manager->filterNames());
  const IFilterWidgetFactory::Pointer factory = manager->getFactoryForFilter("VeskMarchingCubes");
  ASSERT_TRUE(factory);
  EXPECT_EQ("Surface_Meshing", factory->filterGroup());
  EXPECT_EQ("Marching Cubes (Slice at a time)", factory->filterLabel());
  EXPECT_EQ("QFilterWidgetFactory<Widget>", factory->classTag());
  EXPECT_TRUE(factory->isKindOf("IFilterWidgetFactory"));
  EXPECT_FALSE(factory->isKindOf("QFilterWidgetFactory<QVeskMarchingCubesWidget>"));
  EXPECT_EQ(2, factory.use_count()) << "the manager holds the only other reference";
  // A second registration replaces the factory under the same name.
  plugin->registerWidgetFactories();
  EXPECT_EQ(1u, manager->filterNames().size());
  EXPECT_NE(factory, manager->getFactoryForFilter("VeskMarchingCubes"));
  manager->removeAll();
}

TEST_F(TessaroPluginTest, HelpPagesAreUncompressedResources) {
  for (const char* page : {"VeskMarchingCubes", "SMVtkPolyDataWriter"}) {
    const QString name = QStringLiteral(":/Surface_MeshingFilters/%1.html").arg(page);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains("<title>")) << page;
    EXPECT_TRUE(html.contains("Group: Surface_Meshing")) << page;
    EXPECT_TRUE(html.contains("<h2>Parameters</h2>")) << page;
    EXPECT_TRUE(html.contains("Required arrays")) << page;
    EXPECT_TRUE(html.contains("<p>Version: ")) << page;
    EXPECT_TRUE(html.contains("Licence")) << page;
    EXPECT_EQ(QResource::NoCompression, QResource(name).compressionAlgorithm()) << page;
    // Resource format 1 stores no modification times.
    EXPECT_FALSE(QResource(name).lastModified().isValid()) << page;
  }
}

}  // namespace
