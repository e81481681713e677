/*
 * Runs the shared FilterWidgetTest suite on one case, kMesher, which pairs the filter's properties
 * with a default, a changed value and a way of loading.
 */
#include <gtest/gtest.h>

#include "FilterWidgetSuite.h"

namespace {

using plugintest::FilterWidgetCase;
using plugintest::FilterWidgetTest;
using plugintest::Loading;

// The two lists of key=value lines mirror the rows: defaults in the first, changed values in the
// second, with bools as 0 or 1. They follow the filter's writing order, not the row order, and
// leave out GrainIdsArrayName, whose row is marked Never.
const FilterWidgetCase kMesher{
    "Tessaro",
    "VeskMarchingCubes",
    "QVeskMarchingCubesWidget",
    "Marching Cubes (Slice at a time)",
    {{"VtkOutputFile", QString(), QString("/out/mesh.vtk"), Loading::EditorAndMember},
     {"WriteSTLFile", true, false, Loading::CheckBox},
     {"StlOutputDirectory", QString(), QString("/out/stl dir"), Loading::EditorAndMember},
     {"StlFilePrefix", QString(), QString("run1_"), Loading::EditorOnly},
     {"DeleteTempFiles", true, false, Loading::CheckBox},
     {"WriteBinaryVTKFiles", false, true, Loading::CheckBox},
     {"WriteConformalMesh", true, false, Loading::CheckBox},
     {"GrainIdsArrayName", QString("GrainIds"), QString("Ids"), Loading::Never}},
    {"DeleteTempFiles=1", "WriteSTLFile=1", "StlOutputDirectory=", "StlFilePrefix=",
     "VtkOutputFile=", "WriteBinaryVTKFiles=0", "WriteConformalMesh=1"},
    {"DeleteTempFiles=0", "WriteSTLFile=0", "StlOutputDirectory=/out/stl dir",
     "StlFilePrefix=run1_", "VtkOutputFile=/out/mesh.vtk", "WriteBinaryVTKFiles=1",
     "WriteConformalMesh=0"},
    "StlFilePrefix",
    QString("kept_")};

INSTANTIATE_TEST_SUITE_P(Widget, FilterWidgetTest, testing::Values(kMesher),
                         plugintest::widgetCaseName);

}  // namespace
