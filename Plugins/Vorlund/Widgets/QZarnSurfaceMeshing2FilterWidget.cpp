/*
 * Connects the host's widget interface to one surface meshing filter. Parameter values travel in a
 * circle: the constructor reads the defaults from a temporary filter into the widget's members,
 * and makeConfiguredFilter() later copies the members into a new filter. In both directions file
 * and array names are converted between std::string and QString, while the three steps pass
 * through as floats.
 */
#include "Plugins/Vorlund/Widgets/QZarnSurfaceMeshing2FilterWidget.h"

#include "Plugins/Vorlund/Filters/ZarnSurfaceMeshing2Filter.h"

using Velmora::ZarnSurfaceMeshing2Filter;

namespace {

const char* const FilterName = "ZarnSurfaceMeshing2Filter";

}  // namespace

QZarnSurfaceMeshing2FilterWidget::QZarnSurfaceMeshing2FilterWidget(QWidget* parent)
    : QFilterWidget(parent) {
  // This filter is used just for its default values and labels, so the defaults are kept in the
  // filter class and not repeated here.
  const ZarnSurfaceMeshing2Filter::Pointer filter = ZarnSurfaceMeshing2Filter::make();
  setOutputNodesFile(QString::fromStdString(filter->OutputNodesFile()));
  setOutputEdgesFile(QString::fromStdString(filter->OutputEdgesFile()));
  setOutputTrianglesFile(QString::fromStdString(filter->OutputTrianglesFile()));
  setXStep(filter->XStep());
  setYStep(filter->YStep());
  setZStep(filter->ZStep());
  setGrainIdsArrayName(QString::fromStdString(filter->GrainIdsArrayName()));
  // Cached because the filter is gone once the constructor returns.
  m_FilterGroup = QString::fromStdString(filter->filterGroup());
  setupGui();
  setTitle(QString::fromStdString(filter->filterLabel()));
}

QZarnSurfaceMeshing2FilterWidget::~QZarnSurfaceMeshing2FilterWidget() = default;

// Each call makes a separate filter, so later edits in the widget do not reach a filter returned
// earlier.
Velmora::AbstractFilter::Pointer QZarnSurfaceMeshing2FilterWidget::makeConfiguredFilter() {
  const ZarnSurfaceMeshing2Filter::Pointer filter = ZarnSurfaceMeshing2Filter::make();
  filter->setOutputNodesFile(m_OutputNodesFile.toStdString());
  filter->setOutputEdgesFile(m_OutputEdgesFile.toStdString());
  filter->setOutputTrianglesFile(m_OutputTrianglesFile.toStdString());
  filter->setXStep(m_XStep);
  filter->setYStep(m_YStep);
  filter->setZStep(m_ZStep);
  filter->setGrainIdsArrayName(m_GrainIdsArrayName.toStdString());
  return filter;
}

void QZarnSurfaceMeshing2FilterWidget::saveSettings(QSettings* prefs) {
  saveParameters(prefs, FilterName, {"GrainIdsArrayName"});
}

void QZarnSurfaceMeshing2FilterWidget::loadSettings(QSettings* prefs) {
  loadIntoLineEditAndMember(prefs, "OutputNodesFile");
  loadIntoLineEditAndMember(prefs, "OutputEdgesFile");
  loadIntoLineEditAndMember(prefs, "OutputTrianglesFile");
  loadIntoLineEdit(prefs, "XStep");
  loadIntoLineEdit(prefs, "YStep");
  loadIntoLineEdit(prefs, "ZStep");
}

// The copy starts with the constructor's defaults and no parent, then receives this widget's
// values.
QFilterWidget* QZarnSurfaceMeshing2FilterWidget::cloneWidget() {
  return copyParametersInto(new QZarnSurfaceMeshing2FilterWidget());
}

QString QZarnSurfaceMeshing2FilterWidget::filterGroup() const { return m_FilterGroup; }
