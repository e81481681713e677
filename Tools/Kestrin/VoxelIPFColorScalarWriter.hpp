#pragma once

#include <boost/pointer_cast.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

#include "BufferedTextWriter.h"
#include "ColourTextTable.h"
#include "Orientation/IpfColourCache.h"
#include "Orientation/IpfColor.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VtkScalarWriter.h"

namespace Velmora {

// Writes the IPF colour of every voxel of a container as the COLOR_SCALARS section
// "IPF_Colors", from the cell arrays "Phases" and "EulerAngles" and the ensemble array
// "CrystalStructures" (1 cubic, 0 hexagonal), seen along the sample z axis.
//
// The inputs are checked before anything is written: a missing or unusable input leaves the
// section out (a declared but empty section would make the file unreadable), records the
// problem in the writer's message list and returns its code.
template <typename T>
class VoxelIPFColorScalarWriter : public VtkScalarWriter {
 public:
  static constexpr uint32_t kHexagonal = 0;
  static constexpr uint32_t kCubic = 1;

  explicit VoxelIPFColorScalarWriter(T* container) : m_Container(container) {}
  ~VoxelIPFColorScalarWriter() override = default;

  static bool matchesClassTag(const char* name) {
    return (name != nullptr && std::strcmp(name, "VoxelIPFColorScalarWriter<T>") == 0) ||
           VtkScalarWriter::matchesClassTag(name);
  }

  std::string classTag() const override { return "VoxelIPFColorScalarWriter<T>"; }
  bool isKindOf(const char* name) const override { return matchesClassTag(name); }

  int32_t writeArraySection(FILE* stream) override;

 private:
  struct Inputs {
    const int32_t* phases = nullptr;
    const float* eulerAngles = nullptr;
    const uint32_t* crystalStructures = nullptr;
    size_t structureCount = 0;
  };

  // The typed elements of array, or null after recording why they cannot be used.
  template <typename E>
  const E* checkedElements(const IDataArray::Pointer& array, const std::string& name,
                           size_t required, bool countKnown, const char* typeName);
  int32_t fail(int32_t code, const std::string& text);

  T* m_Container;
};

template <typename T>
int32_t VoxelIPFColorScalarWriter<T>::fail(int32_t code, const std::string& text) {
  setErrorCode(code);
  appendPipelineMessage(classTag(), text, code);
  return code;
}

template <typename T>
template <typename E>
const E* VoxelIPFColorScalarWriter<T>::checkedElements(const IDataArray::Pointer& array,
                                                       const std::string& name, size_t required,
                                                       bool countKnown, const char* typeName) {
  static const E kNoElements{};
  if (!array) {
    fail(-10, ": Array " + name + " from the DataContainer class was not in the DataContainer");
    return nullptr;
  }
  if (!countKnown || array->elementCount() != required) {
    fail(-20, ": Array " + name +
                  " from the DataContainer class did not have the correct number of elements.");
    return nullptr;
  }
  typename DataArray<E>::Pointer typed = boost::dynamic_pointer_cast<DataArray<E>>(array);
  if (!typed) {
    fail(-30,
         ": Array " + name + " from the DataContainer class could not be cast to type " + typeName);
    return nullptr;
  }
  if (required == 0) {
    return &kNoElements;  // nothing is read through it
  }
  const E* elements = static_cast<const E*>(typed->rawPointerAt(0));
  if (elements == nullptr) {
    fail(-20, ": Array " + name +
                  " from the DataContainer class did not have the correct number of elements.");
  }
  return elements;
}

template <typename T>
int32_t VoxelIPFColorScalarWriter<T>::writeArraySection(FILE* stream) {
  setErrorCode(0);
  if (m_Container == nullptr) {
    return fail(-1, ": DataContainer was NULL");
  }
  const auto& dims = m_Container->dimensions();
  uint64_t voxels = 0;
  uint64_t angles = 0;
  const bool voxelsFit = !__builtin_mul_overflow(uint64_t(dims[0]), uint64_t(dims[1]), &voxels) &&
                         !__builtin_mul_overflow(voxels, uint64_t(dims[2]), &voxels) &&
                         voxels <= SIZE_MAX;
  const bool anglesFit = voxelsFit && !__builtin_mul_overflow(voxels, uint64_t(3), &angles);
  const size_t ensembles =
      m_Container->ensembleCount() > 0 ? static_cast<size_t>(m_Container->ensembleCount()) : 0;

  Inputs in;
  in.phases = checkedElements<int32_t>(m_Container->getCellData(CellData::Phases), CellData::Phases,
                                       voxels, voxelsFit, "int32_t");
  if (in.phases == nullptr) {
    return errorCode();
  }
  in.eulerAngles = checkedElements<float>(m_Container->getCellData(CellData::EulerAngles),
                                          CellData::EulerAngles, angles, anglesFit, "float");
  if (in.eulerAngles == nullptr) {
    return errorCode();
  }
  in.crystalStructures =
      checkedElements<uint32_t>(m_Container->getEnsembleData(EnsembleData::CrystalStructures),
                                EnsembleData::CrystalStructures, ensembles,
                                m_Container->ensembleCount() >= 0, "unsigned int");
  if (in.crystalStructures == nullptr) {
    return errorCode();
  }
  in.structureCount = ensembles;
  const size_t count = static_cast<size_t>(voxels);

  // The binary block is taken only now, when arrays of count voxels are known to exist.
  uint8_t* block = nullptr;
  if (binaryOutput()) {
    block = static_cast<uint8_t*>(std::malloc(count > 0 ? count * 4 : 1));
    if (block == nullptr) {
      return fail(-1, ": Not enough memory for the binary IPF colours");
    }
  }

  const ColourTextTable& texts = ColourTextTable::instance();
  BufferedTextWriter out(stream);
  out.append(binaryOutput() ? "COLOR_SCALARS IPF_Colors 4\n" : "COLOR_SCALARS IPF_Colors 3\n");

  IpfColourCache cache;
  uint8_t rgb[4] = {0, 0, 0, 255};
  uint8_t direction[3];
  for (size_t i = 0; i < count; ++i) {
    const int32_t phase = in.phases[i];
    const float* euler = in.eulerAngles + 3 * i;
    if (const uint8_t* known = cache.find(phase, euler)) {
      std::memcpy(rgb, known, 3);
    } else {
      rgb[0] = rgb[1] = rgb[2] = 0;
      // Phase 0 is the unindexed background; a phase without a crystal-structure entry or an
      // unknown structure is black as well.
      if (phase >= 1 && static_cast<size_t>(phase) < in.structureCount) {
        const uint32_t structure = in.crystalStructures[phase];
        if (structure == kCubic) {
          cubicIpfRgb(euler[0], euler[1], euler[2], 0.0f, 0.0f, 1.0f, rgb, direction, 0);
        } else if (structure == kHexagonal) {
          hexagonalIpfRgb(euler[0], euler[1], euler[2], 0.0f, 0.0f, 1.0f, rgb);
        }
      }
      cache.store(phase, euler, rgb);
    }
    if (block != nullptr) {
      std::memcpy(block + 4 * i, rgb, 4);
    } else {
      out.commit(texts.formatLine(rgb, out.reserve(ColourTextTable::kMaxLineLength)));
    }
  }
  out.flush();

  int32_t status = out.failed() ? -1 : 0;
  if (block != nullptr) {
    if (status == 0 && std::fwrite(block, 1, count * 4, stream) != count * 4) {
      std::cout << "Error Writing Binary Data for IPF Colors to file " << std::endl;
      status = -1;
    }
    std::free(block);
  }
  return status;
}

}  // namespace Velmora
