#include "Host/PipelineRunner/ParameterText.h"

#include <QMetaProperty>
#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

#include "Host/Corvane/QFilterWidget.h"
#include "Host/PipelineRunner/ConsoleReporting.h"

namespace pipelinerunner {

namespace {

enum class NumberText { Number, NotANumber, OutOfRange };

// A number of type T, the whole text in the C locale; a leading '+' is taken as the line edits
// take it.
template <typename T>
NumberText parseNumber(const std::string& text, T* value) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') {
    ++begin;
  }
  const auto result = std::from_chars(begin, end, *value);
  if (result.ptr != end || begin == end) {
    return NumberText::NotANumber;
  }
  if (result.ec == std::errc::result_out_of_range) {
    return NumberText::OutOfRange;
  }
  return result.ec == std::errc() ? NumberText::Number : NumberText::NotANumber;
}

// What a value of type T may hold, for the message of a number beyond it.
template <typename T>
const char* rangeText();
template <>
const char* rangeText<int>() {
  return "a 32-bit integer (-2147483648 to 2147483647)";
}
template <>
const char* rangeText<float>() {
  return "a float (0, or a magnitude from 1.4e-45 to 3.4e38)";
}
template <>
const char* rangeText<double>() {
  return "a double (0, or a magnitude from 4.9e-324 to 1.8e308)";
}

// A number of type T for the property, or false with the reason as a clause about the text.
template <typename T>
bool convertNumber(const std::string& text, QVariant* value, QString* reason) {
  T number = 0;
  const NumberText parsed = parseNumber(text, &number);
  if (parsed == NumberText::Number && std::isfinite(double(number))) {
    *value = number;
    return true;
  }
  if (parsed == NumberText::OutOfRange) {
    *reason = QStringLiteral("holds '%1', which is out of range for %2")
                  .arg(QString::fromStdString(text), QLatin1String(rangeText<T>()));
  } else if (std::is_integral<T>::value) {
    *reason = QStringLiteral("expects a whole number, not '%1'").arg(QString::fromStdString(text));
  } else {
    *reason = QStringLiteral("expects a finite number with '.' as decimal point, not '%1'")
                  .arg(QString::fromStdString(text));
  }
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
      *reason = QStringLiteral("expects 0, 1, true or false, not '%1'").arg(text);
      return false;
    case QMetaType::Int:
      return convertNumber<int>(bytes, value, reason);
    case QMetaType::Float:
      return convertNumber<float>(bytes, value, reason);
    case QMetaType::Double:
      return convertNumber<double>(bytes, value, reason);
    default:
      *reason = QStringLiteral("has a type the host cannot set");
      return false;
  }
}

QMetaProperty widgetProperty(const QFilterWidget* widget, const QString& key) {
  const QMetaObject* meta = widget->metaObject();
  return meta->property(meta->indexOfProperty(key.toLatin1().constData()));
}

bool convertForWidget(const QFilterWidget* widget, const QString& key, const QString& text,
                      QVariant* value, QString* problem) {
  const QStringList names = widget->parameterNames();
  if (!names.contains(key)) {
    *problem = QStringLiteral("unknown parameter '%1'").arg(key);
    for (const QString& name : names) {
      if (name.compare(key, Qt::CaseInsensitive) == 0) {
        *problem += QStringLiteral(" (keys are case-sensitive: '%1')").arg(name);
      }
    }
    return false;
  }
  QString reason;
  if (!convertText(widgetProperty(widget, key).userType(), text, value, &reason)) {
    *problem = QStringLiteral("parameter '%1' %2").arg(key, reason);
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

bool isTextParameter(const QFilterWidget* widget, const QString& key) {
  return widget->parameterNames().contains(key) &&
         widgetProperty(widget, key).userType() == QMetaType::QString;
}

std::string parameterValueText(const QFilterWidget* widget, const QString& key) {
  const QVariant value = widget->property(key.toLatin1().constData());
  switch (value.userType()) {
    case QMetaType::Bool:
      return value.toBool() ? "1" : "0";
    case QMetaType::Float:
      return floatText(value.toFloat());
    default:
      return value.toString().toStdString();
  }
}

bool isUtf8(const std::string& bytes) {
  const QString text = QString::fromUtf8(bytes.data(), int(bytes.size()));
  return text.toUtf8() == QByteArray::fromStdString(bytes);
}

}  // namespace pipelinerunner
