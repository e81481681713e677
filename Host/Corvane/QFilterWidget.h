#pragma once

#include <QGroupBox>
#include <QString>
#include <QVariant>
#include <initializer_list>

#include "VelmoraLib/Common/AbstractFilter.h"

class QSettings;

// Base of every filter widget. A subclass declares one Qt property per filter parameter (the
// property name is the parameter key) and calls setupGui at the end of its constructor; setupGui
// gives each property one child editor named after it and writes every edit back into that
// property. The protected helpers hold the settings and cloning work all widgets share, so a
// subclass keeps only its properties, its members and its filter's accessors.
class QFilterWidget : public QGroupBox {
  Q_OBJECT

 public:
  explicit QFilterWidget(QWidget* parent = nullptr);
  ~QFilterWidget() override;

  // Virtual operations in their fixed order; the widgets override the five marked (*).
  virtual void setupGui();
  virtual Velmora::AbstractFilter::Pointer makeConfiguredFilter();  // (*)
  virtual void saveSettings(QSettings* prefs);                      // (*)
  virtual void loadSettings(QSettings* prefs);                      // (*)
  virtual void setBorderColorStyle(const QString& style);
  virtual QString getBorderColorStyle() const;
  virtual bool isSelected() const;
  virtual void emitParametersChanged();
  virtual QFilterWidget* cloneWidget();  // (*)
  virtual QString filterGroup() const;   // (*)

 public slots:
  // Copies every editor's current value into its property.
  virtual void updateFilterValues();
  // The update slots write the sending editor's value into the property named like the editor;
  // text that is no number in the C locale, or a real that is not finite or does not fit the
  // property's type, leaves the property as it was.
  virtual void updateQLineEditDoubleValue(const QString& text);
  virtual void updateQLineEditIntValue(const QString& text);
  // File dialogs for the property of that name; a chosen path goes to the property and editor.
  virtual void selectInputFile(const QString& propertyName);
  virtual void selectInputPath(const QString& propertyName);
  virtual void selectOutputFile(const QString& propertyName);
  virtual void selectOutputPath(const QString& propertyName);
  virtual void updateComboBoxValue(int index);
  virtual void updateQSpinBoxValue(int value);
  virtual void updateQDoubleSpinBoxValue(double value);
  virtual void updateQCheckBoxValue(int state);
  virtual void updateQLineEditStringValue(const QString& text);
  // Shows the property's current value in its editor, for callers that wrote the property.
  virtual void updateLineEdit(const QString& propertyName);
  virtual void setIsSelected(bool selected);

 public:
  // Dialog filter and file-type text for a file property; empty unless a widget says otherwise.
  virtual QString getFileExtension(const QString& propertyName) const;
  virtual QString getFileType(const QString& propertyName) const;

  // Names of the concrete widget's own properties, in declaration order.
  QStringList parameterNames() const;

 signals:
  void parametersChanged();

 protected:
  // Setter body of a parameter property: assign, then tell the host.
  template <typename T>
  void setParameter(T& member, const T& value) {
    member = value;
    emit parametersChanged();
  }

  // saveSettings: "Filter_Name" first, then every property but the unsaved ones, in order, each
  // as a QVariant of the property's type.
  void saveParameters(QSettings* prefs, const QString& filterName,
                      std::initializer_list<const char*> unsaved = {}) const;
  // loadSettings, one call per loaded property. A missing key reads as an invalid QVariant, which
  // empties a path and unchecks a box; a missing editor leaves the value alone.
  void loadIntoLineEditAndMember(QSettings* prefs, const char* key);
  void loadIntoLineEdit(QSettings* prefs, const char* key);
  void loadIntoCheckBox(QSettings* prefs, const char* key);
  // cloneWidget: every property of this widget written into target through its setter, in order;
  // then target's editors show the copied values.
  QFilterWidget* copyParametersInto(QFilterWidget* target) const;

 private:
  // The property named like the object that sent the current signal; empty without a sender.
  QString senderPropertyName() const;
  void writeEditorValue(const QString& propertyName, const QVariant& value);
  void selectPath(const QString& propertyName, bool input, bool directory);
  void applyBorderStyle();

  QString m_BorderColorStyle;
  bool m_IsSelected = false;
};
