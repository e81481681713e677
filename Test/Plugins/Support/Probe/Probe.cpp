#include "Test/Plugins/Support/Probe/Probe.h"

#include "Host/Corvane/FilterWidgetManager.h"
#include "Host/PluginApi/QFilterWidgetFactory.hpp"
#include "Test/Plugins/Support/Probe/Widgets/QProbeFilterWidget.h"
#include "Test/Plugins/Support/Probe/Widgets/QProbeNoFilterWidget.h"

QString Probe::displayName() { return QStringLiteral("Probe"); }

void Probe::registerWidgetFactories() {
  IFilterWidgetFactory::Pointer factory = QFilterWidgetFactory<QProbeFilterWidget>::make();
  FilterWidgetManager::Instance()->addFilterWidgetFactory("ProbeFilter", factory);
  factory = QFilterWidgetFactory<QProbeNoFilterWidget>::make();
  FilterWidgetManager::Instance()->addFilterWidgetFactory("ProbeNoFilter", factory);
}

void Probe::reservedOperation1(void* /*unused*/) {}

void Probe::reservedOperation2(void* /*unused*/) {}
