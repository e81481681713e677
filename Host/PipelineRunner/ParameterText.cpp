/*
 * Converts the text of a parameter into the typed value of a widget property. Setting and checking
 * both go through convertForWidget, so they accept exactly the same texts. It looks up the
 * property's type in Qt's meta-object, lets convertText do the conversion and wraps the bare
 * reason of a failure in a message with key and text.
 */
#include "Host/PipelineRunner/ParameterText.h"

#include <QMetaProperty>
#include <charconv>
#include <cmath>
#include <string>

#include "Host/Corvane/QFilterWidget.h"

namespace pipelinerunner {

namespace {

// A number of type T, the whole text in the C locale, or false.
template <typename T>
bool parseNumber(const std::string& text, T* value) {
  // from_chars skips no blanks and stops at the first character that does not fit: "12a" leaves
  // ptr before the end and fails, as do an empty text and an overflowing number.
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, *value);
  return result.ec == std::errc() && result.ptr == end;
}

// A finite number of type T in the C locale, or false with the reason.
template <typename T>
bool parseFinite(const std::string& text, QVariant* value, QString* reason) {
  T number = 0;
  // from_chars also reads "inf" and "nan", which only the isfinite test turns away.
  if (parseNumber(text, &number) && std::isfinite(number)) {
    *value = number;
    return true;
  }
  *reason = QStringLiteral("expects a finite number with '.' as decimal point");
  return false;
}

bool convertText(int type, const QString& text, QVariant* value, QString* reason) {
  const std::string bytes = text.toStdString();
  switch (type) {
    case QMetaType::QString:
      *value = text;
      return true;
    case QMetaType::Bool:
      if (bytes == "1" || bytes == "true" || bytes == "0" || bytes == "false") {
        *value = bytes == "1" || bytes == "true";
        return true;
      }
      *reason = QStringLiteral("expects 0, 1, true or false");
      return false;
    case QMetaType::Int: {
      int number = 0;
      if (parseNumber(bytes, &number)) {
        *value = number;
        return true;
      }
      *reason = QStringLiteral("expects a whole number");
      return false;
    }
    case QMetaType::Float:
      return parseFinite<float>(bytes, value, reason);
    case QMetaType::Double:
      return parseFinite<double>(bytes, value, reason);
    default:
      *reason = QStringLiteral("has a type the host cannot set");
      return false;
  }
}

bool convertForWidget(const QFilterWidget* widget, const QString& key, const QString& text,
                      QVariant* value, QString* problem) {
  // Only the concrete widget's own properties count, so inherited ones such as the group box's
  // title are refused here. It also means the property lookup below finds its key.
  if (!widget->parameterNames().contains(key)) {
    *problem = QStringLiteral("unknown parameter '%1'").arg(key);
    return false;
  }
  const QMetaObject* meta = widget->metaObject();
  const QMetaProperty property = meta->property(meta->indexOfProperty(key.toLatin1().constData()));
  QString reason;
  if (!convertText(property.userType(), text, value, &reason)) {
    *problem = QStringLiteral("parameter '%1' %2, not '%3'").arg(key, reason, text);
    return false;
  }
  return true;
}

}  // namespace

bool setParameterText(QFilterWidget* widget, const QString& key, const QString& text,
                      QString* problem) {
  QVariant value;
  if (!convertForWidget(widget, key, text, &value, problem)) {
    return false;
  }
  if (!widget->setProperty(key.toLatin1().constData(), value)) {
    *problem = QStringLiteral("parameter '%1' could not be set").arg(key);
    return false;
  }
  // setProperty leaves the editor as it was, and a later updateFilterValues would copy that old
  // content back over the new value.
  widget->updateLineEdit(key);
  return true;
}

bool checkParameterText(const QFilterWidget* widget, const QString& key, const QString& text,
                        QString* problem) {
  QVariant value;
  return convertForWidget(widget, key, text, &value, problem);
}

}  // namespace pipelinerunner
