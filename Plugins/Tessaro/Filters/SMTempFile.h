#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Velmora {

// The name of one of the slice mesher's temporary files; the file is removed when the object
// dies with auto-delete set. The first append of the object's life truncates the file, so no
// record of an earlier run can reach this run's mesh.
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

  // Opens the file for appending binary records; the first call creates or truncates it. Null
  // when it cannot be opened.
  std::FILE* openForAppend();

  static void encodeNode(uint8_t* record, int32_t id, int32_t kind, const float position[3]);
  static void encodeTriangle(uint8_t* record, int32_t id, const int32_t nodes[3], int32_t grain0,
                             int32_t grain1);

 protected:
  SMTempFile() = default;

 private:
  std::string m_FilePath;
  bool m_AutoDelete = false;
  bool m_Started = false;
};

}  // namespace Velmora
