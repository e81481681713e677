// The checks every plug-in module passes, written once: the loader's metadata, the plug-in
// object's meta-object and casts, the guarded instance function, the factory registration and
// the help pages in the module's resources.
#include "PluginModuleSuite.h"

#include <QFile>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QResource>
#include <string>

#include "Host/Corvane/FilterWidgetManager.h"
#include "Host/PluginApi/VelmoraPluginInterface.h"
#include "PluginTestSupport.h"

namespace plugintest {

void PrintTo(const PluginModuleCase& c, std::ostream* out) { *out << c.name; }

std::string pluginCaseName(const ::testing::TestParamInfo<PluginModuleCase>& info) {
  return info.param.name;
}

// The application must exist before the module is loaded. The interface is no QObject itself, so
// the dynamic_cast crosses from one base of the plug-in object to the other. The fixture does not
// own the object and must not delete it, as Qt hands out the same instance to every loader of this
// path.
void PluginModuleTest::SetUp() {
  ensureApplication();
  path = pluginPath(pluginDirectory(), GetParam().name);
  plugin = loadPlugin(pluginDirectory(), GetParam().name);
  ASSERT_NE(nullptr, plugin);
  object = dynamic_cast<QObject*>(plugin);
  ASSERT_NE(nullptr, object);
}

TEST_P(PluginModuleTest, MetadataNamesTheInterfaceAndTheClass) {
  // metaData reads the JSON embedded in the library and needs no plug-in instance.
  const QJsonObject metaData = QPluginLoader(path).metaData();
  EXPECT_EQ(VelmoraPluginInterface_iid, metaData.value("IID").toString());
  EXPECT_EQ(GetParam().name, metaData.value("className").toString());
  EXPECT_TRUE(QString(VelmoraPluginInterface_iid).endsWith(".VelmoraPluginInterface/1.0"));
}

TEST_P(PluginModuleTest, DisplayNameAndMetaObject) {
  EXPECT_EQ(GetParam().displayName, plugin->displayName());
  EXPECT_STREQ(GetParam().name, object->metaObject()->className());
  EXPECT_EQ(&QObject::staticMetaObject, object->metaObject()->superClass());
  // An offset equal to the count means that the class adds no methods, and likewise no properties,
  // to those of QObject.
  EXPECT_EQ(object->metaObject()->methodOffset(), object->metaObject()->methodCount());
  EXPECT_EQ(object->metaObject()->propertyOffset(), object->metaObject()->propertyCount());
  plugin->reservedOperation1(nullptr);
  plugin->reservedOperation2(object);
}

TEST_P(PluginModuleTest, MetaCastAnswersTheClassTheInterfaceAndQObject) {
  // Keeps the address of the interface part. qt_metacast returns an untyped pointer, so a cast to
  // the interface has to answer this address and not that of the whole object.
  void* interfacePart = static_cast<void*>(plugin);
  EXPECT_EQ(nullptr, object->qt_metacast(nullptr));
  EXPECT_EQ(static_cast<void*>(object), object->qt_metacast(GetParam().name));
  EXPECT_EQ(static_cast<void*>(object), object->qt_metacast("QObject"));
  EXPECT_EQ(interfacePart, object->qt_metacast("VelmoraPluginInterface"));
  // qobject_cast to an interface asks by this identifier, so it must lead to the same part as the
  // class name does.
  EXPECT_EQ(interfacePart, object->qt_metacast(VelmoraPluginInterface_iid));
  // The interface is the second base: its part does not start where the object does.
  EXPECT_NE(static_cast<void*>(object), interfacePart);
  EXPECT_EQ(nullptr, object->qt_metacast("QFilterWidget"));
  for (const char* foreign : GetParam().foreignClasses) {
    EXPECT_EQ(nullptr, object->qt_metacast(foreign)) << foreign;
  }
}

TEST_P(PluginModuleTest, InstanceIsGuarded) {
  QLibrary library(path);
  using InstanceFunction = QObject* (*)();
  const auto instance = reinterpret_cast<InstanceFunction>(library.resolve("qt_plugin_instance"));
  ASSERT_NE(nullptr, instance) << library.errorString().toStdString();
  QObject* first = instance();
  EXPECT_EQ(first, instance());
  // This is also the object behind the fixture's plugin and object pointers, so neither may be
  // used from here on.
  delete first;
  QObject* renewed = instance();
  // The new object may reuse the freed address, so it is not compared with the first one; only its
  // presence and its stability over calls count.
  ASSERT_NE(nullptr, renewed);
  EXPECT_EQ(renewed, instance());
  EXPECT_NE(nullptr, qobject_cast<VelmoraPluginInterface*>(renewed));
}

TEST_P(PluginModuleTest, RegistersOneFactoryPerFilter) {
  const PluginModuleCase& c = GetParam();
  ASSERT_FALSE(c.factories.empty());
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  // The manager is shared by the whole process, so factories left by earlier tests would spoil the
  // exact list of names expected below.
  manager->removeAll();
  plugin->registerWidgetFactories();
  std::vector<std::string> names;
  for (const FactoryCase& f : c.factories) {
    names.push_back(f.filter);
  }
  EXPECT_EQ(names, manager->filterNames());
  std::vector<IFilterWidgetFactory::Pointer> first;
  for (const FactoryCase& f : c.factories) {
    IFilterWidgetFactory::Pointer factory = manager->getFactoryForFilter(f.filter);
    ASSERT_TRUE(factory) << f.filter;
    EXPECT_EQ(c.group, factory->filterGroup()) << f.filter;
    EXPECT_EQ(f.label, factory->filterLabel()) << f.filter;
    EXPECT_EQ("QFilterWidgetFactory<Widget>", factory->classTag()) << f.filter;
    EXPECT_TRUE(factory->isKindOf("IFilterWidgetFactory")) << f.filter;
    const std::string ownTag = std::string("QFilterWidgetFactory<") + f.widget + ">";
    EXPECT_FALSE(factory->isKindOf(ownTag.c_str())) << f.filter;
    // One reference is the local variable and the other the manager's. A third would mean that
    // something else keeps the factory alive.
    EXPECT_EQ(2, factory.use_count()) << "the manager holds the only other reference";
    const Velmora::AbstractFilter::Pointer filter = factory->newFilter();
    ASSERT_TRUE(filter) << f.filter;
    EXPECT_EQ(f.filter, filter->classTag());
    // Holding the old factories keeps their addresses in use. Otherwise a replacement could be
    // allocated at a freed address and look like the same factory in the comparison below.
    first.push_back(std::move(factory));
  }
  // A second registration replaces each factory under the same name.
  plugin->registerWidgetFactories();
  EXPECT_EQ(names, manager->filterNames());
  for (size_t i = 0; i < c.factories.size(); ++i) {
    EXPECT_NE(first[i], manager->getFactoryForFilter(c.factories[i].filter))
        << c.factories[i].filter;
  }
  // Leaves the shared manager empty, so that later tests register what they need afresh.
  manager->removeAll();
}

TEST_P(PluginModuleTest, HelpPagesAreUncompressedResources) {
  const PluginModuleCase& c = GetParam();
  ASSERT_FALSE(c.helpPages.empty());
  for (const HelpPageCase& p : c.helpPages) {
    const QString name = QStringLiteral(":/%1Filters/%2.html").arg(c.group, p.page);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << p.page;
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains(QStringLiteral("<title>%1</title>").arg(p.title))) << p.page;
    EXPECT_TRUE(html.contains(QStringLiteral("Group: %1").arg(c.group))) << p.page;
    EXPECT_TRUE(html.contains("<h2>Parameters</h2>")) << p.page;
    for (const char* label : p.labels) {
      // The label must fill its table cell completely; a mention elsewhere in the page does not
      // count.
      EXPECT_TRUE(html.contains(QStringLiteral("<td>%1</td>").arg(label))) << p.page << label;
    }
    EXPECT_TRUE(html.contains("Required arrays")) << p.page;
    EXPECT_TRUE(html.contains("<p>Version: 1.0</p>")) << p.page;
    EXPECT_TRUE(html.contains("Licence")) << p.page;
    // Asks QResource because QFile delivers the content already unpacked and would hide any
    // compression.
    EXPECT_EQ(QResource::NoCompression, QResource(name).compressionAlgorithm()) << p.page;
    // Resource format 1 stores no modification times.
    EXPECT_FALSE(QResource(name).lastModified().isValid()) << p.page;
  }
}

}  // namespace plugintest
