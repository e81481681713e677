#pragma once

#include <QString>
#include <QVariant>

class QFilterWidget;

namespace pipelinerunner {

// Writes text into the widget's parameter property key, converted to the property's type:
// switches take 0, 1, true or false; integers and reals a whole C-locale number. A key that is
// not one of the widget's parameters, or text that does not convert, gives false and a message
// naming the key.
bool setParameterText(QFilterWidget* widget, const QString& key, const QString& text,
                      QString* problem);

// The same checks without writing, for values read from a pipeline file.
bool checkParameterText(const QFilterWidget* widget, const QString& key, const QString& text,
                        QString* problem);

}  // namespace pipelinerunner
