#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QResource>

#include "Host/Corvane/FilterWidgetManager.h"
#include "PluginTestSupport.h"
#include "Plugins/Shared/VelmoraPluginInterface.h"
#include "SyntheticPolycrystal.h"
#include "TestSupport.h"
#include "VoxelFile/VoxelFileWriter.h"

namespace {

class VorlundPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plugintest::ensureApplication();
    path = plugintest::pluginPath(plugintest::pluginDirectory(), "Vorlund");
    plugin = plugintest::loadPlugin(plugintest::pluginDirectory(), "Vorlund");
    ASSERT_NE(nullptr, plugin);
    object = dynamic_cast<QObject*>(plugin);
    ASSERT_NE(nullptr, object);
  }

  QString path;
  VelmoraPluginInterface* plugin = nullptr;
  QObject* object = nullptr;
};

TEST_F(VorlundPluginTest, MetadataDisplayNameAndMetaObject) {
  const QJsonObject metaData = QPluginLoader(path).metaData();
  EXPECT_EQ(VelmoraPluginInterface_iid, metaData.value("IID").toString());
  EXPECT_EQ("Vorlund", metaData.value("className").toString());
  EXPECT_EQ("Vorlund", plugin->displayName());
  EXPECT_STREQ("Vorlund", object->metaObject()->className());
  EXPECT_EQ(&QObject::staticMetaObject, object->metaObject()->superClass());
  EXPECT_EQ(object->metaObject()->methodOffset(), object->metaObject()->methodCount());
  EXPECT_EQ(object->metaObject()->propertyOffset(), object->metaObject()->propertyCount());
  plugin->reservedOperation1(nullptr);
  plugin->reservedOperation2(object);
}

TEST_F(VorlundPluginTest, MetaCastAnswersTheClassTheInterfaceAndQObject) {
  void* interfacePart = static_cast<void*>(plugin);
  EXPECT_EQ(nullptr, object->qt_metacast(nullptr));
  EXPECT_EQ(static_cast<void*>(object), object->qt_metacast("Vorlund"));
  EXPECT_EQ(static_cast<void*>(object), object->qt_metacast("QObject"));
  EXPECT_EQ(interfacePart, object->qt_metacast("VelmoraPluginInterface"));
  EXPECT_EQ(interfacePart, object->qt_metacast(VelmoraPluginInterface_iid));
  EXPECT_NE(static_cast<void*>(object), interfacePart);
  EXPECT_EQ(nullptr, object->qt_metacast("Tessaro"));
}

TEST_F(VorlundPluginTest, InstanceIsGuarded) {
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

TEST_F(VorlundPluginTest, RegistersTheMesherAndBothConverters) {
  const FilterWidgetManager::Pointer manager = FilterWidgetManager::Instance();
  manager->removeAll();
  plugin->registerWidgetFactories();
  EXPECT_EQ((std::vector<std::string>{"ZarnNodesTrianglesToStl", "ZarnNodesTrianglesToVtk",
                                      "ZarnSurfaceMeshing2Filter"}),
            manager->filterNames());
  const std::pair<const char*, const char*> labels[] = {
      {"ZarnSurfaceMeshing2Filter", "Marching Cubes (Volume at a time)"},
      {"ZarnNodesTrianglesToVtk", "Zarn Nodes&Triangles To Vtk"},
      {"ZarnNodesTrianglesToStl", "Zarn Nodes&Triangles To STL"}};
  for (const auto& [name, label] : labels) {
    const IFilterWidgetFactory::Pointer factory = manager->getFactoryForFilter(name);
    ASSERT_TRUE(factory) << name;
    EXPECT_EQ("Surface_Meshing", factory->filterGroup()) << name;
    EXPECT_EQ(label, factory->filterLabel()) << name;
    EXPECT_EQ("QFilterWidgetFactory<Widget>", factory->classTag());
    EXPECT_TRUE(factory->isKindOf("IFilterWidgetFactory"));
    EXPECT_EQ(2, factory.use_count()) << "the manager holds the only other reference";
    const Velmora::AbstractFilter::Pointer filter = factory->newFilter();
    ASSERT_TRUE(filter);
    EXPECT_EQ(name, filter->classTag());
  }
  manager->removeAll();
}

TEST_F(VorlundPluginTest, HelpPagesAreUncompressedResources) {
  const std::pair<const char*, std::vector<const char*>> pages[] = {
      {"ZarnSurfaceMeshing2Filter",
       {"Output Nodes File", "Output Edges File", "Output Triangles File", "X Step", "Y Step",
        "Z Step"}},
      {"ZarnNodesTrianglesToVtk",
       {"Nodes File", "Triangles File", "Output VTK File", "Binary VTK File", "Conformal Mesh"}},
      {"ZarnNodesTrianglesToStl",
       {"Nodes File", "Triangles File", "Output STL Directory", "Output STL File Prefix"}}};
  for (const auto& [page, labels] : pages) {
    const QString name = QStringLiteral(":/Surface_MeshingFilters/%1.html").arg(page);
    QFile file(name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page;
    const QString html = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(html.contains("<title>")) << page;
    EXPECT_TRUE(html.contains("Group: Surface_Meshing")) << page;
    EXPECT_TRUE(html.contains("<h2>Parameters</h2>")) << page;
    for (const char* label : labels) {
      EXPECT_TRUE(html.contains(QStringLiteral("<td>%1</td>").arg(label))) << page << label;
    }
    EXPECT_TRUE(html.contains("Required arrays")) << page;
    EXPECT_TRUE(html.contains("<p>Version: ")) << page;
    EXPECT_TRUE(html.contains("Licence")) << page;
    EXPECT_EQ(QResource::NoCompression, QResource(name).compressionAlgorithm()) << page;
    // Resource format 1 stores no modification times.
    EXPECT_FALSE(QResource(name).lastModified().isValid()) << page;
  }
}

// The host's road: the console host reads a wrapped voxel volume, meshes it through the
// mesher's widget and converts the three files to VTK PolyData and per-grain STL.
TEST(VorlundThroughTheHost, MeshesAVolumeAndConvertsTheMesh) {
  testsupport::TemporaryDirectory dir;
  Velmora::SyntheticPolycrystalOptions options;
  options.size = 12;
  options.grains = 10;
  options.wrapper = true;
  const std::string voxels = dir.file("sample.h5voxel");
  ASSERT_GE(
      Velmora::VoxelFileWriter::writeFile(voxels, *Velmora::SyntheticPolycrystal::build(options)),
      0);
  const std::string nodes = dir.file("mesh/nodes.txt");
  const std::string triangles = dir.file("mesh/triangles.txt");
  const std::vector<std::vector<std::string>> runs = {
      {"--input", voxels, "ZarnSurfaceMeshing2Filter", "OutputNodesFile=" + nodes,
       "OutputEdgesFile=" + dir.file("mesh/edges.txt"), "OutputTrianglesFile=" + triangles,
       "XStep=0.25", "YStep=0.25", "ZStep=0.25"},
      {"ZarnNodesTrianglesToVtk", "NodesFile=" + nodes, "TrianglesFile=" + triangles,
       "OutputVtkFile=" + dir.file("mesh.vtk"), "WriteBinaryFile=1"},
      {"ZarnNodesTrianglesToStl", "NodesFile=" + nodes, "TrianglesFile=" + triangles,
       "OutputStlDirectory=" + dir.file("stl"), "OutputStlPrefix=grain_"}};
  const char* const completes[] = {"ZarnSurfaceMeshing2Filter: Status: Complete (code 0)\n",
                                   "ZarnNodesTrianglesToVtk: Status: Complete (code 0)\n",
                                   "ZarnNodesTrianglesToStl: Status: Complete (code 0)\n"};
  for (size_t i = 0; i < runs.size(); ++i) {
    const testsupport::ProgramResult run = testsupport::runProgram(PIPELINE_RUNNER_PATH, runs[i]);
    EXPECT_EQ(0, run.exitStatus) << run.output;
    EXPECT_NE(std::string::npos, run.output.find(completes[i])) << run.output;
  }
  EXPECT_TRUE(testsupport::fileExists(dir.file("mesh.vtk")));
  EXPECT_TRUE(testsupport::fileExists(dir.file("stl/grain_-1.stl")));
  EXPECT_TRUE(testsupport::fileExists(dir.file("stl/grain_10.stl")));

  // A triangles path that names a folder fails the mesher's run and the host's.
  std::vector<std::string> failing = runs[0];
  failing[5] = "OutputTrianglesFile=" + dir.path();
  const testsupport::ProgramResult failed = testsupport::runProgram(PIPELINE_RUNNER_PATH, failing);
  EXPECT_EQ(1, failed.exitStatus) << failed.output;
  EXPECT_NE(std::string::npos, failed.output.find("Cannot create the output triangles file"))
      << failed.output;
  EXPECT_EQ(std::string::npos, failed.output.find(completes[0])) << failed.output;
}

}  // namespace
