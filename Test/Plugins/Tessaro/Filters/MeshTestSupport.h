#pragma once

// Builders of small volumes and plain readers of the slice mesher's outputs, for the tests.
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "Plugins/Tessaro/Filters/VeskMarchingCubes.h"
#include "RecordingObserver.h"
#include "StlReadBack.h"
#include "TestSupport.h"
#include "VelmoraLib/Common/Constants.h"
#include "VelmoraLib/DataArrays/DataArray.hpp"
#include "VelmoraLib/DataContainers/DataContainer.h"

namespace meshtest {

// The number of ids is not compared with x * y * z, so a test must pass matching sizes itself.
inline Velmora::DataContainer::Pointer makeVolume(uint32_t x, uint32_t y, uint32_t z,
                                                  const std::vector<int32_t>& ids,
                                                  float spacing = 1.0f) {
  Velmora::DataContainer::Pointer container = Velmora::DataContainer::make();
  container->setDimensions(x, y, z);
  container->setResolution(spacing, spacing, spacing);
  auto array = Velmora::DataArray<int32_t>::make(ids.size(), Velmora::CellData::GrainIds);
  // An empty list has no first element to copy to or from.
  if (!ids.empty()) {
    std::memcpy(array->rawPointerAt(0), ids.data(), ids.size() * sizeof(int32_t));
  }
  container->addCellData(Velmora::CellData::GrainIds, array);
  return container;
}

// A slice mesher on the container writing into dir: mesh.vtk, STL files (when stl) with the
// prefix g_ in dir, temporary files kept.
struct MeshRun {
  Velmora::VeskMarchingCubes::Pointer filter = Velmora::VeskMarchingCubes::make();
  testsupport::RecordingObserver observer;

  MeshRun(Velmora::DataContainer& container, const testsupport::TemporaryDirectory& dir, bool stl) {
    filter->setDataContainer(&container);
    filter->attachObserver(&observer);
    filter->setVtkOutputFile(dir.file("mesh.vtk"));
    filter->setWriteSTLFile(stl);
    filter->setStlOutputDirectory(dir.path());
    filter->setStlFilePrefix("g_");
    filter->setDeleteTempFiles(false);
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> texts;
    for (const Velmora::PipelineMessage& m :
         observer.messagesOfKind(Velmora::PipelineMessage::Error)) {
      texts.push_back(m.text());
    }
    return texts;
  }
};

// Descriptors of this process open on files below folder.
inline size_t descriptorsOn(const std::string& folder) {
  size_t count = 0;
  for (const std::string& fd : testsupport::folderEntries("/proc/self/fd")) {
    char target[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + fd).c_str(), target, sizeof target - 1);
    if (length > 0 && std::string(target, size_t(length)).rfind(folder + "/", 0) == 0) {
      ++count;
    }
  }
  return count;
}

// The caller must leave four bytes from offset on. Bytes 01 02 00 00 give 1 + 2 * 256 = 513, where
// big32 gives 0x01020000.
inline uint32_t little32(const std::string& bytes, size_t offset) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + offset);
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

inline uint32_t big32(const std::string& bytes, size_t offset) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data() + offset);
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]);
}

// Copies the bit pattern instead of converting the number: 0x3F800000 becomes 1.0f.
inline float asFloat(uint32_t bits) {
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

struct TempNode {
  int32_t id, kind;
  float x, y, z;
};
struct TempTriangle {
  int32_t id, node[3], grain[2];
};

// A record is 20 bytes: id, kind, x, y and z, four bytes each. An incomplete record at the end is
// dropped, so 45 bytes give two nodes.
inline std::vector<TempNode> readTempNodes(const std::string& path) {
  const std::string bytes = testsupport::readFile(path);
  std::vector<TempNode> nodes;
  for (size_t at = 0; at + 20 <= bytes.size(); at += 20) {
    nodes.push_back({int32_t(little32(bytes, at)), int32_t(little32(bytes, at + 4)),
                     asFloat(little32(bytes, at + 8)), asFloat(little32(bytes, at + 12)),
                     asFloat(little32(bytes, at + 16))});
  }
  return nodes;
}

// A record is 24 bytes: the id at 0, the nodes at 4, 8 and 12, the grains at 16 and 20.
inline std::vector<TempTriangle> readTempTriangles(const std::string& path) {
  const std::string bytes = testsupport::readFile(path);
  std::vector<TempTriangle> triangles;
  for (size_t at = 0; at + 24 <= bytes.size(); at += 24) {
    TempTriangle t;
    t.id = int32_t(little32(bytes, at));
    for (int k = 0; k < 3; ++k) {
      t.node[k] = int32_t(little32(bytes, at + 4 + 4 * k));
    }
    t.grain[0] = int32_t(little32(bytes, at + 16));
    t.grain[1] = int32_t(little32(bytes, at + 20));
    triangles.push_back(t);
  }
  return triangles;
}

}  // namespace meshtest
