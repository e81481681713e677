/*
 * Builds a parameter form from the Qt properties a subclass declares and keeps editors and
 * properties in step. setupGui makes one editor per property and gives it the property's name; an
 * edit signal then finds its property through the sender's name, and valid values are written
 * there. In the other direction updateLineEdit copies a property into its editor, while the save
 * and load helpers exchange values with QSettings. The property list comes from metaObject(),
 * which inside this base constructor would not yet show the subclass, so setupGui has to be called
 * later.
 */
#include "Host/Corvane/QFilterWidget.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSettings>
#include <cmath>
#include <limits>

namespace {

const char* const FilterNameKey = "Filter_Name";

bool isSwitch(const QMetaProperty& property) { return property.userType() == QMetaType::Bool; }

// A line edit's text as a value of the property type, or an invalid QVariant when the text is no
// number of that type in the C locale (QString's conversions ignore the user's locale). Reals must
// be finite and fit the type: a float property never receives an infinity made from "1e39".
QVariant numberFromText(int type, const QString& text) {
  bool ok = false;
  // toInt refuses "1.5" and values outside the range of int, so such text is invalid rather than
  // rounded or wrapped.
  if (type == QMetaType::Int) {
    const int value = text.toInt(&ok);
    return ok ? QVariant(value) : QVariant();
  }
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value)) {
    return QVariant();
  }
  if (type == QMetaType::Float) {
    if (std::fabs(value) > double(std::numeric_limits<float>::max())) {
      return QVariant();
    }
    return QVariant(float(value));
  }
  return QVariant(value);
}

}  // namespace

QFilterWidget::QFilterWidget(QWidget* parent) : QGroupBox(parent) {}

QFilterWidget::~QFilterWidget() = default;

QStringList QFilterWidget::parameterNames() const {
  QStringList names;
  const QMetaObject* meta = metaObject();
  // Qt numbers inherited properties first, so starting at this class's own count skips those of
  // QGroupBox and its bases. If that count were 70, a subclass with three properties would yield
  // indexes 70 to 72.
  for (int i = QFilterWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    names.append(QString::fromLatin1(meta->property(i).name()));
  }
  return names;
}

void QFilterWidget::setupGui() {
  auto* layout = new QFormLayout(this);
  const QMetaObject* meta = metaObject();
  for (int i = QFilterWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    const QString name = QString::fromLatin1(property.name());
    const QVariant value = property.read(this);
    QWidget* editor = nullptr;
    if (isSwitch(property)) {
      auto* box = new QCheckBox(this);
      // The initial value is set before the connect, so building the form does not write back into
      // the property.
      box->setChecked(value.toBool());
      connect(box, &QCheckBox::stateChanged, this, &QFilterWidget::updateQCheckBoxValue);
      editor = box;
    } else {
      auto* edit = new QLineEdit(value.toString(), this);
      const int type = property.userType();
      if (type == QMetaType::Int) {
        connect(edit, &QLineEdit::textChanged, this, &QFilterWidget::updateQLineEditIntValue);
      } else if (type == QMetaType::Float || type == QMetaType::Double) {
        connect(edit, &QLineEdit::textChanged, this, &QFilterWidget::updateQLineEditDoubleValue);
      } else {
        connect(edit, &QLineEdit::textChanged, this, &QFilterWidget::updateQLineEditStringValue);
      }
      editor = edit;
    }
    // This name is the only link between editor and property: the slots read it from the sender
    // and findChild searches by it. Change it and edits no longer reach the property.
    editor->setObjectName(name);
    layout->addRow(name, editor);
  }
}

// Yields the empty pointer, so callers must test the result before using it.
Velmora::AbstractFilter::Pointer QFilterWidget::makeConfiguredFilter() {
  return Velmora::AbstractFilter::Pointer();
}

void QFilterWidget::saveSettings(QSettings* /*prefs*/) {}

void QFilterWidget::loadSettings(QSettings* /*prefs*/) {}

void QFilterWidget::setBorderColorStyle(const QString& style) {
  m_BorderColorStyle = style;
  applyBorderStyle();
}

QString QFilterWidget::getBorderColorStyle() const { return m_BorderColorStyle; }

bool QFilterWidget::isSelected() const { return m_IsSelected; }

void QFilterWidget::emitParametersChanged() { emit parametersChanged(); }

QFilterWidget* QFilterWidget::cloneWidget() { return nullptr; }

QString QFilterWidget::filterGroup() const { return QString(); }

// Pulls the editors' present contents into the properties. A property without a check box or line
// edit of its name is left as it is.
void QFilterWidget::updateFilterValues() {
  for (const QString& name : parameterNames()) {
    const QByteArray key = name.toLatin1();
    if (auto* box = findChild<QCheckBox*>(name)) {
      setProperty(key.constData(), box->isChecked());
    } else if (auto* edit = findChild<QLineEdit*>(name)) {
      const int type = property(key.constData()).userType();
      if (type == QMetaType::Int || type == QMetaType::Float || type == QMetaType::Double) {
        // A number that does not convert keeps the property's value, as an edit would.
        const QVariant number = numberFromText(type, edit->text());
        if (number.isValid()) {
          setProperty(key.constData(), number);
        }
      } else {
        setProperty(key.constData(), edit->text());
      }
    }
  }
}

void QFilterWidget::updateQLineEditDoubleValue(const QString& text) {
  const QString name = senderPropertyName();
  const int type = property(name.toLatin1().constData()).userType();
  const QVariant value =
      numberFromText(type == QMetaType::Float ? QMetaType::Float : QMetaType::Double, text);
  if (value.isValid()) {
    writeEditorValue(name, value);
  }
}

void QFilterWidget::updateQLineEditIntValue(const QString& text) {
  const QVariant value = numberFromText(QMetaType::Int, text);
  // The signal comes at each change of the text, so half-typed input is normal. While "-5" is
  // typed, "-" converts to nothing and the old value stays; then -5 is written.
  if (value.isValid()) {
    writeEditorValue(senderPropertyName(), value);
  }
}

void QFilterWidget::selectInputFile(const QString& propertyName) {
  selectPath(propertyName, true, false);
}

void QFilterWidget::selectInputPath(const QString& propertyName) {
  selectPath(propertyName, true, true);
}

void QFilterWidget::selectOutputFile(const QString& propertyName) {
  selectPath(propertyName, false, false);
}

void QFilterWidget::selectOutputPath(const QString& propertyName) {
  selectPath(propertyName, false, true);
}

// What is stored is the index, not the entry's text. As with the spin box slots below, the sender
// must carry the property's name.
void QFilterWidget::updateComboBoxValue(int index) {
  writeEditorValue(senderPropertyName(), index);
}

void QFilterWidget::updateQSpinBoxValue(int value) {
  writeEditorValue(senderPropertyName(), value);
}

void QFilterWidget::updateQDoubleSpinBoxValue(double value) {
  writeEditorValue(senderPropertyName(), value);
}

void QFilterWidget::updateQCheckBoxValue(int state) {
  // A partially checked box counts as false.
  writeEditorValue(senderPropertyName(), state == Qt::Checked);
}

void QFilterWidget::updateQLineEditStringValue(const QString& text) {
  writeEditorValue(senderPropertyName(), text);
}

// If the editor's content changes here, its signal writes the value to the property once more
// through the matching slot; equal content emits nothing.
void QFilterWidget::updateLineEdit(const QString& propertyName) {
  const QVariant value = property(propertyName.toLatin1().constData());
  if (auto* box = findChild<QCheckBox*>(propertyName)) {
    box->setChecked(value.toBool());
  } else if (auto* edit = findChild<QLineEdit*>(propertyName)) {
    edit->setText(value.toString());
  }
}

void QFilterWidget::setIsSelected(bool selected) {
  m_IsSelected = selected;
  applyBorderStyle();
}

QString QFilterWidget::getFileExtension(const QString& /*propertyName*/) const { return QString(); }

QString QFilterWidget::getFileType(const QString& /*propertyName*/) const { return QString(); }

void QFilterWidget::saveParameters(QSettings* prefs, const QString& filterName,
                                   std::initializer_list<const char*> unsaved) const {
  prefs->setValue(FilterNameKey, filterName);
  for (const QString& name : parameterNames()) {
    const QByteArray key = name.toLatin1();
    bool skip = false;
    for (const char* excluded : unsaved) {
      // QByteArray's operator== compares the characters, not the pointers.
      skip = skip || key == excluded;
    }
    if (!skip) {
      prefs->setValue(name, property(key.constData()));
    }
  }
}

void QFilterWidget::loadIntoLineEditAndMember(QSettings* prefs, const char* key) {
  const QString text = prefs->value(key, QVariant()).toString();
  if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(key))) {
    edit->setText(text);
  }
  // Written directly as well, because setText emits nothing when the text is unchanged and there
  // may be no editor. A missing key loads as empty text.
  setProperty(key, text);
}

// Sets the editor alone; the property follows through the textChanged slot. Text that is no valid
// number therefore shows in a numeric editor while the property keeps its former value.
void QFilterWidget::loadIntoLineEdit(QSettings* prefs, const char* key) {
  const QVariant value = prefs->value(key, QVariant());
  if (auto* edit = findChild<QLineEdit*>(QString::fromLatin1(key))) {
    edit->setText(value.toString());
  }
}

void QFilterWidget::loadIntoCheckBox(QSettings* prefs, const char* key) {
  // A missing key gives an invalid QVariant, which reads as false and clears the box.
  const QVariant value = prefs->value(key, QVariant());
  if (auto* box = findChild<QCheckBox*>(QString::fromLatin1(key))) {
    box->setChecked(value.toBool());
  }
}

// target must not be null and should declare the same properties, since setProperty on an
// undeclared name would add a dynamic one.
QFilterWidget* QFilterWidget::copyParametersInto(QFilterWidget* target) const {
  const QStringList names = parameterNames();
  for (const QString& name : names) {
    const QByteArray key = name.toLatin1();
    target->setProperty(key.constData(), property(key.constData()));
  }
  // The target's editors were made with its defaults; a stale editor would hide the copied value
  // and swallow a later load of the default (an unchanged box emits nothing).
  for (const QString& name : names) {
    target->updateLineEdit(name);
  }
  return target;
}

QString QFilterWidget::senderPropertyName() const {
  // sender() is set only while a slot runs in answer to a signal. A direct call of a slot gets the
  // empty name, which writeEditorValue ignores.
  const QObject* source = sender();
  return source != nullptr ? source->objectName() : QString();
}

void QFilterWidget::writeEditorValue(const QString& propertyName, const QVariant& value) {
  // Only declared properties: setProperty would otherwise add a dynamic one.
  const QByteArray key = propertyName.toLatin1();
  if (!key.isEmpty() && metaObject()->indexOfProperty(key.constData()) >= 0) {
    setProperty(key.constData(), value);
  }
}

// The directory flag is tested first, so input and output folders share one dialog and input
// matters only for files. The property's current value is the starting path.
void QFilterWidget::selectPath(const QString& propertyName, bool input, bool directory) {
  const QString current = property(propertyName.toLatin1().constData()).toString();
  const QString filter = getFileExtension(propertyName);
  QString chosen;
  if (directory) {
    chosen = QFileDialog::getExistingDirectory(this, propertyName, current);
  } else if (input) {
    chosen = QFileDialog::getOpenFileName(this, propertyName, current, filter);
  } else {
    chosen = QFileDialog::getSaveFileName(this, propertyName, current, filter);
  }
  // A cancelled dialog returns an empty string and leaves the property alone. Otherwise the
  // property is written first, because updateLineEdit reads it back; in the reverse order the
  // editor would keep the old path.
  if (!chosen.isEmpty()) {
    writeEditorValue(propertyName, chosen);
    updateLineEdit(propertyName);
  }
}

void QFilterWidget::applyBorderStyle() {
  // The border needs both a selection and a colour; with "red" the sheet is "QGroupBox { border:
  // 2px solid red; }". In other cases an empty sheet removes it. Both setters call this, so their
  // order does not matter.
  setStyleSheet(m_IsSelected && !m_BorderColorStyle.isEmpty()
                    ? QString("QGroupBox { border: 2px solid %1; }").arg(m_BorderColorStyle)
                    : QString());
}
