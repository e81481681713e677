#pragma once

#include <QString>
#include <QVariant>
#include <string>

class QFilterWidget;

namespace pipelinerunner {

// Writes text into the widget's parameter property key, converted to the property's type:
// switches take 0, 1, true or false; integers and reals a whole C-locale number with an
// optional leading '+'. A key that is not one of the widget's parameters, or text that does
// not convert, gives false and a message naming the key.
bool setParameterText(QFilterWidget* widget, const QString& key, const QString& text,
                      QString* problem);

// The same checks without writing, for values read from a pipeline file.
bool checkParameterText(const QFilterWidget* widget, const QString& key, const QString& text,
                        QString* problem);

// True when the widget's property key holds text, so that a list read from a pipeline file
// (an unquoted comma) is a text that lost its comma rather than a mistyped number.
bool isTextParameter(const QFilterWidget* widget, const QString& key);

// The property's value as the host prints it: switches 0 or 1, reals in the C locale.
std::string parameterValueText(const QFilterWidget* widget, const QString& key);

// True when bytes are UTF-8 text: the widgets keep their values as UTF-8, so other bytes would
// not reach a filter unchanged.
bool isUtf8(const std::string& bytes);

}  // namespace pipelinerunner
