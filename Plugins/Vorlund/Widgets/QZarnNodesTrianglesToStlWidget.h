/*
 * Declares the widget that holds the STL converter's paths and prefix as Qt properties, from which
 * a configured filter can be made.
 */
#pragma once

#include <QString>

#include "Host/Corvane/QFilterWidget.h"

// The host's widget of ZarnNodesTrianglesToStl: one property per filter parameter.
class QZarnNodesTrianglesToStlWidget : public QFilterWidget {
  Q_OBJECT
  Q_PROPERTY(QString NodesFile READ NodesFile WRITE setNodesFile)
  Q_PROPERTY(QString TrianglesFile READ TrianglesFile WRITE setTrianglesFile)
  Q_PROPERTY(QString OutputStlDirectory READ OutputStlDirectory WRITE setOutputStlDirectory)
  Q_PROPERTY(QString OutputStlPrefix READ OutputStlPrefix WRITE setOutputStlPrefix)

 public:
  // The default null parent is what cloneWidget relies on when it creates the copy.
  explicit QZarnNodesTrianglesToStlWidget(QWidget* parent = nullptr);
  ~QZarnNodesTrianglesToStlWidget() override;

  Velmora::AbstractFilter::Pointer makeConfiguredFilter() override;
  void saveSettings(QSettings* prefs) override;
  void loadSettings(QSettings* prefs) override;
  QFilterWidget* cloneWidget() override;
  QString filterGroup() const override;

  QString NodesFile() const { return m_NodesFile; }
  QString TrianglesFile() const { return m_TrianglesFile; }
  QString OutputStlDirectory() const { return m_OutputStlDirectory; }
  QString OutputStlPrefix() const { return m_OutputStlPrefix; }

 public slots:
  // The setters go through setParameter, which is given the member itself along with the new
  // value; assigning a member directly would bypass that shared step.
  void setNodesFile(QString value) { setParameter(m_NodesFile, value); }
  void setTrianglesFile(QString value) { setParameter(m_TrianglesFile, value); }
  void setOutputStlDirectory(QString value) { setParameter(m_OutputStlDirectory, value); }
  void setOutputStlPrefix(QString value) { setParameter(m_OutputStlPrefix, value); }

 private:
  QString m_NodesFile;
  QString m_TrianglesFile;
  QString m_OutputStlDirectory;
  QString m_OutputStlPrefix;
  // Filled once from the filter in the constructor; it is not a property, so it is not one of the
  // editable parameters.
  QString m_FilterGroup;
};
