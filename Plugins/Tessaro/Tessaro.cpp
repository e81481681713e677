#include "Plugins/Tessaro/Tessaro.h"

#include "Host/Corvane/FilterWidgetManager.h"
#include "Host/PluginApi/QFilterWidgetFactory.hpp"
#include "Plugins/Tessaro/Widgets/QVeskMarchingCubesWidget.h"

namespace {

const char* const DisplayName = "Surface Meshing Debug";

}  // namespace

QString Tessaro::displayName() { return QString::fromLatin1(DisplayName); }

void Tessaro::registerWidgetFactories() {
  // The slab's PolyData writer runs only inside the mesher and gets no factory.
  IFilterWidgetFactory::Pointer factory = QFilterWidgetFactory<QVeskMarchingCubesWidget>::make();
  FilterWidgetManager::Instance()->addFilterWidgetFactory("VeskMarchingCubes", factory);
}

void Tessaro::reservedOperation1(void* /*unused*/) {}

void Tessaro::reservedOperation2(void* /*unused*/) {}
