/*
 * Turns HDF5 datasets into typed arrays whose element type is known only at run time.
 * readDataArray and readNeighborList describe the dataset, map its stored datatype to an
 * ElementType, and let withElementType call a generic lambda with the matching C++ type. Full
 * reads go on to readH5Data, which checks the size against the dataspace and physical memory
 * before allocating; preflight builds an array without reading values. The datatype handle from
 * describeStored must stay open until the type is chosen and is then closed by the reader.
 */
#include "VelmoraLib/HDF5/H5DataArrayReader.h"

#include <unistd.h>

#include <limits>
#include <type_traits>

#include "D5Izezude/H5LocalAccess.h"
#include "D5Izezude/H5Utilities.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VelmoraLib/DataArrays/NeighborList.hpp"

// Expands to a piece of a stream chain, so it must follow a << operator. The line number is that
// of the place of use.
#define H5DATAARRAYREADER_POSITION "File: " << __FILE__ << "(" << __LINE__ << "): "

namespace Velmora {
namespace H5DataArrayReader {

namespace {

// Carries a type as an ordinary argument, so that a generic lambda can recover it with
// decltype(tag)::type.
template <typename T>
struct TypeTag {
  using type = T;
};

enum class ElementType {
  None,
  UInt8,
  UInt16,
  UInt32,
  UInt64,
  Int8,
  Int16,
  Int32,
  Int64,
  Float,
  Double
};

// The element type of a stored datatype, printing why when there is none. A string dataset is
// read and dropped, as a text stored where an array was expected.
ElementType storedElementType(hid_t groupId, const std::string& name, hid_t typeId,
                              H5T_class_t typeClass, size_t typeSize) {
  switch (typeClass) {
    case H5T_INTEGER: {
      // Each width in big-endian, then little-endian form, unsigned before signed.
      const struct {
        // The HDF5 standard types are handles obtained at run time, not constants, so they are
        // compared through a table and cannot be case labels.
        hid_t standard;
        ElementType element;
      } integers[] = {
          {H5T_STD_U8BE, ElementType::UInt8},   {H5T_STD_U8LE, ElementType::UInt8},
          {H5T_STD_U16BE, ElementType::UInt16}, {H5T_STD_U16LE, ElementType::UInt16},
          {H5T_STD_U32BE, ElementType::UInt32}, {H5T_STD_U32LE, ElementType::UInt32},
          {H5T_STD_U64BE, ElementType::UInt64}, {H5T_STD_U64LE, ElementType::UInt64},
          {H5T_STD_I8BE, ElementType::Int8},    {H5T_STD_I8LE, ElementType::Int8},
          {H5T_STD_I16BE, ElementType::Int16},  {H5T_STD_I16LE, ElementType::Int16},
          {H5T_STD_I32BE, ElementType::Int32},  {H5T_STD_I32LE, ElementType::Int32},
          {H5T_STD_I64BE, ElementType::Int64},  {H5T_STD_I64LE, ElementType::Int64},
      };
      for (const auto& candidate : integers) {
        // H5Tequal returns a negative value on error, which a plain truth test would take for a
        // match.
        if (H5Tequal(typeId, candidate.standard) > 0) {
          return candidate.element;
        }
      }
      std::cout << "Unknown Type: " << typeId << " at " << name << std::endl;
      return ElementType::None;
    }
    case H5T_FLOAT:
      // Floating point types are told apart by size alone, whatever their byte order. Widths other
      // than 4 and 8 bytes are refused.
      if (typeSize == 4) {
        return ElementType::Float;
      }
      if (typeSize == 8) {
        return ElementType::Double;
      }
      std::cout << "Unknown Floating point type" << std::endl;
      return ElementType::None;
    case H5T_STRING: {
      std::string ignored;
      H5Lite::readTextDataset(groupId, name, ignored);
      return ElementType::None;
    }
    default:
      std::cout << "Error: readUserMetaData() Unknown attribute type: "
                << static_cast<int>(typeClass) << std::endl;
      H5Utilities::printTypeClassName(typeClass);
      return ElementType::None;
  }
}

// Calls action(TypeTag<T>()) for the element type; the empty pointer for none.
template <typename Action>
IDataArray::Pointer withElementType(ElementType element, Action action) {
  switch (element) {
    case ElementType::UInt8:
      return action(TypeTag<uint8_t>());
    case ElementType::UInt16:
      return action(TypeTag<uint16_t>());
    case ElementType::UInt32:
      return action(TypeTag<uint32_t>());
    case ElementType::UInt64:
      return action(TypeTag<uint64_t>());
    case ElementType::Int8:
      return action(TypeTag<int8_t>());
    case ElementType::Int16:
      return action(TypeTag<int16_t>());
    case ElementType::Int32:
      return action(TypeTag<int32_t>());
    case ElementType::Int64:
      return action(TypeTag<int64_t>());
    case ElementType::Float:
      return action(TypeTag<float>());
    case ElementType::Double:
      return action(TypeTag<double>());
    // Leaves the switch for the empty pointer below. With no default case, a compiler can warn
    // when a new ElementType is not handled.
    case ElementType::None:
      break;
  }
  return IDataArray::Pointer();
}

// Multiplies the dimensions: {100, 3} gives 300, and an empty list gives 1, as for a scalar. Once
// overflow is set the multiplication is skipped, so a later zero cannot hide it, and the returned
// count must not be used.
uint64_t elementProduct(const std::vector<hsize_t>& dims, bool& overflow) {
  uint64_t count = 1;
  overflow = false;
  for (const hsize_t d : dims) {
    overflow = overflow || __builtin_mul_overflow(count, static_cast<uint64_t>(d), &count);
  }
  return count;
}

// The component count a preflight array is shaped with. The stored attribute is only a hint:
// below 1, above the element count, or unlike the second dimension of a rank-2 (or higher)
// dataset, the dimensions decide.
int32_t preflightComponentCount(const std::vector<hsize_t>& dims, int32_t attribute) {
  if (dims.size() >= 2) {
    // The component count is an int32_t, so a second dimension of 0 or above 2147483647 has no
    // usable value; -1 makes the caller refuse the dataset.
    if (dims[1] < 1 || dims[1] > static_cast<hsize_t>(std::numeric_limits<int32_t>::max())) {
      return -1;
    }
    return static_cast<int32_t>(dims[1]);
  }
  bool overflow = false;
  const uint64_t elements = elementProduct(dims, overflow);
  // For a rank-1 dataset of 12 elements an attribute of 3 is accepted, while 20 exceeds the
  // elements and falls back to 1.
  if (attribute >= 1 && (overflow || static_cast<uint64_t>(attribute) <= elements)) {
    return attribute;
  }
  return 1;
}

void closeDataType(hid_t typeId) {
  if (H5Tclose(typeId) < 0) {
    std::cout << H5DATAARRAYREADER_POSITION << "Error closing DataType" << std::endl;
  }
}

// The stored datatype (which the caller closes), dimensions, type class and type size.
struct StoredDataset {
  hid_t typeId = -1;
  std::vector<hsize_t> dims;
  H5T_class_t typeClass = H5T_NO_CLASS;
  size_t typeSize = 0;
};

// False, with the type closed, when the dataset cannot be opened or described.
bool describeStored(hid_t groupId, const std::string& name, StoredDataset& stored) {
  // The handle is taken first, so a failed description has to release it. After true, the caller
  // must close it on every path.
  stored.typeId = H5Lite::datasetTypeId(groupId, name);
  if (stored.typeId < 0) {
    return false;
  }
  if (H5Lite::describeDataset(groupId, name, stored.dims, stored.typeClass, stored.typeSize) < 0) {
    std::cout << "Error in getAttributeInfo method in readUserMetaData." << std::endl;
    closeDataType(stored.typeId);
    return false;
  }
  return true;
}

}  // namespace

int64_t storedElementCount(hid_t locId, const std::string& name) {
  H5LocalAccess access(H5P_DATASET_ACCESS);
  const hid_t datasetId = H5Dopen2(locId, name.c_str(), access.id());
  if (datasetId < 0) {
    return -1;
  }
  // Stays -2 when the dataspace cannot be had. readFixedSizeDataset treats -1 differently, so the
  // two failures must remain distinct.
  int64_t count = -2;
  const hid_t spaceId = H5Dget_space(datasetId);
  if (spaceId >= 0) {
    const hssize_t points = H5Sget_simple_extent_npoints(spaceId);
    // HDF5 reports failure here with a negative number, which is turned into -2 so it is not
    // mistaken for a dataset that did not open.
    count = points >= 0 ? static_cast<int64_t>(points) : -2;
    H5Sclose(spaceId);
  }
  H5Dclose(datasetId);
  return count;
}

bool fitsInMemory(uint64_t count, size_t elementSize) {
  uint64_t bytes = 0;
  // Without this check 2^61 elements of 8 bytes would wrap to 0 bytes and seem to fit.
  if (__builtin_mul_overflow(count, static_cast<uint64_t>(elementSize), &bytes)) {
    return false;
  }
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) {
    // When the system does not tell its memory size, the limit is the largest byte distance a
    // pointer difference can express.
    return bytes <= static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max());
  }
  // Measures installed memory, not what is free. With 4194304 pages of 4096 bytes the limit is 16
  // GiB, which 2^31 doubles just meet.
  return bytes <= static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize);
}

template <typename T>
IDataArray::Pointer readH5Data(hid_t groupId, const std::string& name,
                               const std::vector<hsize_t>& dims) {
  // Sized from the full 64-bit dimensions and held to the stored point count: a file whose
  // dimensions and dataspace disagree, or whose size cannot be held, is refused before the read.
  bool overflow = false;
  const uint64_t count = elementProduct(dims, overflow);
  const int64_t stored = storedElementCount(groupId, name);
  const bool componentsFit =
      dims.size() < 2 || dims[1] <= static_cast<hsize_t>(std::numeric_limits<int32_t>::max());
  // The negative test must precede the cast, since -1 as an unsigned number would be huge.
  // Dimensions {100, 3} pass only if the dataspace also holds 300 points.
  if (overflow || stored < 0 || static_cast<uint64_t>(stored) != count || !componentsFit ||
      !fitsInMemory(count, sizeof(T))) {
    std::cout << "readH5Data read error: " << __FILE__ << "(" << __LINE__ << ")" << std::endl;
    return IDataArray::Pointer();
  }
  typename DataArray<T>::Pointer array = DataArray<T>::make(static_cast<size_t>(count), name);
  if (!array) {
    return IDataArray::Pointer();
  }
  // The array is made with all elements first and then divided: {100, 3} gives 300 elements with 3
  // components. A rank-1 dataset keeps the component count that make gave it.
  if (dims.size() >= 2) {
    array->setComponentCount(static_cast<int32_t>(dims[1]));
  }
  // On failure the array is dropped, so no caller sees a partly filled buffer.
  if (H5Lite::readDatasetToBuffer(groupId, name, array->elementPointer(0)) < 0) {
    std::cout << "readH5Data read error: " << __FILE__ << "(" << __LINE__ << ")" << std::endl;
    return IDataArray::Pointer();
  }
  return array;
}

// The type text is required, since it alone tells bool from the integer types, but the component
// attribute is optional. The full read ignores that attribute and takes its shape from the
// dimensions.
IDataArray::Pointer readDataArray(hid_t groupId, const std::string& name, bool preflight) {
  StoredDataset stored;
  if (!describeStored(groupId, name, stored)) {
    return IDataArray::Pointer();
  }
  std::string objectType;
  if (H5Lite::readTextAttr(groupId, name, Hdf5Names::ObjectType, objectType) < 0) {
    closeDataType(stored.typeId);
    return IDataArray::Pointer();
  }
  int32_t attributeComponents = 1;
  if (H5Lite::readValueAttr(groupId, name, Hdf5Names::NumComponents, attributeComponents) < 0) {
    // Set again because a failed read is not relied on to leave the variable untouched.
    attributeComponents = 1;
  }

  // Shared by the bool branch and the stored-type branch below, so both follow the same preflight
  // rules.
  auto build = [&](auto tag) -> IDataArray::Pointer {
    using T = typename decltype(tag)::type;
    if (!preflight) {
      return readH5Data<T>(groupId, name, stored.dims);
    }
    const int32_t components = preflightComponentCount(stored.dims, attributeComponents);
    // Only one tuple is allocated in preflight, so just the component count has to fit, not the
    // whole dataset.
    if (components < 1 || !fitsInMemory(static_cast<uint64_t>(components), sizeof(T))) {
      std::cout << "readDataArray: the dataset '" << name
                << "' has a component count that cannot be held." << std::endl;
      return IDataArray::Pointer();
    }
    return DataArray<T>::make(1, components, name);
  };

  IDataArray::Pointer array;
  // Decided by the type text first, because the stored-type table has no bool entry and would
  // yield an integer array or none.
  if (objectType == DataArray<bool>::hdf5ObjectTypeName()) {
    array = build(TypeTag<bool>());
  } else {
    array = withElementType(
        storedElementType(groupId, name, stored.typeId, stored.typeClass, stored.typeSize), build);
  }
  closeDataType(stored.typeId);
  return array;
}

// Unlike readDataArray this does not look at the type text; readArrayGroup has already matched it
// before calling.
IDataArray::Pointer readNeighborList(hid_t groupId, const std::string& name, bool preflight) {
  StoredDataset stored;
  if (!describeStored(groupId, name, stored)) {
    return IDataArray::Pointer();
  }
  auto build = [&](auto tag) -> IDataArray::Pointer {
    using T = typename decltype(tag)::type;
    typename NeighborList<T>::Pointer list = NeighborList<T>::make();
    if (!list) {
      return IDataArray::Pointer();
    }
    // The name is set before loading, and also in preflight, where the list is returned without
    // values.
    list->setArrayName(name);
    if (!preflight) {
      list->loadFromHdf5(groupId);
    }
    return list;
  };
  IDataArray::Pointer array = withElementType(
      storedElementType(groupId, name, stored.typeId, stored.typeClass, stored.typeSize), build);
  closeDataType(stored.typeId);
  return array;
}

// The template body is in this file only, and the header declares these instantiations extern. A
// new element type must be added to both lists, or callers elsewhere will not link.
#define VELMORA_DEFINE_READ_H5_DATA(T)                                  \
  template IDataArray::Pointer readH5Data<T>(hid_t, const std::string&, \
                                             const std::vector<hsize_t>&);
VELMORA_DEFINE_READ_H5_DATA(bool)
VELMORA_DEFINE_READ_H5_DATA(uint8_t)
VELMORA_DEFINE_READ_H5_DATA(uint16_t)
VELMORA_DEFINE_READ_H5_DATA(uint32_t)
VELMORA_DEFINE_READ_H5_DATA(uint64_t)
VELMORA_DEFINE_READ_H5_DATA(int8_t)
VELMORA_DEFINE_READ_H5_DATA(int16_t)
VELMORA_DEFINE_READ_H5_DATA(int32_t)
VELMORA_DEFINE_READ_H5_DATA(int64_t)
VELMORA_DEFINE_READ_H5_DATA(float)
VELMORA_DEFINE_READ_H5_DATA(double)
#undef VELMORA_DEFINE_READ_H5_DATA

}  // namespace H5DataArrayReader
}  // namespace Velmora
