/*
 * Creates filter option records and answers class-tag queries about them; the four-argument make
 * builds on the plain one and fills it through the setters.
 */
#include "VelmoraLib/Common/FilterParameter.h"

#include <cstring>

namespace Velmora {

FilterParameter::Pointer FilterParameter::make() { return Pointer(new FilterParameter()); }

FilterParameter::Pointer FilterParameter::make(const std::string& label, const std::string& key,
                                               int32_t widgetKind, const std::string& valueKind) {
  Pointer parameter = make();
  parameter->setLabel(label);
  parameter->setPropertyKey(key);
  parameter->setWidgetKind(widgetKind);
  parameter->setValueKind(valueKind);
  return parameter;
}

// Members keep their in-class defaults: widget kind TextLine, value kind "Not_Set", empty texts.
FilterParameter::FilterParameter() = default;

FilterParameter::~FilterParameter() = default;

bool FilterParameter::matchesClassTag(const char* name) {
  // The null test must come first, since strcmp on a null pointer is undefined.
  return name != nullptr && std::strcmp(name, "FilterParameter") == 0;
}

std::string FilterParameter::classTag() const { return "FilterParameter"; }

bool FilterParameter::isKindOf(const char* name) const { return matchesClassTag(name); }

}  // namespace Velmora
