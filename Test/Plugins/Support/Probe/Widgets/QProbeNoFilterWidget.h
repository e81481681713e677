#pragma once

#include "Host/Corvane/QFilterWidget.h"

// A widget that makes no filter (the base's makeConfiguredFilter): the factory and the host must
// cope with the empty pointer.
class QProbeNoFilterWidget : public QFilterWidget {
  Q_OBJECT

 public:
  explicit QProbeNoFilterWidget(QWidget* parent = nullptr) : QFilterWidget(parent) { setupGui(); }
};
