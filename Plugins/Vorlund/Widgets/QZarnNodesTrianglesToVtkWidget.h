/*
 * Declares the widget that holds the VTK converter's three paths and two output flags as Qt
 * properties, from which a configured filter can be made.
 */
#pragma once

#include <QString>

#include "Host/Corvane/QFilterWidget.h"

// The host's widget of ZarnNodesTrianglesToVtk: one property per filter parameter.
class QZarnNodesTrianglesToVtkWidget : public QFilterWidget {
  Q_OBJECT
  Q_PROPERTY(QString NodesFile READ NodesFile WRITE setNodesFile)
  Q_PROPERTY(QString TrianglesFile READ TrianglesFile WRITE setTrianglesFile)
  Q_PROPERTY(QString OutputVtkFile READ OutputVtkFile WRITE setOutputVtkFile)
  Q_PROPERTY(bool WriteBinaryFile READ WriteBinaryFile WRITE setWriteBinaryFile)
  Q_PROPERTY(bool WriteConformalMesh READ WriteConformalMesh WRITE setWriteConformalMesh)

 public:
  explicit QZarnNodesTrianglesToVtkWidget(QWidget* parent = nullptr);
  ~QZarnNodesTrianglesToVtkWidget() override;

  Velmora::AbstractFilter::Pointer makeConfiguredFilter() override;
  void saveSettings(QSettings* prefs) override;
  void loadSettings(QSettings* prefs) override;
  QFilterWidget* cloneWidget() override;
  QString filterGroup() const override;

  QString NodesFile() const { return m_NodesFile; }
  QString TrianglesFile() const { return m_TrianglesFile; }
  QString OutputVtkFile() const { return m_OutputVtkFile; }
  bool WriteBinaryFile() const { return m_WriteBinaryFile; }
  // The two bool setters are plain methods, not slots; Q_PROPERTY can still write through them,
  // but the old string-based SLOT() connection cannot name them.
  void setWriteBinaryFile(bool value) { setParameter(m_WriteBinaryFile, value); }
  bool WriteConformalMesh() const { return m_WriteConformalMesh; }
  void setWriteConformalMesh(bool value) { setParameter(m_WriteConformalMesh, value); }

 public slots:
  // As with the flags, changes pass through setParameter rather than a bare assignment, so new
  // setters should do the same.
  void setNodesFile(QString value) { setParameter(m_NodesFile, value); }
  void setTrianglesFile(QString value) { setParameter(m_TrianglesFile, value); }
  void setOutputVtkFile(QString value) { setParameter(m_OutputVtkFile, value); }

 private:
  QString m_NodesFile;
  QString m_TrianglesFile;
  QString m_OutputVtkFile;
  bool m_WriteBinaryFile = false;
  // This false is only a placeholder: the constructor replaces it with the filter's default, which
  // is true.
  bool m_WriteConformalMesh = false;
  QString m_FilterGroup;
};
