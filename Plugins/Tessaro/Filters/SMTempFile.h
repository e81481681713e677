#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <cstdio>
#include <string>

#include "Tavo/TavoOutputFile.h"

namespace Velmora {

// One of the slice mesher's temporary files. Its records go to a fresh file made beside the
// named path, never into a file of that name: commit() renames it onto the name when the file
// is to be kept (auto-delete off), and a file never committed is removed with the object, so a
// file of that name is replaced only by a run that succeeded and keeps its files.
class SMTempFile {
 public:
  using Pointer = boost::shared_ptr<SMTempFile>;

  // Node records: int32 id, int32 kind, float32 x, y, z. Triangle records: int32 id, the int32
  // ids of nodes 0, 1, 2 and the int32 first and second grain label. Both little-endian.
  static constexpr size_t NodeRecordSize = 20;
  static constexpr size_t TriangleRecordSize = 24;

  static Pointer make();
  virtual ~SMTempFile();

  std::string FilePath() const { return m_FilePath; }
  void setFilePath(const std::string& path) { m_FilePath = path; }
  bool AutoDelete() const { return m_AutoDelete; }
  void setAutoDelete(bool value) { m_AutoDelete = value; }

  // Makes the empty file beside FilePath(); false, with error() set, when it cannot be made or
  // the path names something the records cannot be read back from (a device).
  bool create();
  // The file the records go to and are read back from.
  const std::string& writtenPath() const { return m_Output.writtenPath(); }
  // A stream appending to the file, opened by name, unbuffered so that its write counts are the
  // bytes that reached the file; the caller closes it. Null when it cannot be opened.
  std::FILE* openForAppend();
  // Renames the file onto FilePath() when it is to be kept; with auto-delete on it stays to be
  // removed with the object. False, with error() set, when the rename fails.
  bool commit();
  const std::string& error() const { return m_Error; }

  static void encodeNode(uint8_t* record, int32_t id, int32_t kind, const float position[3]);
  static void encodeTriangle(uint8_t* record, int32_t id, const int32_t nodes[3], int32_t grain0,
                             int32_t grain1);

 protected:
  SMTempFile() = default;

 private:
  std::string m_FilePath;
  bool m_AutoDelete = false;
  TavoOutputFile m_Output;
  std::string m_Error;
};

}  // namespace Velmora
