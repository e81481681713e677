/*
 * Declares a Qt widget whose members mirror the parameters of one filter. Reads go straight to the
 * members, while most writes pass through the base class's setParameter(), which takes the member
 * by reference. The overrides at the top are the host's way in: it asks for a configured filter,
 * for settings to be saved or loaded, and for a copy of the widget.
 */
#pragma once

#include <QString>

#include "Host/Corvane/QFilterWidget.h"

// The host's widget of ZarnSurfaceMeshing2Filter: one property per filter parameter, plus the
// grain-id array name, which is copied but never saved, loaded or announced.
class QZarnSurfaceMeshing2FilterWidget : public QFilterWidget {
  Q_OBJECT
  Q_PROPERTY(QString OutputNodesFile READ OutputNodesFile WRITE setOutputNodesFile)
  Q_PROPERTY(QString OutputEdgesFile READ OutputEdgesFile WRITE setOutputEdgesFile)
  Q_PROPERTY(QString OutputTrianglesFile READ OutputTrianglesFile WRITE setOutputTrianglesFile)
  Q_PROPERTY(float XStep READ XStep WRITE setXStep)
  Q_PROPERTY(float YStep READ YStep WRITE setYStep)
  Q_PROPERTY(float ZStep READ ZStep WRITE setZStep)
  Q_PROPERTY(QString GrainIdsArrayName READ GrainIdsArrayName WRITE setGrainIdsArrayName)

 public:
  explicit QZarnSurfaceMeshing2FilterWidget(QWidget* parent = nullptr);
  ~QZarnSurfaceMeshing2FilterWidget() override;

  Velmora::AbstractFilter::Pointer makeConfiguredFilter() override;
  void saveSettings(QSettings* prefs) override;
  void loadSettings(QSettings* prefs) override;
  QFilterWidget* cloneWidget() override;
  QString filterGroup() const override;

  QString OutputNodesFile() const { return m_OutputNodesFile; }
  QString OutputEdgesFile() const { return m_OutputEdgesFile; }
  QString OutputTrianglesFile() const { return m_OutputTrianglesFile; }
  float XStep() const { return m_XStep; }
  // Changes to the member should go through this setter, because a direct assignment would bypass
  // the base class.
  void setXStep(float value) { setParameter(m_XStep, value); }
  float YStep() const { return m_YStep; }
  void setYStep(float value) { setParameter(m_YStep, value); }
  float ZStep() const { return m_ZStep; }
  void setZStep(float value) { setParameter(m_ZStep, value); }
  QString GrainIdsArrayName() const { return m_GrainIdsArrayName; }

 public slots:
  // The string setters are slots as well as property writers, so signals can be connected to them.
  void setOutputNodesFile(QString value) { setParameter(m_OutputNodesFile, value); }
  void setOutputEdgesFile(QString value) { setParameter(m_OutputEdgesFile, value); }
  void setOutputTrianglesFile(QString value) { setParameter(m_OutputTrianglesFile, value); }
  // Assigns directly, unlike the other setters, so the base class does not take part in this
  // change.
  void setGrainIdsArrayName(QString value) { m_GrainIdsArrayName = value; }

 private:
  QString m_OutputNodesFile;
  QString m_OutputEdgesFile;
  QString m_OutputTrianglesFile;
  // The zeros last only until the constructor has copied the filter's own steps.
  float m_XStep = 0.0f;
  float m_YStep = 0.0f;
  float m_ZStep = 0.0f;
  QString m_GrainIdsArrayName;
  // Filled once by the constructor and not a property.
  QString m_FilterGroup;
};
