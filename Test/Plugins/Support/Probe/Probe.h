#pragma once

#include <QObject>
#include <QString>

#include "Host/PluginApi/VelmoraPluginInterface.h"

class Probe : public QObject, public VelmoraPluginInterface {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID VelmoraPluginInterface_iid)
  Q_INTERFACES(VelmoraPluginInterface)

 public:
  QString displayName() override;
  void registerWidgetFactories() override;
  void reservedOperation1(void* unused) override;
  void reservedOperation2(void* unused) override;
};
