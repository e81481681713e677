#pragma once

#include <QString>
#include <QtPlugin>

// What every plug-in object offers the host: its display name and the registration of its
// filters' widget factories with FilterWidgetManager.
class VelmoraPluginInterface {
 public:
  virtual ~VelmoraPluginInterface();

  virtual QString displayName() = 0;
  virtual void registerWidgetFactories() = 0;
  // Kept for later use; the plug-ins ignore the argument.
  virtual void reservedOperation1(void* unused) = 0;
  virtual void reservedOperation2(void* unused) = 0;
};

#define VelmoraPluginInterface_iid "org.velmora.VelmoraPluginInterface/1.0"

Q_DECLARE_INTERFACE(VelmoraPluginInterface, VelmoraPluginInterface_iid)
