// The three widgets of the Vorlund plug-in, each described once and put through the checks every
// plug-in widget passes.
#include <gtest/gtest.h>

#include "FilterWidgetSuite.h"

namespace {

using plugintest::FilterWidgetCase;
using plugintest::FilterWidgetTest;
using plugintest::Loading;

// Each row gives a property, its default, a changed value and how loading a value shows up. The
// two lists after the rows are the arguments expected for the defaults and for the changed values.
// Floats appear in short form there, 1.0f as "1" and -2.0f as "-2". GrainIdsArrayName is marked
// Never and is missing from both lists, and the edges path has a space that must survive.
const FilterWidgetCase kMesher{
    "Vorlund",
    "ZarnSurfaceMeshing2Filter",
    "QZarnSurfaceMeshing2FilterWidget",
    "Marching Cubes (Volume at a time)",
    {{"OutputNodesFile", QString(), QString("/out/nodes.txt"), Loading::EditorAndMember},
     {"OutputEdgesFile", QString(), QString("/out/edge files/edges.txt"), Loading::EditorAndMember},
     {"OutputTrianglesFile", QString(), QString("/out/triangles.txt"), Loading::EditorAndMember},
     {"XStep", 1.0f, 0.5f, Loading::EditorOnly},
     {"YStep", 1.0f, 0.25f, Loading::EditorOnly},
     {"ZStep", 1.0f, -2.0f, Loading::EditorOnly},
     {"GrainIdsArrayName", QString("GrainIds"), QString("Ids"), Loading::Never}},
    {"OutputNodesFile=", "OutputEdgesFile=", "OutputTrianglesFile=", "XStep=1", "YStep=1",
     "ZStep=1"},
    {"OutputNodesFile=/out/nodes.txt", "OutputEdgesFile=/out/edge files/edges.txt",
     "OutputTrianglesFile=/out/triangles.txt", "XStep=0.5", "YStep=0.25", "ZStep=-2"}};

// The check boxes start out different, binary off and conformal on, and both are flipped. A mix-up
// of the two would show, as the arguments go from 0 and 1 to 1 and 0.
const FilterWidgetCase kVtk{
    "Vorlund",
    "ZarnNodesTrianglesToVtk",
    "QZarnNodesTrianglesToVtkWidget",
    "Zarn Nodes&Triangles To Vtk",
    {{"NodesFile", QString(), QString("/in/nodes.txt"), Loading::EditorAndMember},
     {"TrianglesFile", QString(), QString("/in/triangles.txt"), Loading::EditorAndMember},
     {"OutputVtkFile", QString(), QString("/out/mesh.vtk"), Loading::EditorAndMember},
     {"WriteBinaryFile", false, true, Loading::CheckBox},
     {"WriteConformalMesh", true, false, Loading::CheckBox}},
    {"NodesFile=", "TrianglesFile=", "OutputVtkFile=", "WriteBinaryFile=0", "WriteConformalMesh=1"},
    {"NodesFile=/in/nodes.txt", "TrianglesFile=/in/triangles.txt", "OutputVtkFile=/out/mesh.vtk",
     "WriteBinaryFile=1", "WriteConformalMesh=0"}};

// The prefix is plain text and not a path, and is marked EditorOnly where the paths are
// EditorAndMember. The directory has a space to show that it stays one argument.
const FilterWidgetCase kStl{
    "Vorlund",
    "ZarnNodesTrianglesToStl",
    "QZarnNodesTrianglesToStlWidget",
    "Zarn Nodes&Triangles To STL",
    {{"NodesFile", QString(), QString("/in/nodes.txt"), Loading::EditorAndMember},
     {"TrianglesFile", QString(), QString("/in/triangles.txt"), Loading::EditorAndMember},
     {"OutputStlDirectory", QString(), QString("/out/stl dir"), Loading::EditorAndMember},
     {"OutputStlPrefix", QString(), QString("grain_"), Loading::EditorOnly}},
    {"NodesFile=", "TrianglesFile=", "OutputStlDirectory=", "OutputStlPrefix="},
    {"NodesFile=/in/nodes.txt", "TrianglesFile=/in/triangles.txt",
     "OutputStlDirectory=/out/stl dir", "OutputStlPrefix=grain_"}};

// Every check of the suite runs once per widget, so a new widget needs just a case and an entry
// here.
INSTANTIATE_TEST_SUITE_P(Widget, FilterWidgetTest, testing::Values(kMesher, kVtk, kStl),
                         plugintest::widgetCaseName);

}  // namespace
