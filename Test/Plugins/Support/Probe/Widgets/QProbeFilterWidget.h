/*
 * Holds one member for each of the six filter parameters and publishes it as a Qt property. The
 * property names equal the keys the filter declares, and loadSettings uses the same names, so
 * renaming one means renaming it in all these places. The setters pass through the base's
 * setParameter instead of assigning directly, which keeps the handling of a change in one place.
 */
#pragma once

#include <QString>

#include "Host/Corvane/QFilterWidget.h"

class QProbeFilterWidget : public QFilterWidget {
  Q_OBJECT
  Q_PROPERTY(QString Label READ Label WRITE setLabel)
  Q_PROPERTY(int Count READ Count WRITE setCount)
  Q_PROPERTY(float Scale READ Scale WRITE setScale)
  Q_PROPERTY(QString InputFile READ InputFile WRITE setInputFile)
  Q_PROPERTY(QString OutputFile READ OutputFile WRITE setOutputFile)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)

 public:
  explicit QProbeFilterWidget(QWidget* parent = nullptr);
  ~QProbeFilterWidget() override;

  Velmora::AbstractFilter::Pointer makeConfiguredFilter() override;
  void saveSettings(QSettings* prefs) override;
  void loadSettings(QSettings* prefs) override;
  QFilterWidget* cloneWidget() override;
  QString filterGroup() const override;

  QString Label() const { return m_Label; }
  int Count() const { return m_Count; }
  void setCount(int value) { setParameter(m_Count, value); }
  float Scale() const { return m_Scale; }
  void setScale(float value) { setParameter(m_Scale, value); }
  QString InputFile() const { return m_InputFile; }
  QString OutputFile() const { return m_OutputFile; }
  bool Enabled() const { return m_Enabled; }
  void setEnabled(bool value) { setParameter(m_Enabled, value); }

 public slots:
  void setLabel(QString value) { setParameter(m_Label, value); }
  void setInputFile(QString value) { setParameter(m_InputFile, value); }
  void setOutputFile(QString value) { setParameter(m_OutputFile, value); }

 private:
  QString m_Label;
  /* The zeros here and below are not the defaults a user sees; the constructor overwrites them
     with the filter's values. */
  int m_Count = 0;
  float m_Scale = 0.0f;
  QString m_InputFile;
  QString m_OutputFile;
  bool m_Enabled = false;
  QString m_FilterGroup;
};
