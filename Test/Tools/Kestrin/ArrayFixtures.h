/*
 * Builds a named, typed array for the tests from a plain list of values.
 */
#pragma once

#include <string>
#include <vector>

#include "VelmoraLib/DataArrays/DataArray.hpp"

namespace Velmora {

// A named array holding values, components per tuple.
template <typename T>
typename DataArray<T>::Pointer makeArray(const std::string& name, const std::vector<T>& values,
                                         int32_t components = 1) {
  // 63 values in 3 components make 21 tuples; the size must divide evenly.
  typename DataArray<T>::Pointer array =
      DataArray<T>::make(values.size() / components, components, name);
  for (size_t i = 0; i < values.size(); ++i) {
    *static_cast<T*>(array->rawPointerAt(i)) = values[i];
  }
  return array;
}

}  // namespace Velmora
