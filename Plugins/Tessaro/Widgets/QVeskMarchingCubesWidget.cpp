/*
 * Moves the mesher's parameters between the host's form and the filter. The constructor takes its
 * starting values from a filter, edits then land in the widget's members, and makeConfiguredFilter
 * copies those members into a filter for the host to run. Saving and loading go through the base
 * class's helpers by parameter name.
 */
#include "Plugins/Tessaro/Widgets/QVeskMarchingCubesWidget.h"

#include "Plugins/Tessaro/Filters/VeskMarchingCubes.h"

using Velmora::VeskMarchingCubes;

namespace {

const char* const FilterName = "VeskMarchingCubes";

}  // namespace

QVeskMarchingCubesWidget::QVeskMarchingCubesWidget(QWidget* parent) : QFilterWidget(parent) {
  // The filter is the one source of defaults, and it is dropped once its values, group and label
  // have been read.
  const VeskMarchingCubes::Pointer filter = VeskMarchingCubes::make();
  setVtkOutputFile(QString::fromStdString(filter->VtkOutputFile()));
  setWriteSTLFile(filter->WriteSTLFile());
  setStlOutputDirectory(QString::fromStdString(filter->StlOutputDirectory()));
  setStlFilePrefix(QString::fromStdString(filter->StlFilePrefix()));
  setDeleteTempFiles(filter->DeleteTempFiles());
  setWriteBinaryVTKFiles(filter->WriteBinaryVTKFiles());
  setWriteConformalMesh(filter->WriteConformalMesh());
  setGrainIdsArrayName(QString::fromStdString(filter->GrainIdsArrayName()));
  m_FilterGroup = QString::fromStdString(filter->filterGroup());
  setupGui();
  setTitle(QString::fromStdString(filter->filterLabel()));
}

QVeskMarchingCubesWidget::~QVeskMarchingCubesWidget() = default;

// Hands over a snapshot: edits made in the widget afterwards do not reach the filter returned. A
// new parameter needs a line both here and in the constructor.
Velmora::AbstractFilter::Pointer QVeskMarchingCubesWidget::makeConfiguredFilter() {
  const VeskMarchingCubes::Pointer filter = VeskMarchingCubes::make();
  filter->setVtkOutputFile(m_VtkOutputFile.toStdString());
  filter->setWriteSTLFile(m_WriteSTLFile);
  filter->setStlOutputDirectory(m_StlOutputDirectory.toStdString());
  filter->setStlFilePrefix(m_StlFilePrefix.toStdString());
  filter->setDeleteTempFiles(m_DeleteTempFiles);
  filter->setWriteBinaryVTKFiles(m_WriteBinaryVTKFiles);
  filter->setWriteConformalMesh(m_WriteConformalMesh);
  filter->setGrainIdsArrayName(m_GrainIdsArrayName.toStdString());
  return filter;
}

void QVeskMarchingCubesWidget::saveSettings(QSettings* prefs) {
  // Saving lists the names to leave out, while loadSettings lists the names to read, so a new
  // parameter must be added there by hand.
  saveParameters(prefs, FilterName, {"GrainIdsArrayName"});
}

void QVeskMarchingCubesWidget::loadSettings(QSettings* prefs) {
  loadIntoLineEditAndMember(prefs, "VtkOutputFile");
  loadIntoCheckBox(prefs, "WriteSTLFile");
  loadIntoLineEditAndMember(prefs, "StlOutputDirectory");
  loadIntoLineEdit(prefs, "StlFilePrefix");
  loadIntoCheckBox(prefs, "DeleteTempFiles");
  loadIntoCheckBox(prefs, "WriteBinaryVTKFiles");
  loadIntoCheckBox(prefs, "WriteConformalMesh");
}

QFilterWidget* QVeskMarchingCubesWidget::cloneWidget() {
  // The new widget starts with the filter's defaults, over which this widget's parameters are then
  // copied.
  return copyParametersInto(new QVeskMarchingCubesWidget());
}

QString QVeskMarchingCubesWidget::filterGroup() const { return m_FilterGroup; }
