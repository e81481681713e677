#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ChildRun.h"

// The reference of the mesher benchmarks: VTK's discrete flying edges ("flyingedges") or
// discrete marching cubes ("marchingcubes") on one thread over the labels 1 to labels of a cube
// of side^3 int32 ids of spacing 1 (reference_mesh.py, run by Debian's python3 in a child).
struct ReferenceMeshRun {
  ChildRun process;
  double filterSeconds = 0.0;  // the filter's update alone, as the script times it
  long triangles = 0;
};

// False, with a message that names logPath (the script's output), when the script fails.
bool runReferenceMesher(const std::string& kind, const std::string& rawPath, uint32_t side,
                        uint32_t labels, const std::string& logPath, ReferenceMeshRun& run);

// The ids as the script reads them: raw int32 in this machine's (little-endian) byte order.
bool writeRawIds(const std::string& path, const int32_t* ids, size_t count);
