/*
 * Moves parameter values between the widget's members and ProbeFilter objects. The constructor
 * reads its start values from a temporary filter, so the defaults are written down only in the
 * filter class. makeConfiguredFilter goes the other way and fills a new filter on each call, so
 * filters handed out earlier keep their values.
 */
#include "Test/Plugins/Support/Probe/Widgets/QProbeFilterWidget.h"

#include "Test/Plugins/Support/Probe/Filters/ProbeFilter.h"

QProbeFilterWidget::QProbeFilterWidget(QWidget* parent) : QFilterWidget(parent) {
  const ProbeFilter::Pointer filter = ProbeFilter::make();
  // Replaces the zero values of the header before setupGui runs: the count becomes 3, the scale
  // 0.25 and the switch true.
  setLabel(QString::fromStdString(filter->Label()));
  setCount(filter->Count());
  setScale(filter->Scale());
  setInputFile(QString::fromStdString(filter->InputFile()));
  setOutputFile(QString::fromStdString(filter->OutputFile()));
  setEnabled(filter->Enabled());
  m_FilterGroup = QString::fromStdString(filter->filterGroup());
  setupGui();
  setTitle(QString::fromStdString(filter->filterLabel()));
}

QProbeFilterWidget::~QProbeFilterWidget() = default;

Velmora::AbstractFilter::Pointer QProbeFilterWidget::makeConfiguredFilter() {
  const ProbeFilter::Pointer filter = ProbeFilter::make();
  filter->setLabel(m_Label.toStdString());
  filter->setCount(m_Count);
  filter->setScale(m_Scale);
  filter->setInputFile(m_InputFile.toStdString());
  filter->setOutputFile(m_OutputFile.toStdString());
  filter->setEnabled(m_Enabled);
  return filter;
}

void QProbeFilterWidget::saveSettings(QSettings* prefs) { saveParameters(prefs, "ProbeFilter"); }

void QProbeFilterWidget::loadSettings(QSettings* prefs) {
  loadIntoLineEdit(prefs, "Label");
  loadIntoLineEdit(prefs, "Count");
  loadIntoLineEdit(prefs, "Scale");
  loadIntoLineEditAndMember(prefs, "InputFile");
  loadIntoLineEditAndMember(prefs, "OutputFile");
  loadIntoCheckBox(prefs, "Enabled");
}

QFilterWidget* QProbeFilterWidget::cloneWidget() {
  // The copy is created without a parent, unlike a widget that is given one at construction.
  return copyParametersInto(new QProbeFilterWidget());
}

QString QProbeFilterWidget::filterGroup() const { return m_FilterGroup; }
