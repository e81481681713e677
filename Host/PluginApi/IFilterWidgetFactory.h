#pragma once

#include <boost/shared_ptr.hpp>
#include <string>

#include "VelmoraLib/Common/AbstractFilter.h"

class QFilterWidget;

// Makes one filter's widget and filter for the host. The base makes nothing.
class IFilterWidgetFactory {
 public:
  using Pointer = boost::shared_ptr<IFilterWidgetFactory>;

  static bool matchesClassTag(const char* name);

  virtual std::string classTag() const;
  virtual bool isKindOf(const char* name) const;
  virtual ~IFilterWidgetFactory();
  // A new widget without parent, owned by the caller.
  virtual QFilterWidget* newWidget() const;
  virtual std::string filterGroup() const;
  virtual std::string filterLabel() const;
  virtual Velmora::AbstractFilter::Pointer newFilter() const;

 protected:
  IFilterWidgetFactory();
};
