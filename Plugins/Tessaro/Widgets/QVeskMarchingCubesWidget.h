/*
 * Declares the form side of the surface mesher: parameters are held as Qt properties over plain
 * members, and a configured filter is built from them on request. Most setters pass through the
 * base class's setParameter, while the grain-id array name is assigned directly. The filter
 * supplies the starting values during construction, so the members follow the filter's defaults
 * and not the initialisers written here.
 */
#pragma once

#include <QString>

#include "Host/Corvane/QFilterWidget.h"

// The host's widget of VeskMarchingCubes: one property per filter parameter, plus the grain-id
// array name, which is copied but never saved, loaded or announced.
class QVeskMarchingCubesWidget : public QFilterWidget {
  Q_OBJECT
  Q_PROPERTY(QString VtkOutputFile READ VtkOutputFile WRITE setVtkOutputFile)
  Q_PROPERTY(bool WriteSTLFile READ WriteSTLFile WRITE setWriteSTLFile)
  Q_PROPERTY(QString StlOutputDirectory READ StlOutputDirectory WRITE setStlOutputDirectory)
  Q_PROPERTY(QString StlFilePrefix READ StlFilePrefix WRITE setStlFilePrefix)
  Q_PROPERTY(bool DeleteTempFiles READ DeleteTempFiles WRITE setDeleteTempFiles)
  Q_PROPERTY(bool WriteBinaryVTKFiles READ WriteBinaryVTKFiles WRITE setWriteBinaryVTKFiles)
  Q_PROPERTY(bool WriteConformalMesh READ WriteConformalMesh WRITE setWriteConformalMesh)
  Q_PROPERTY(QString GrainIdsArrayName READ GrainIdsArrayName WRITE setGrainIdsArrayName)

 public:
  explicit QVeskMarchingCubesWidget(QWidget* parent = nullptr);
  ~QVeskMarchingCubesWidget() override;

  Velmora::AbstractFilter::Pointer makeConfiguredFilter() override;
  void saveSettings(QSettings* prefs) override;
  void loadSettings(QSettings* prefs) override;
  QFilterWidget* cloneWidget() override;
  QString filterGroup() const override;

  QString VtkOutputFile() const { return m_VtkOutputFile; }
  bool WriteSTLFile() const { return m_WriteSTLFile; }
  // The bool setters are ordinary methods, reached by direct call or as the WRITE side of their
  // property.
  void setWriteSTLFile(bool value) { setParameter(m_WriteSTLFile, value); }
  QString StlOutputDirectory() const { return m_StlOutputDirectory; }
  QString StlFilePrefix() const { return m_StlFilePrefix; }
  bool DeleteTempFiles() const { return m_DeleteTempFiles; }
  void setDeleteTempFiles(bool value) { setParameter(m_DeleteTempFiles, value); }
  bool WriteBinaryVTKFiles() const { return m_WriteBinaryVTKFiles; }
  void setWriteBinaryVTKFiles(bool value) { setParameter(m_WriteBinaryVTKFiles, value); }
  bool WriteConformalMesh() const { return m_WriteConformalMesh; }
  void setWriteConformalMesh(bool value) { setParameter(m_WriteConformalMesh, value); }
  QString GrainIdsArrayName() const { return m_GrainIdsArrayName; }

 public slots:
  // The string setters are slots, so a signal carrying a QString can be connected to them by name.
  void setVtkOutputFile(QString value) { setParameter(m_VtkOutputFile, value); }
  void setStlOutputDirectory(QString value) { setParameter(m_StlOutputDirectory, value); }
  void setStlFilePrefix(QString value) { setParameter(m_StlFilePrefix, value); }
  // Bypasses setParameter, which is why a change of this name is not announced.
  void setGrainIdsArrayName(QString value) { m_GrainIdsArrayName = value; }

 private:
  QString m_VtkOutputFile;
  // The false values only keep the flags defined until the constructor body runs; a changed
  // default belongs in the filter.
  bool m_WriteSTLFile = false;
  QString m_StlOutputDirectory;
  QString m_StlFilePrefix;
  bool m_DeleteTempFiles = false;
  bool m_WriteBinaryVTKFiles = false;
  bool m_WriteConformalMesh = false;
  QString m_GrainIdsArrayName;
  // Read from the filter once, in the constructor, so filterGroup() needs no filter of its own. It
  // has no property or setter, and a clone fills it by its own construction.
  QString m_FilterGroup;
};
