#include "Test/Plugins/Support/Probe/Probe.h"

#include "Host/Corvane/FilterWidgetManager.h"
#include "Plugins/Shared/QFilterWidgetFactory.hpp"
#include "Test/Plugins/Support/Probe/Widgets/QProbeFilterWidget.h"

QString Probe::displayName() { return QStringLiteral("Probe"); }

void Probe::registerWidgetFactories() {
  IFilterWidgetFactory::Pointer factory = QFilterWidgetFactory<QProbeFilterWidget>::make();
  FilterWidgetManager::Instance()->addFilterWidgetFactory("ProbeFilter", factory);
}

void Probe::reservedOperation1(void* /*unused*/) {}

void Probe::reservedOperation2(void* /*unused*/) {}
