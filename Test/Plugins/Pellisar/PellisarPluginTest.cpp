#include <gtest/gtest.h>

#include <QFile>
#include <QJsonObject>
#include <QPluginLoader>
#include <QResource>

#include "Host/Corvane/FilterWidgetManager.h"
#include "PellisarFixtures.h"
#include "PluginTestSupport.h"
#include "Plugins/Shared/VelmoraPluginInterface.h"
#include "TestSupport.h"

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
  EXPECT_TRUE(html.contains("<p>Version: 1.0</p>"));
  EXPECT_TRUE(html.contains("Licence"));
  EXPECT_EQ(QResource::NoCompression, QResource(name).compressionAlgorithm());
  // Resource format 1 stores no modification times.
  EXPECT_FALSE(QResource(name).lastModified().isValid());
}

// The host's road: the console host loads the plug-in folder, configures the filter through its
// widget and runs it on the caller's thread.
TEST(PellisarThroughTheHost, SmoothsAMeshAndReportsAFailedRun) {
  testsupport::TemporaryDirectory dir;
  const Velmora::PellisarFixtures::MeshPaths paths = Velmora::PellisarFixtures::writeMesh(
      Velmora::PellisarFixtures::threeGrainMesh(6, 1.0, 0.1, 40.0), dir.path());
  const std::vector<std::string> arguments = {"MFESurfaceSmoothingFilter",
                                              "NodesFile=" + paths.nodes,
                                              "TrianglesFile=" + paths.triangles,
                                              "EdgesFile=" + paths.edges,
                                              "OutputNodesFile=" + dir.file("smoothed.txt"),
                                              "IterationSteps=10"};
  const testsupport::ProgramResult run = testsupport::runProgram(PIPELINE_RUNNER_PATH, arguments);
  EXPECT_EQ(0, run.exitStatus) << run.output;
  EXPECT_NE(std::string::npos,
            run.output.find("MFESurfaceSmoothingFilter: Status: Complete (code 0)\n"))
      << run.output;
  EXPECT_TRUE(testsupport::fileExists(dir.file("smoothed.txt")));
  EXPECT_TRUE(testsupport::fileExists(dir.file("smoothed_10.inp")));

  std::vector<std::string> missingEdges = arguments;
  missingEdges[3] = "EdgesFile=" + dir.file("absent.txt");
  const testsupport::ProgramResult failed =
      testsupport::runProgram(PIPELINE_RUNNER_PATH, missingEdges);
  EXPECT_EQ(1, failed.exitStatus) << failed.output;
  EXPECT_NE(std::string::npos,
            failed.output.find("Moving Finite Element Smoothing: Error: You have asked to Smooth "
                               "Triple Lines but have not provided an Edges file. (code -1)\n"))
      << failed.output;
  EXPECT_NE(std::string::npos,
            failed.output.find("MFESurfaceSmoothingFilter: Status: Complete (code 0)\n"));
}

}  // namespace
