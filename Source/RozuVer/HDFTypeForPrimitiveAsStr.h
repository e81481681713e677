#pragma once

#include <cstdint>
#include <iostream>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace RozuVer {

// The name of the HDF5 native type that holds a T, as text; bool and plain char have none.
template <typename T>
std::string HDFTypeForPrimitiveAsStr() {
  if (std::is_same<T, int8_t>::value) return "H5T_NATIVE_INT8";
  if (std::is_same<T, uint8_t>::value) return "H5T_NATIVE_UINT8";
  if (std::is_same<T, int16_t>::value) return "H5T_NATIVE_INT16";
  if (std::is_same<T, uint16_t>::value) return "H5T_NATIVE_UINT16";
  if (std::is_same<T, int32_t>::value) return "H5T_NATIVE_INT32";
  if (std::is_same<T, uint32_t>::value) return "H5T_NATIVE_UINT32";
  if (std::is_same<T, int64_t>::value) return "H5T_NATIVE_INT64";
  if (std::is_same<T, uint64_t>::value) return "H5T_NATIVE_UINT64";
  if (std::is_same<T, float>::value) return "H5T_NATIVE_FLOAT";
  if (std::is_same<T, double>::value) return "H5T_NATIVE_DOUBLE";
  std::cout << "Error: HDFTypeForPrimitiveAsStr - Unknown Type: " << typeid(T).name() << std::endl;
  return std::string();
}

}  // namespace RozuVer
