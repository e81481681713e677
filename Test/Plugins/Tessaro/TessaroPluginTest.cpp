/*
 * Runs the shared PluginModuleTest suite on one case, kTessaro, which holds the names expected
 * from the plugin.
 */
#include <gtest/gtest.h>

#include "PluginModuleSuite.h"

namespace {

using plugintest::PluginModuleCase;
using plugintest::PluginModuleTest;

// Two filters are expected but one widget, as the writer has no widget entry. The first filter's
// labels follow its declared parameter order, so a change there is needed here too.
const PluginModuleCase kTessaro{
    "Tessaro",
    "Surface Meshing Debug",
    "Surface_Meshing",
    {{"VeskMarchingCubes", "Marching Cubes (Slice at a time)", "QVeskMarchingCubesWidget"}},
    {{"VeskMarchingCubes",
      "Marching Cubes (Slice at a time)",
      {"Vtk PolyData Output File", "Write STL Files", "STL Output Directory", "STL Output Prefix",
       "Delete Temp Files", "Write Binary Vtk File", "Write Conformal Mesh"}},
     {"SMVtkPolyDataWriter",
      "Write VTK PolyData File",
      {"Nodes File", "Triangles File", "Output Vtk File", "Write Binary Vtk File",
       "Write Conformal Mesh"}}},
    {"Vorlund", "Pellisar"}};

INSTANTIATE_TEST_SUITE_P(Plugin, PluginModuleTest, testing::Values(kTessaro),
                         plugintest::pluginCaseName);

}  // namespace
