#pragma once

#include <cstdint>
#include <vector>

#include "VelmoraLib/Common/AbstractFilter.h"

namespace testsupport {

// One declared filter parameter as the host's widgets see it.
struct DeclaredParameter {
  const char* label;
  const char* key;
  int32_t widget;
  const char* value;
};

// The filter declares exactly these parameters, in this order.
void expectDeclaredParameters(const Velmora::AbstractFilter& filter,
                              const std::vector<DeclaredParameter>& expected);

// The filter's class tag; it is a kind of itself, AbstractFilter and Observable, and not of
// unrelated nor of null; its group and label.
void expectFilterIdentity(const Velmora::AbstractFilter& filter, const char* classTag,
                          const char* unrelated, const char* group, const char* label);

// The codes of the filter's kept messages, in order.
std::vector<int32_t> messageCodes(const Velmora::AbstractFilter& filter);

}  // namespace testsupport
