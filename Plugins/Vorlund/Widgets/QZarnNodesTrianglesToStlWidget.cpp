/*
 * Links the host's settings widget to the STL converter filter. The constructor takes its starting
 * values from a temporary filter, and makeConfiguredFilter later carries the edited values into a
 * new one. Settings and cloning are handed to the helpers of QFilterWidget.
 */
#include "Plugins/Vorlund/Widgets/QZarnNodesTrianglesToStlWidget.h"

#include "Plugins/Vorlund/Filters/ZarnNodesTrianglesToStl.h"

using Velmora::ZarnNodesTrianglesToStl;

namespace {

// The same text is used in Vorlund.cpp to register this widget's factory.
const char* const FilterName = "ZarnNodesTrianglesToStl";

}  // namespace

QZarnNodesTrianglesToStlWidget::QZarnNodesTrianglesToStlWidget(QWidget* parent)
    : QFilterWidget(parent) {
  const ZarnNodesTrianglesToStl::Pointer filter = ZarnNodesTrianglesToStl::make();
  // Reading the defaults from the filter avoids a second list of them here. The members are filled
  // before setupGui runs, so keep that order.
  setNodesFile(QString::fromStdString(filter->NodesFile()));
  setTrianglesFile(QString::fromStdString(filter->TrianglesFile()));
  setOutputStlDirectory(QString::fromStdString(filter->OutputStlDirectory()));
  setOutputStlPrefix(QString::fromStdString(filter->OutputStlPrefix()));
  m_FilterGroup = QString::fromStdString(filter->filterGroup());
  setupGui();
  setTitle(QString::fromStdString(filter->filterLabel()));
}

QZarnNodesTrianglesToStlWidget::~QZarnNodesTrianglesToStlWidget() = default;

Velmora::AbstractFilter::Pointer QZarnNodesTrianglesToStlWidget::makeConfiguredFilter() {
  // Each call builds a separate filter, so later edits in the widget do not reach one already
  // returned.
  const ZarnNodesTrianglesToStl::Pointer filter = ZarnNodesTrianglesToStl::make();
  filter->setNodesFile(m_NodesFile.toStdString());
  filter->setTrianglesFile(m_TrianglesFile.toStdString());
  filter->setOutputStlDirectory(m_OutputStlDirectory.toStdString());
  filter->setOutputStlPrefix(m_OutputStlPrefix.toStdString());
  return filter;
}

void QZarnNodesTrianglesToStlWidget::saveSettings(QSettings* prefs) {
  saveParameters(prefs, FilterName);
}

void QZarnNodesTrianglesToStlWidget::loadSettings(QSettings* prefs) {
  loadIntoLineEditAndMember(prefs, "NodesFile");
  loadIntoLineEditAndMember(prefs, "TrianglesFile");
  loadIntoLineEditAndMember(prefs, "OutputStlDirectory");
  loadIntoLineEdit(prefs, "OutputStlPrefix");
}

QFilterWidget* QZarnNodesTrianglesToStlWidget::cloneWidget() {
  return copyParametersInto(new QZarnNodesTrianglesToStlWidget());
}

// Answers from the copy taken in the constructor, without building another filter.
QString QZarnNodesTrianglesToStlWidget::filterGroup() const { return m_FilterGroup; }
