#include "Plugins/Pellisar/Pellisar.h"

#include "Host/Corvane/FilterWidgetManager.h"
#include "Host/PluginApi/QFilterWidgetFactory.hpp"
#include "Plugins/Pellisar/Widgets/QMFESurfaceSmoothingFilterWidget.h"

namespace {

const char* const DisplayName = "Pellisar";

}  // namespace

QString Pellisar::displayName() { return QString::fromLatin1(DisplayName); }

void Pellisar::registerWidgetFactories() {
  IFilterWidgetFactory::Pointer factory =
      QFilterWidgetFactory<QMFESurfaceSmoothingFilterWidget>::make();
  // The key is the same text that the widget passes to saveParameters.
  FilterWidgetManager::Instance()->addFilterWidgetFactory("MFESurfaceSmoothingFilter", factory);
}

void Pellisar::reservedOperation1(void* /*unused*/) {}

void Pellisar::reservedOperation2(void* /*unused*/) {}
