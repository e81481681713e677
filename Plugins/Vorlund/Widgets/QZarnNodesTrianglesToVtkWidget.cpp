/*
 * Links the host's settings widget to the VTK converter filter. Defaults flow from a temporary
 * filter into the members in the constructor, and makeConfiguredFilter sends the current values
 * back into a new filter. Saving, loading and copying go through the helpers of QFilterWidget.
 */
#include "Plugins/Vorlund/Widgets/QZarnNodesTrianglesToVtkWidget.h"

#include "Plugins/Vorlund/Filters/ZarnNodesTrianglesToVtk.h"

using Velmora::ZarnNodesTrianglesToVtk;

namespace {

// Must stay equal to the name under which Vorlund.cpp registers this widget's factory.
const char* const FilterName = "ZarnNodesTrianglesToVtk";

}  // namespace

QZarnNodesTrianglesToVtkWidget::QZarnNodesTrianglesToVtkWidget(QWidget* parent)
    : QFilterWidget(parent) {
  const ZarnNodesTrianglesToVtk::Pointer filter = ZarnNodesTrianglesToVtk::make();
  // All five values are set before setupGui runs, so the members already hold the filter's
  // defaults at that point.
  setNodesFile(QString::fromStdString(filter->NodesFile()));
  setTrianglesFile(QString::fromStdString(filter->TrianglesFile()));
  setOutputVtkFile(QString::fromStdString(filter->OutputVtkFile()));
  setWriteBinaryFile(filter->WriteBinaryFile());
  setWriteConformalMesh(filter->WriteConformalMesh());
  m_FilterGroup = QString::fromStdString(filter->filterGroup());
  setupGui();
  setTitle(QString::fromStdString(filter->filterLabel()));
}

QZarnNodesTrianglesToVtkWidget::~QZarnNodesTrianglesToVtkWidget() = default;

Velmora::AbstractFilter::Pointer QZarnNodesTrianglesToVtkWidget::makeConfiguredFilter() {
  // A new filter is made on each call, so filters returned earlier keep the values they were
  // given.
  const ZarnNodesTrianglesToVtk::Pointer filter = ZarnNodesTrianglesToVtk::make();
  filter->setNodesFile(m_NodesFile.toStdString());
  filter->setTrianglesFile(m_TrianglesFile.toStdString());
  filter->setOutputVtkFile(m_OutputVtkFile.toStdString());
  filter->setWriteBinaryFile(m_WriteBinaryFile);
  filter->setWriteConformalMesh(m_WriteConformalMesh);
  return filter;
}

void QZarnNodesTrianglesToVtkWidget::saveSettings(QSettings* prefs) {
  saveParameters(prefs, FilterName);
}

void QZarnNodesTrianglesToVtkWidget::loadSettings(QSettings* prefs) {
  // The keys are the property names of this class; the two flags use the check box helper instead
  // of the line edit one.
  loadIntoLineEditAndMember(prefs, "NodesFile");
  loadIntoLineEditAndMember(prefs, "TrianglesFile");
  loadIntoLineEditAndMember(prefs, "OutputVtkFile");
  loadIntoCheckBox(prefs, "WriteBinaryFile");
  loadIntoCheckBox(prefs, "WriteConformalMesh");
}

QFilterWidget* QZarnNodesTrianglesToVtkWidget::cloneWidget() {
  return copyParametersInto(new QZarnNodesTrianglesToVtkWidget());
}

QString QZarnNodesTrianglesToVtkWidget::filterGroup() const { return m_FilterGroup; }
