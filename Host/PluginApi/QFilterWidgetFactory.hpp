#pragma once

#include <cstring>
#include <memory>

#include "Host/Corvane/QFilterWidget.h"
#include "Host/PluginApi/IFilterWidgetFactory.h"

// The factory of the filter widget W (a QFilterWidget subclass) and of W's filter. Group and
// label are read once, from filters of a temporary widget, when the factory is made.
template <class W>
class QFilterWidgetFactory : public IFilterWidgetFactory {
 public:
  static IFilterWidgetFactory::Pointer make() {
    return IFilterWidgetFactory::Pointer(new QFilterWidgetFactory<W>());
  }

  static bool matchesClassTag(const char* name) {
    if (name != nullptr && std::strcmp(name, "QFilterWidgetFactory<Widget>") == 0) {
      return true;
    }
    return IFilterWidgetFactory::matchesClassTag(name);
  }

  std::string classTag() const override { return "QFilterWidgetFactory<Widget>"; }
  bool isKindOf(const char* name) const override { return matchesClassTag(name); }

  QFilterWidget* newWidget() const override { return new W(nullptr); }
  std::string filterGroup() const override { return m_GroupName; }
  std::string filterLabel() const override { return m_HumanLabel; }
  // A filter with the widget's default values.
  Velmora::AbstractFilter::Pointer newFilter() const override {
    const std::unique_ptr<W> widget(new W(nullptr));
    return widget->makeConfiguredFilter();
  }

 protected:
  QFilterWidgetFactory() {
    const std::unique_ptr<W> widget(new W(nullptr));
    if (const Velmora::AbstractFilter::Pointer filter = widget->makeConfiguredFilter()) {
      m_GroupName = filter->filterGroup();
    }
    if (const Velmora::AbstractFilter::Pointer filter = widget->makeConfiguredFilter()) {
      m_HumanLabel = filter->filterLabel();
    }
  }

 private:
  std::string m_GroupName;
  std::string m_HumanLabel;
};
