/*
 * Holds one editable copy of each smoothing parameter behind a Qt property, so that generic code
 * can reach the values by property name. Each setter passes its member and the new value to
 * setParameter instead of assigning directly. No filter is kept: makeConfiguredFilter builds one
 * from the current members when it is called.
 */
#pragma once

#include <QString>

#include "Host/Corvane/QFilterWidget.h"

// The host's widget of MFESurfaceSmoothingFilter: one property per filter parameter.
class QMFESurfaceSmoothingFilterWidget : public QFilterWidget {
  Q_OBJECT
  Q_PROPERTY(QString NodesFile READ NodesFile WRITE setNodesFile)
  Q_PROPERTY(QString EdgesFile READ EdgesFile WRITE setEdgesFile)
  Q_PROPERTY(QString TrianglesFile READ TrianglesFile WRITE setTrianglesFile)
  Q_PROPERTY(QString OutputNodesFile READ OutputNodesFile WRITE setOutputNodesFile)
  Q_PROPERTY(int IterationSteps READ IterationSteps WRITE setIterationSteps)
  Q_PROPERTY(bool NodeConstraints READ NodeConstraints WRITE setNodeConstraints)
  Q_PROPERTY(bool ConstrainSurfaceNodes READ ConstrainSurfaceNodes WRITE setConstrainSurfaceNodes)
  Q_PROPERTY(bool ConstrainQuadPoints READ ConstrainQuadPoints WRITE setConstrainQuadPoints)
  Q_PROPERTY(bool SmoothTripleLines READ SmoothTripleLines WRITE setSmoothTripleLines)

 public:
  // With the default null parent the widget has no Qt owner, as in cloneWidget().
  explicit QMFESurfaceSmoothingFilterWidget(QWidget* parent = nullptr);
  ~QMFESurfaceSmoothingFilterWidget() override;

  Velmora::AbstractFilter::Pointer makeConfiguredFilter() override;
  void saveSettings(QSettings* prefs) override;
  void loadSettings(QSettings* prefs) override;
  QFilterWidget* cloneWidget() override;
  // Answers from the text stored at construction, so no filter is made per call.
  QString filterGroup() const override;

  QString NodesFile() const { return m_NodesFile; }
  QString EdgesFile() const { return m_EdgesFile; }
  QString TrianglesFile() const { return m_TrianglesFile; }
  QString OutputNodesFile() const { return m_OutputNodesFile; }
  int IterationSteps() const { return m_IterationSteps; }
  void setIterationSteps(int value) { setParameter(m_IterationSteps, value); }
  bool NodeConstraints() const { return m_NodeConstraints; }
  void setNodeConstraints(bool value) { setParameter(m_NodeConstraints, value); }
  bool ConstrainSurfaceNodes() const { return m_ConstrainSurfaceNodes; }
  void setConstrainSurfaceNodes(bool value) { setParameter(m_ConstrainSurfaceNodes, value); }
  bool ConstrainQuadPoints() const { return m_ConstrainQuadPoints; }
  void setConstrainQuadPoints(bool value) { setParameter(m_ConstrainQuadPoints, value); }
  bool SmoothTripleLines() const { return m_SmoothTripleLines; }
  void setSmoothTripleLines(bool value) { setParameter(m_SmoothTripleLines, value); }

 public slots:
  // QString shares its data until a copy is modified, so passing by value costs little. As slots,
  // these four can be connected to a signal that carries the path text.
  void setNodesFile(QString value) { setParameter(m_NodesFile, value); }
  void setEdgesFile(QString value) { setParameter(m_EdgesFile, value); }
  void setTrianglesFile(QString value) { setParameter(m_TrianglesFile, value); }
  void setOutputNodesFile(QString value) { setParameter(m_OutputNodesFile, value); }

 private:
  QString m_NodesFile;
  QString m_EdgesFile;
  QString m_TrianglesFile;
  QString m_OutputNodesFile;
  // This and the false flags below last only until the constructor copies the filter's values over
  // them, so changing them here does not change the defaults a user sees.
  int m_IterationSteps = 0;
  bool m_NodeConstraints = false;
  bool m_ConstrainSurfaceNodes = false;
  bool m_ConstrainQuadPoints = false;
  bool m_SmoothTripleLines = false;
  // Has no property or setter; the constructor alone writes it.
  QString m_FilterGroup;
};
