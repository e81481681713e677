/*
 * Describes the smoothing filter's widget to the shared widget suite as one row of data: the
 * properties with two values each, and the argument text expected for both sets of values.
 */
#include <gtest/gtest.h>

#include "FilterWidgetSuite.h"

namespace {

using plugintest::FilterWidgetCase;
using plugintest::FilterWidgetTest;
using plugintest::Loading;

// The first value of a property row reappears in the first argument list and the second value in
// the second list: 0 and 25 give IterationSteps=0 and IterationSteps=25, true and false give 1 and
// 0. The property NodeConstraints is spelled ConstrainNodes in the arguments, where the triangles
// also come before the edges.
const FilterWidgetCase kSmoothing{
    "Pellisar",
    "MFESurfaceSmoothingFilter",
    "QMFESurfaceSmoothingFilterWidget",
    "Moving Finite Element Smoothing",
    {{"NodesFile", QString(), QString("/mesh/nodes.txt"), Loading::EditorAndMember},
     {"EdgesFile", QString(), QString("/mesh/edges.txt"), Loading::EditorAndMember},
     {"TrianglesFile", QString(), QString("/mesh/triangles.txt"), Loading::EditorAndMember},
     {"OutputNodesFile", QString(), QString("/out/smoothed nodes.txt"), Loading::EditorAndMember},
     {"IterationSteps", 0, 25, Loading::EditorOnly},
     {"NodeConstraints", true, false, Loading::CheckBox},
     {"ConstrainSurfaceNodes", true, false, Loading::CheckBox},
     {"ConstrainQuadPoints", true, false, Loading::CheckBox},
     {"SmoothTripleLines", true, false, Loading::CheckBox}},
    {"NodesFile=", "TrianglesFile=", "EdgesFile=", "OutputNodesFile=", "IterationSteps=0",
     "ConstrainNodes=1", "ConstrainSurfaceNodes=1", "ConstrainQuadPoints=1", "SmoothTripleLines=1"},
    {"NodesFile=/mesh/nodes.txt", "TrianglesFile=/mesh/triangles.txt", "EdgesFile=/mesh/edges.txt",
     "OutputNodesFile=/out/smoothed nodes.txt", "IterationSteps=25", "ConstrainNodes=0",
     "ConstrainSurfaceNodes=0", "ConstrainQuadPoints=0", "SmoothTripleLines=0"},
    "IterationSteps",
    7};

INSTANTIATE_TEST_SUITE_P(Widget, FilterWidgetTest, testing::Values(kSmoothing),
                         plugintest::widgetCaseName);

}  // namespace
