#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Plugins/Shared/Meshing/BufferedFileWriter.h"

namespace Velmora {
namespace meshing {

// Formats the nodes, edges and triangles text files of a surface mesh: a count line, then one
// line per record in the fixed printf layouts below, built here without printf so that neither
// the process locale nor a format parse costs anything. close() tells whether every byte
// reached the file.
class MeshTextWriter {
 public:
  // Writes into the output's file, which its owner commits after close().
  bool open(TavoOutputFile& output) { return m_File.open(output); }
  // "%d\n"
  void countLine(int64_t count);
  // "%10d    %3d    %8.4f %8.4f %8.4f\n", the coordinates given already formatted as "%8.4f".
  void nodeLine(int64_t id, int32_t kind, std::string_view x, std::string_view y,
                std::string_view z);
  // "%10d    %8d %8d    %6d    %6d %6d %6d %6d\n"
  void edgeLine(int64_t id, int64_t node0, int64_t node1, int32_t kind, const int32_t grains[4]);
  // "%10d    %10d %10d %10d    %10d %10d %10d    %5d %5d\n"
  void triangleLine(int64_t id, const int32_t nodes[3], const int32_t edges[3], int32_t left,
                    int32_t right);
  // Flushes and closes; false when a write or the close failed (or nothing was open).
  bool close() { return m_File.close(); }

 private:
  BufferedFileWriter m_File;
};

// printf "%8.4f" of value in the C locale.
std::string formatCoordinate(double value);

}  // namespace meshing
}  // namespace Velmora
