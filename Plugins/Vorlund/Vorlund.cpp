#include "Plugins/Vorlund/Vorlund.h"

#include "Host/Corvane/FilterWidgetManager.h"
#include "Host/PluginApi/QFilterWidgetFactory.hpp"
#include "Plugins/Vorlund/Widgets/QZarnNodesTrianglesToStlWidget.h"
#include "Plugins/Vorlund/Widgets/QZarnNodesTrianglesToVtkWidget.h"
#include "Plugins/Vorlund/Widgets/QZarnSurfaceMeshing2FilterWidget.h"

namespace {

const char* const DisplayName = "Vorlund";

// Makes the factory of W and hands it to the manager, fetched anew, under the filter's name.
template <typename W>
void registerFactory(const char* filterName) {
  // Held as the interface pointer, so factories of different widget types go through the same
  // manager call.
  IFilterWidgetFactory::Pointer factory = QFilterWidgetFactory<W>::make();
  FilterWidgetManager::Instance()->addFilterWidgetFactory(filterName, factory);
}

}  // namespace

QString Vorlund::displayName() { return QString::fromLatin1(DisplayName); }

void Vorlund::registerWidgetFactories() {
  // These texts name the filters, not the widgets; the mesher's and the VTK converter's equal what
  // their classTag returns, so keep them in step.
  registerFactory<QZarnSurfaceMeshing2FilterWidget>("ZarnSurfaceMeshing2Filter");
  registerFactory<QZarnNodesTrianglesToVtkWidget>("ZarnNodesTrianglesToVtk");
  registerFactory<QZarnNodesTrianglesToStlWidget>("ZarnNodesTrianglesToStl");
}

void Vorlund::reservedOperation1(void* /*unused*/) {}

void Vorlund::reservedOperation2(void* /*unused*/) {}
