/*
 * Carries the smoothing parameters between the widget, the stored settings and the filter.
 * Construction copies the values of a fresh filter into the members, and makeConfiguredFilter
 * copies the members into another filter. A new parameter therefore needs a line in the
 * constructor, in makeConfiguredFilter and in loadSettings, besides its property in the header.
 */
#include "Plugins/Pellisar/Widgets/QMFESurfaceSmoothingFilterWidget.h"

#include "Plugins/Pellisar/Filters/MFESurfaceSmoothingFilter.h"

using Velmora::MFESurfaceSmoothingFilter;

namespace {

const char* const FilterName = "MFESurfaceSmoothingFilter";

}  // namespace

QMFESurfaceSmoothingFilterWidget::QMFESurfaceSmoothingFilterWidget(QWidget* parent)
    : QFilterWidget(parent) {
  const MFESurfaceSmoothingFilter::Pointer filter = MFESurfaceSmoothingFilter::make();
  // Taking the defaults from the filter keeps them defined in one place; the flags, for instance,
  // start false in this class and get the filter's values here.
  setNodesFile(QString::fromStdString(filter->NodesFile()));
  setEdgesFile(QString::fromStdString(filter->EdgesFile()));
  setTrianglesFile(QString::fromStdString(filter->TrianglesFile()));
  setOutputNodesFile(QString::fromStdString(filter->OutputNodesFile()));
  setIterationSteps(filter->IterationSteps());
  setNodeConstraints(filter->NodeConstraints());
  setConstrainSurfaceNodes(filter->ConstrainSurfaceNodes());
  setConstrainQuadPoints(filter->ConstrainQuadPoints());
  setSmoothTripleLines(filter->SmoothTripleLines());
  // The local filter pointer is gone after the constructor, so filterGroup() answers from this
  // copy.
  m_FilterGroup = QString::fromStdString(filter->filterGroup());
  setupGui();
  setTitle(QString::fromStdString(filter->filterLabel()));
}

QMFESurfaceSmoothingFilterWidget::~QMFESurfaceSmoothingFilterWidget() = default;

// The values are copied into the filter, so later edits in the widget do not reach one already
// handed out.
Velmora::AbstractFilter::Pointer QMFESurfaceSmoothingFilterWidget::makeConfiguredFilter() {
  const MFESurfaceSmoothingFilter::Pointer filter = MFESurfaceSmoothingFilter::make();
  filter->setNodesFile(m_NodesFile.toStdString());
  filter->setEdgesFile(m_EdgesFile.toStdString());
  filter->setTrianglesFile(m_TrianglesFile.toStdString());
  filter->setOutputNodesFile(m_OutputNodesFile.toStdString());
  filter->setIterationSteps(m_IterationSteps);
  filter->setNodeConstraints(m_NodeConstraints);
  filter->setConstrainSurfaceNodes(m_ConstrainSurfaceNodes);
  filter->setConstrainQuadPoints(m_ConstrainQuadPoints);
  filter->setSmoothTripleLines(m_SmoothTripleLines);
  return filter;
}

void QMFESurfaceSmoothingFilterWidget::saveSettings(QSettings* prefs) {
  saveParameters(prefs, FilterName);
}

void QMFESurfaceSmoothingFilterWidget::loadSettings(QSettings* prefs) {
  // The keys repeat the property names declared in the header, so renaming a property means
  // changing its string here too.
  loadIntoLineEditAndMember(prefs, "NodesFile");
  loadIntoLineEditAndMember(prefs, "EdgesFile");
  loadIntoLineEditAndMember(prefs, "TrianglesFile");
  loadIntoLineEditAndMember(prefs, "OutputNodesFile");
  loadIntoLineEdit(prefs, "IterationSteps");
  loadIntoCheckBox(prefs, "NodeConstraints");
  loadIntoCheckBox(prefs, "ConstrainSurfaceNodes");
  loadIntoCheckBox(prefs, "ConstrainQuadPoints");
  loadIntoCheckBox(prefs, "SmoothTripleLines");
}

QFilterWidget* QMFESurfaceSmoothingFilterWidget::cloneWidget() {
  // The new widget has no parent, so Qt's parent ownership does not delete it.
  return copyParametersInto(new QMFESurfaceSmoothingFilterWidget());
}

QString QMFESurfaceSmoothingFilterWidget::filterGroup() const { return m_FilterGroup; }
